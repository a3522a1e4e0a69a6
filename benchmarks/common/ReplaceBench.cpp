// Where the time of a settings write goes in the file system itself, without
// Wine: the engine's write beside the file and move over it, and the same
// rename when the replaced version keeps a second name, so that the rename
// does not have to free the old version's blocks.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/FileSystem.h"
#include "common/ProfileFile.h"

namespace {

// A folder of the benchmark's own, removed when it ends.
struct Folder {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("etheron-replace-bench-" + std::to_string(getpid()));
  Folder() { std::filesystem::create_directories(path); }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};
const Folder folder;

std::string InFolder(const std::string& name) {
  return (folder.path / name).string();
}

const std::string kContent(2434, 'x');  // the size of a 100-channel settings file

void BM_ReplaceFileContent(benchmark::State& state) {
  std::string path = InFolder("Etheron.ini");
  ReplaceFileContent(path, kContent);
  for (auto _ : state) benchmark::DoNotOptimize(ReplaceFileContent(path, kContent));
}
BENCHMARK(BM_ReplaceFileContent)->UseRealTime();

// One "Freq" write through the engine: arg 0 keeps the value's length (a scan
// step within the band's hundreds), arg 1 changes it every write.
void BM_WriteFreq(benchmark::State& state) {
  std::string path = InFolder("Freq.ini");
  ReplaceFileContent(path, "[Etheron]\r\nFreq=10290\r\n" + kContent + "\r\n");
  ProfileFile ini(path);
  int n = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(ini.WriteInt("Etheron", "Freq", state.range(0) ? (n++ % 2 ? 9995 : 10000)
                                                                            : 9000 + n++ % 1000));
}
BENCHMARK(BM_WriteFreq)->ArgName("length_changes")->Arg(0)->Arg(1)->UseRealTime();

void BM_RenameOver(benchmark::State& state) {
  bool keepOld = state.range(0) != 0;
  std::string path = InFolder("Etheron.ini"), temp = path + ".tmp", old = path + ".old";
  ReplaceFileContent(path, kContent);
  for (auto _ : state) {
    state.PauseTiming();
    FILE* f = std::fopen(temp.c_str(), "wb");
    std::fwrite(kContent.data(), 1, kContent.size(), f);
    std::fclose(f);
    if (keepOld) link(path.c_str(), old.c_str());
    state.ResumeTiming();
    std::rename(temp.c_str(), path.c_str());
    state.PauseTiming();
    if (keepOld) unlink(old.c_str());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RenameOver)->ArgName("old_version_kept")->Arg(0)->Arg(1)->UseRealTime();

}  // namespace
