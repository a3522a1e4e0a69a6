// Station lists of any content under any name: reading never fails, every
// station it gives is one a channel can hold, what was read survives its
// own format written back, and the import keeps the merge rule.
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzFile.h"
#include "lists/ListImport.h"
#include "lists/StationList.h"

namespace {

const char* const kNames[] = {"list.txt", "list.m3u", "list.pls", "list.csv", "list.json", "list.xml", "list"};

class MemoryChannels : public ChannelTarget {
 public:
  std::vector<ChannelRow> Channels() override {
    std::vector<ChannelRow> rows = {{"1", "10290", std::string("Europa+")}, {"7", "8910", {}}};
    for (const auto& [n, f] : stored) rows.push_back({std::to_string(n), std::to_string(f), std::string("new")});
    return rows;
  }
  bool Store(int number, Frequency frequency, const std::string& name) override {
    FUZZ_CHECK(number >= 1 && number <= 99 && number != 1 && number != 7);
    FUZZ_CHECK(name == StationName(name) && !name.empty());
    for (const auto& [n, f] : stored) FUZZ_CHECK(n != number && std::abs(f - frequency) > 5);
    FUZZ_CHECK(std::abs(frequency - 10290) > 5 && std::abs(frequency - 8910) > 5);
    stored.push_back({number, frequency});
    return true;
  }
  std::vector<std::pair<int, Frequency>> stored;
};

bool Clean(const std::string& name) {
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return name.size() <= kMaxNameBytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const char* path = kNames[data[0] % (sizeof kNames / sizeof kNames[0])];
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  StationListRead read = ReadStationList(text, path);
  FUZZ_CHECK(read.isList || (read.stations.empty() && !read.problem.empty()));
  for (const PlaylistEntry& s : read.stations) {
    FUZZ_CHECK(s.frequency >= 1 && s.frequency <= kMaxFrequency);
    FUZZ_CHECK(Clean(s.name));
  }
  if (!read.isList) return 0;

  std::string written = StationListText(read.stations, read.format);
  StationListRead again = ReadStationList(written, path);
  FUZZ_CHECK(again.isList && again.format == read.format && again.damaged == 0);
  FUZZ_CHECK(again.stations.size() == read.stations.size());
  for (size_t i = 0; i < read.stations.size(); ++i)
    FUZZ_CHECK(again.stations[i].frequency == read.stations[i].frequency);

  MemoryChannels store;
  ImportCounts counts = ImportStations(read.stations, {{6580, 7400}, {8750, 10800}}, store);
  FUZZ_CHECK(counts.imported + counts.outsideRanges + counts.alreadyStored + counts.noFreeNumber ==
             static_cast<int>(read.stations.size()));
  FUZZ_CHECK(counts.imported == static_cast<int>(store.stored.size()));
  return 0;
}
