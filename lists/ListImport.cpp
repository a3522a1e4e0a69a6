#include "lists/ListImport.h"

#include "common/FileSystem.h"
#include "common/Text.h"

namespace {

std::string Count(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The store as one import sees it: its channels read once, then kept with
// the ones this import wrote, so that a list of thousands of stations costs
// one read of the settings file, not one a station.
class ChannelsReadOnce : public ChannelTarget {
 public:
  explicit ChannelsReadOnce(ChannelTarget& target) : target_(target), rows_(target.Channels()) {}
  std::vector<ChannelRow> Channels() override { return rows_; }
  bool Store(int number, Frequency frequency, const std::string& name) override {
    if (!target_.Store(number, frequency, name)) return false;
    rows_.push_back({std::to_string(number), std::to_string(frequency), name});
    return true;
  }

 private:
  ChannelTarget& target_;
  std::vector<ChannelRow> rows_;
};

}  // namespace

ImportCounts ImportStations(const std::vector<PlaylistEntry>& stations,
                            const std::vector<FrequencyRange>& fmRanges, ChannelTarget& target) {
  ImportCounts counts;
  StoreTally tally;
  ChannelsReadOnce store(target);
  for (size_t i = 0; i < stations.size(); ++i) {
    const PlaylistEntry& s = stations[i];
    if (!InRanges(s.frequency, fmRanges)) {
      ++counts.outsideRanges;
      continue;
    }
    if (tally.Count(StoreFoundStation(store, s.frequency, StationName(s.name))).status ==
        StoreStatus::WriteFailed) {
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

std::string ImportResultText(const ImportCounts& c, const std::vector<FrequencyRange>& fmRanges) {
  std::string text = std::to_string(c.imported) + " imported, " + std::to_string(c.outsideRanges) +
                     " outside " + FmRangesText(fmRanges) + ", " + std::to_string(c.alreadyStored) +
                     " already stored";
  if (c.damaged) text += ", " + Count(c.damaged, "damaged entry skipped", "damaged entries skipped");
  if (c.replaced)
    text += ", " + Count(c.replaced, "character", "characters") +
            " not in the system's code page written as \"?\"";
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
  outcome.counts.replaced = list.replaced;
  outcome.message = ImportResultText(outcome.counts, fmRanges);
  if (list.unit) outcome.message += std::string("; the list's frequencies were read in ") + list.unit;
  return outcome;
}

ImportOutcome ImportChannelsFromFile(const std::string& path, const std::vector<FrequencyRange>& fmRanges) {
  SettingsChannels store;
  return ImportChannelsFromFile(path, fmRanges, store);
}

bool ExportChannels(const std::string& path, ListFormat format) {
  return ReplaceFileContent(path, StationListText(ChannelPlaylist(ReadChannelList()), format, path));
}
