#include "lists/ListImport.h"

#include <cstdlib>

#include "survey/StationMerge.h"
#include "common/FileSystem.h"
#include "common/Text.h"

std::vector<ChannelRow> SettingsChannels::Channels() {
  // The whole section: an entry beyond the list's buffer still holds its
  // number and its frequency.
  return ReadWholeChannelList();
}

bool SettingsChannels::Store(int number, Frequency frequency, const std::string& name) {
  WriteChannel(number, frequency, name);
  // The engine drops what it holds when a write fails, so this reads the
  // file as it is on disk.
  return ReadChannelFrequency(number, -1) == frequency;
}

namespace {

bool InRanges(Frequency f, const std::vector<FrequencyRange>& ranges) {
  for (const FrequencyRange& r : ranges)
    if (f >= r.low && f <= r.high) return true;
  return false;
}

std::string Count(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

ImportCounts ImportStations(const std::vector<PlaylistEntry>& stations,
                            const std::vector<FrequencyRange>& fmRanges, ChannelTarget& target) {
  ImportCounts counts;
  std::vector<Frequency> known;
  std::vector<bool> taken(kHighestNewChannel + 1, false);
  for (const ChannelRow& row : target.Channels()) {
    known.push_back(TextToNumber(row.frequency));
    int n = TextToNumber(row.number);
    if (n >= 1 && n <= kHighestNewChannel) taken[n] = true;
  }
  int next = 1;
  for (size_t i = 0; i < stations.size(); ++i) {
    const PlaylistEntry& s = stations[i];
    if (!InRanges(s.frequency, fmRanges)) {
      ++counts.outsideRanges;
      continue;
    }
    bool stored = false;
    for (Frequency k : known) stored = stored || std::abs(k - s.frequency) <= kSameStationDistance;
    if (stored) {
      ++counts.alreadyStored;
      continue;
    }
    while (next <= kHighestNewChannel && taken[next]) ++next;
    if (next > kHighestNewChannel) {
      ++counts.noFreeNumber;
      continue;
    }
    std::string name = StationName(s.name);
    if (name.empty()) name = FoundStationName(s.frequency);
    if (!target.Store(next, s.frequency, name)) {
      counts.writeFailed = true;
      counts.notImported = static_cast<int>(stations.size() - i);
      break;
    }
    taken[next] = true;
    known.push_back(s.frequency);
    ++counts.imported;
  }
  return counts;
}

std::string ImportResultText(const ImportCounts& c) {
  std::string text = std::to_string(c.imported) + " imported, " + std::to_string(c.outsideRanges) +
                     " outside the FM ranges, " + std::to_string(c.alreadyStored) + " already stored";
  if (c.damaged) text += ", " + Count(c.damaged, "damaged entry skipped", "damaged entries skipped");
  if (c.noFreeNumber) text += ", " + std::to_string(c.noFreeNumber) + " left out: channels 1 to 99 are taken";
  if (c.writeFailed)
    text += "; then the settings file could not be written, so the other " + std::to_string(c.notImported) +
            " of the list were not imported";
  return text;
}

ImportOutcome ImportChannelsFromFile(const std::string& path, const std::vector<FrequencyRange>& fmRanges,
                                     ChannelTarget& target) {
  ImportOutcome outcome;
  // The size first: a huge file is refused before any of it is read.
  FileStamp stamp = StampFile(path);
  if (stamp.exists && stamp.size > kMaxListBytes) {
    outcome.message = TooLargeProblem();
    return outcome;
  }
  std::string text;
  if (!stamp.exists || !ReadWholeFile(path, text)) {
    outcome.message = "The file " + path + " could not be read.";
    return outcome;
  }
  StationListRead list = ReadStationList(text, path);
  if (!list.isList) {
    outcome.message = list.problem;
    return outcome;
  }
  outcome.read = true;
  outcome.counts = ImportStations(list.stations, fmRanges, target);
  outcome.counts.damaged = list.damaged;
  outcome.message = ImportResultText(outcome.counts);
  return outcome;
}

ImportOutcome ImportChannelsFromFile(const std::string& path, const std::vector<FrequencyRange>& fmRanges) {
  SettingsChannels store;
  return ImportChannelsFromFile(path, fmRanges, store);
}

bool ExportChannels(const std::string& path, ListFormat format) {
  return ReplaceFileContent(path, StationListText(ChannelPlaylist(ReadWholeChannelList()), format));
}
