#pragma once
// A frequency in units of 10 kHz (10290 is 102.90 MHz): what settings,
// channels, sliders and stream addresses carry.

#include <cstdint>

using Frequency = int32_t;

// A stretch of frequencies, both ends included.
struct FrequencyRange {
  Frequency low = 0;
  Frequency high = 0;
};
