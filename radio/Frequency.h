#pragma once
// A frequency in units of 10 kHz (10290 is 102.90 MHz): what settings,
// channels, sliders and stream addresses carry.

#include <cstdint>
#include <string>
#include <vector>

using Frequency = int32_t;

// The highest frequency tuning takes (100 GHz). A stored frequency or band
// limit is held within 0 .. this, so that the kilohertz (10 * f), the divider
// and every step from a tuned frequency stay within their types.
constexpr Frequency kMaxFrequency = 10000000;

constexpr Frequency ClampFrequency(long long f) {
  return f < 0 ? 0 : f > kMaxFrequency ? kMaxFrequency : static_cast<Frequency>(f);
}

// f moved by a step, held within the type: whatever frequency a radio
// reports, a step from it never overflows (the scan and the panel's keys).
constexpr Frequency OffsetFrequency(Frequency f, long long by) {
  long long moved = static_cast<long long>(f) + by;
  return moved > INT32_MAX ? INT32_MAX : moved < INT32_MIN ? INT32_MIN : static_cast<Frequency>(moved);
}

// A stretch of frequencies, both ends included.
struct FrequencyRange {
  Frequency low = 0;
  Frequency high = 0;
};

// Whether f lies in one of the ranges (the tuner profile's FM ranges).
bool InRanges(Frequency f, const std::vector<FrequencyRange>& ranges);

// "102.90": two decimals always, as the display shows it.
std::string MhzText(Frequency f);
