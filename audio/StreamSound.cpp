#include "audio/StreamSound.h"

#include <algorithm>

float ToneDb(int position, int minimum, int maximum) {
  if (maximum <= minimum) return 0.0f;
  double middle = (minimum + maximum) / 2.0;
  double t = (std::clamp(position, minimum, maximum) - middle) / ((maximum - minimum) / 2.0);
  return static_cast<float>(t * kToneRangeDb);
}
