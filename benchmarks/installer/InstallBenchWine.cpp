// A silent install and a silent uninstall, each timed from the start of the
// installer (or the uninstaller) to the end of every process it started, as
// an administrator's script waits for them; the median of several rounds,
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

double TimedMs(const std::string& commandLine, bool* ok) {
  auto t0 = std::chrono::steady_clock::now();
  DWORD code = 1;
  *ok = RunToTheEnd(commandLine, "", kSetupWaitMs, &code) && code == 0;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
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
  std::vector<double> install, uninstall;
  uintmax_t installed = 0;
  for (int round = 0; round < kRounds; ++round) {
    TempDir temp;
    std::string dir = temp.File("Etheron");
    bool ok = false;
    install.push_back(TimedMs("\"" + setup + "\" /S /D=" + dir, &ok));
    if (!ok) {
      std::fprintf(stderr, "installer_bench: the install failed\n");
      return 1;
    }
    installed = FolderBytes(dir);
    uninstall.push_back(TimedMs("\"" + dir + "\\Uninstall.exe\" /S", &ok));
    if (!ok || fs::exists(dir + "\\Etheron.exe")) {
      std::fprintf(stderr, "installer_bench: the uninstall failed\n");
      return 1;
    }
  }
  Report("silent install (setup.exe /S)", install);
  Report("silent uninstall (Uninstall.exe /S)", uninstall);
  std::printf("%-34s %9ju bytes\n", "installer", static_cast<uintmax_t>(fs::file_size(setup)));
  std::printf("%-34s %9ju bytes\n", "portable zip",
              static_cast<uintmax_t>(fs::file_size(HostPath(ETHERON_PORTABLE_ZIP))));
  std::printf("%-34s %9ju bytes\n", "installed (program, simulated card)", installed);
  return 0;
}
