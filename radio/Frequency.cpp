#include "radio/Frequency.h"

#include <cstdio>

std::string MhzText(Frequency f) {
  char text[16];
  std::snprintf(text, sizeof text, "%d.%02d", static_cast<int>(f / 100), static_cast<int>(f % 100));
  return text;
}
