#include "session/Tuning.h"

#include <cstdint>
#include <cstdio>

namespace {

// One row per range of endings r = f mod 10; the grid point is base + offset.
struct GridRow {
  bool fiftyKHz;
  int firstEnding;
  int lastEnding;
  int upOffset;
  int downOffset;
};

constexpr GridRow kGridRows[] = {
    {true, 0, 4, 5, -5}, {true, 5, 9, 10, 0}, {false, 0, 1, 2, -2},
    {false, 2, 4, 5, 0}, {false, 5, 6, 7, 2}, {false, 7, 9, 10, 5},
};

}  // namespace

Frequency GridStep(Frequency f, int stepIndex, bool up) {
  // Floor modulo keeps the rows total for any integer.
  int ending = ((f % 10) + 10) % 10;
  bool fiftyKHz = stepIndex != 0;
  for (const GridRow& row : kGridRows) {
    if (row.fiftyKHz == fiftyKHz && ending >= row.firstEnding && ending <= row.lastEnding)
      return OffsetFrequency(f, -ending + (up ? row.upOffset : row.downOffset));
  }
  return f;
}

std::string OffsetHint(Frequency tuned, Frequency stored) {
  if (tuned == stored) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%+.2f", (static_cast<double>(tuned) - stored) * 0.01);
  return text;
}

int ChannelStepTarget(int channel, bool next, ChannelLookup& channels) {
  // A stored "Channel" may be any 32-bit value; step without overflowing.
  long long n = static_cast<long long>(channel) + (next ? 1 : -1);
  if (n <= 0 || n > INT32_MAX) return 0;
  if (channels.ReadChannelFrequency(static_cast<int>(n), 0) == 0) return 0;
  return static_cast<int>(n);
}

int ChannelOfTune(Frequency f, int current, ChannelLookup& channels) {
  if (channels.FindChannelName(current).found && channels.ReadChannelFrequency(current, 0) == f) return current;
  int stored = channels.ChannelOn(f);
  return stored ? stored : current;
}
