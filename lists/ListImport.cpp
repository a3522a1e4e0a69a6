#include "lists/ListImport.h"

#include "common/FileSystem.h"
#include "common/Text.h"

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
  StoreTally tally;
  for (size_t i = 0; i < stations.size(); ++i) {
    const PlaylistEntry& s = stations[i];
    if (!InRanges(s.frequency, fmRanges)) {
      ++counts.outsideRanges;
      continue;
    }
    if (tally.Count(StoreFoundStation(target, s.frequency, StationName(s.name))).status == StoreStatus::WriteFailed) {
      counts.notImported = static_cast<int>(stations.size() - i);
      break;
    }
  }
  counts.imported = tally.stored;
  counts.alreadyStored = tally.alreadyStored;
  counts.noFreeNumber = tally.noFreeNumber;
  counts.writeFailed = tally.writeFailed > 0;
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
  // Another program may name the file (the command line): a device or a
  // pipe would feed the import without end, a huge file is refused unread.
  std::string text;
  switch (ReadDiskFile(path, kMaxListBytes, text)) {
    case BoundedRead::Read:
      break;
    case BoundedRead::TooLarge:
      outcome.message = TooLargeProblem();
      return outcome;
    case BoundedRead::NotAFile:
      outcome.message = "The file " + path + " could not be read: it is a device or a pipe, not a file.";
      return outcome;
    case BoundedRead::Unreadable:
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
  return ReplaceFileContent(path, StationListText(ChannelPlaylist(ReadChannelList()), format));
}
