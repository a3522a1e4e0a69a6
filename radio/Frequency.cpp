#include "radio/Frequency.h"

#include <cstdio>

std::string MhzText(Frequency f) {
  char text[16];
  std::snprintf(text, sizeof text, "%d.%02d", static_cast<int>(f / 100), static_cast<int>(f % 100));
  return text;
}

bool InRanges(Frequency f, const std::vector<FrequencyRange>& ranges) {
  for (const FrequencyRange& r : ranges)
    if (f >= r.low && f <= r.high) return true;
  return false;
}
