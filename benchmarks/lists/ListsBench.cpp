// Long station lists: an SDR# list of ten thousand entries read, a tag of
// many attributes that never closes (what made the XML reader's attribute
// scan cost the square of the file), and an import of 61,000 stations into a
// settings file whose channels 1 to 99 are taken.
//   build/bench-native/benchmarks/lists/lists_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "common/FileSystem.h"
#include "common/Settings.h"
#include "lists/ListImport.h"
#include "lists/StationList.h"
#include "lists/XmlReader.h"

namespace {

std::string SdrSharpList(int entries) {
  std::vector<PlaylistEntry> stations;
  for (int i = 0; i < entries; ++i)
    stations.push_back({8750 + i % 2050, "Station number " + std::to_string(i)});
  return StationListText(stations, ListFormat::SdrSharp);
}

void BM_ReadSdrSharpList(benchmark::State& state) {
  std::string text = SdrSharpList(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ReadStationList(text, "list.xml").stations.size());
  state.counters["MB"] = static_cast<double>(text.size()) / (1024 * 1024);
}
BENCHMARK(BM_ReadSdrSharpList)->ArgName("entries")->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_UnclosedTagOfAttributes(benchmark::State& state) {
  std::string text = "<a";
  while (text.size() < static_cast<size_t>(state.range(0)) * 1024) text += " b=\"c\"";
  for (auto _ : state) {
    XmlElement root;
    benchmark::DoNotOptimize(ParseXml(text, root));
  }
}
BENCHMARK(BM_UnclosedTagOfAttributes)
    ->ArgName("KB")
    ->Arg(64)
    ->Arg(256)
    ->Arg(1024)
    ->Unit(benchmark::kMillisecond);

struct Folder {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("etheron-lists-bench-" + std::to_string(getpid()));
  Folder() { std::filesystem::create_directories(path); }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

void BM_ImportIntoAFullStore(benchmark::State& state) {
  Folder folder;
  std::string settings = "[Channels]\r\n";
  for (int n = 1; n <= 99; ++n)
    settings += "K" + std::to_string(n) + "=" + std::to_string(6400 + n * 40) + "\r\n";
  std::string path = (folder.path / "Etheron.ini").string();
  ReplaceFileContent(path, settings);
  SettingsFile().SetPath(path);
  std::vector<PlaylistEntry> stations;
  for (int i = 0; i < 61000; ++i) stations.push_back({8750 + i % 2050, "Station"});
  const std::vector<FrequencyRange> ranges = {{6400, 7700}, {8750, 10800}};
  for (auto _ : state) {
    SettingsChannels store;
    benchmark::DoNotOptimize(ImportStations(stations, ranges, store).noFreeNumber);
  }
  SettingsFile().SetPath({});
}
BENCHMARK(BM_ImportIntoAFullStore)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
