#include "survey/StationMerge.h"

#include <cstdio>
#include <cstdlib>
#include <set>

#include "common/Text.h"
#include "radio/ChannelStore.h"

std::string MhzText(Frequency f) {
  char text[32];
  std::snprintf(text, sizeof text, "%d.%02d", f / 100, f % 100);
  return text;
}

std::string FoundStationName(Frequency f) {
  return "FM " + MhzText(f);
}

int StoreFoundStation(Frequency f) {
  // The whole section: an entry beyond the list's buffer still holds its
  // number.
  std::set<int> taken;
  for (const ChannelRow& row : ReadWholeChannelList()) {
    if (std::abs(TextToNumber(row.frequency) - f) <= kSameStationDistance) return 0;
    taken.insert(TextToNumber(row.number));
  }
  for (int n = 1; n <= kHighestNewChannel; ++n) {
    if (taken.count(n)) continue;
    WriteChannel(n, f, FoundStationName(f));
    return n;
  }
  return 0;
}
