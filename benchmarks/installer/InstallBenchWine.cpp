// A silent install and a silent uninstall, as an administrator's script waits
// for them: the installer until it exits (and, for comparison, until every
// process it started has ended), the uninstaller until the copy of itself
// that does its work has ended; the median of several rounds,
// each into a fresh folder. Also the sizes of the two files that ship and of
// an installation.
//   scripts/wine-run BENCH installer_bench.exe
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "SetupDriver.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRounds = 7;

std::string HostPath(const char* path) {
  std::string p = std::string("Z:") + path;
  std::replace(p.begin(), p.end(), '/', '\\');
  return p;
}

struct Times {
  double firstMs, allMs;  // the first process ended; every process ended
};

Times Timed(const std::string& commandLine, bool* ok) {
  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
  };
  auto t0 = Clock::now();
  JobRun run(commandLine, "");
  while (!run.FirstDone()) Sleep(1);
  auto first = Clock::now();
  DWORD code = 1;
  *ok = run.Wait(kSetupWaitMs, &code) && code == 0;
  return {ms(t0, first), ms(t0, Clock::now())};
}

void Report(const char* name, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  std::printf("%-34s median %7.0f ms  min %7.0f ms  max %7.0f ms  (%zu rounds)\n", name, ms[ms.size() / 2],
              ms.front(), ms.back(), ms.size());
}

uintmax_t FolderBytes(const std::string& folder) {
  uintmax_t total = 0;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) total += e.file_size();
  return total;
}

}  // namespace

int main() {
  const std::string setup = HostPath(ETHERON_SETUP);
  std::vector<double> install, installAll, uninstall;
  uintmax_t installed = 0;
  for (int round = 0; round < kRounds; ++round) {
    TempDir temp;
    std::string dir = temp.File("Etheron");
    bool ok = false;
    Times in = Timed("\"" + setup + "\" /S /D=" + dir, &ok);
    install.push_back(in.firstMs);
    installAll.push_back(in.allMs);
    if (!ok) {
      std::fprintf(stderr, "installer_bench: the install failed\n");
      return 1;
    }
    installed = FolderBytes(dir);
    // The uninstaller's work is done by a copy of itself: the job's end.
    uninstall.push_back(Timed("\"" + dir + "\\Uninstall.exe\" /S", &ok).allMs);
    if (!ok || fs::exists(dir + "\\Etheron.exe")) {
      std::fprintf(stderr, "installer_bench: the uninstall failed\n");
      return 1;
    }
  }
  Report("silent install (setup.exe /S)", install);
  Report("  and every process it started", installAll);
  Report("silent uninstall (Uninstall.exe /S)", uninstall);
  std::printf("%-34s %9ju bytes\n", "installer", static_cast<uintmax_t>(fs::file_size(setup)));
  std::printf("%-34s %9ju bytes\n", "portable zip",
              static_cast<uintmax_t>(fs::file_size(HostPath(ETHERON_PORTABLE_ZIP))));
  std::printf("%-34s %9ju bytes\n", "installed (program, simulated card)", installed);
  return 0;
}
