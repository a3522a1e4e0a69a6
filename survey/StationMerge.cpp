#include "survey/StationMerge.h"

#include <cstdio>
#include <cstdlib>
#include <set>

#include "common/Text.h"
#include "radio/ChannelStore.h"

std::string FoundStationName(Frequency f) {
  return "FM " + MhzText(f);
}

std::string FmRangesText(const std::vector<FrequencyRange>& ranges) {
  if (ranges.empty()) return "the FM ranges";
  std::string text;
  for (size_t i = 0; i < ranges.size(); ++i) {
    if (i > 0) text += i + 1 == ranges.size() ? " and " : ", ";
    text += MhzText(ranges[i].low) + "-" + MhzText(ranges[i].high);
  }
  return text + " MHz";
}

std::vector<ChannelRow> SettingsChannels::Channels() {
  return ReadChannelList();
}

bool SettingsChannels::Store(int number, Frequency frequency, const std::string& name) {
  return WriteChannel(number, frequency, name);
}

StoreResult StoreFoundStation(ChannelTarget& target, Frequency f, const std::string& name) {
  std::set<int> taken;
  for (const ChannelRow& row : target.Channels()) {
    if (std::abs(TextToNumber(row.frequency) - f) <= kSameStationDistance) return {StoreStatus::AlreadyStored};
    taken.insert(TextToNumber(row.number));
  }
  for (int n = 1; n <= kHighestNewChannel; ++n) {
    if (taken.count(n)) continue;
    // A refused write takes no number: the next station is offered it again.
    if (!target.Store(n, f, name.empty() ? FoundStationName(f) : name)) return {StoreStatus::WriteFailed};
    return {StoreStatus::Stored, n};
  }
  return {StoreStatus::NoFreeNumber};
}

StoreResult StoreTally::Count(const StoreResult& result) {
  switch (result.status) {
    case StoreStatus::Stored: ++stored; break;
    case StoreStatus::AlreadyStored: ++alreadyStored; break;
    case StoreStatus::NoFreeNumber: ++noFreeNumber; break;
    case StoreStatus::WriteFailed: ++writeFailed; break;
  }
  return result;
}

StoreResult StoreFoundStation(Frequency f, const std::string& name) {
  SettingsChannels store;
  return StoreFoundStation(store, f, name);
}
