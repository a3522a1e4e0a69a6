// The time from starting Etheron.exe on the simulated card to a painted
// panel: its window is up, the frequency display shows the stored channel's
// frequency and neither the panel nor that display has anything left to
// paint. The median of several starts, each in a fresh folder.
//   scripts/wine-run BENCH frontpanel_start_bench.exe
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "EtheronDriver.h"

namespace {

constexpr int kRuns = 7;
constexpr const char* kShown = "104.70";

bool Painted(HWND panel) {
  HWND lcd = GetDlgItem(panel, 2000);
  return lcd && ShownText(lcd) == kShown && !GetUpdateRect(panel, nullptr, FALSE) &&
         !GetUpdateRect(lcd, nullptr, FALSE);
}

}  // namespace

int main() {
  SetEnvironmentVariableA("ETHERON_SIM_CARD", "EtheronStartBench");
  std::vector<double> ms;
  for (int run = 0; run < kRuns; ++run) {
    Install in;
    in.WriteSettings(in.app,
                     "[Etheron]\r\nSkin=Graphite\r\nChannel=1\r\n[Channels]\r\nK1=10470 ; Rock Line\r\n");
    auto t0 = std::chrono::steady_clock::now();
    Process process(in.File("Etheron.exe"), in.app);
    HWND panel = nullptr;
    bool painted = false;
    for (int waited = 0; waited < 30000 && process.Running(); ++waited) {
      if (!panel) panel = FindProcessWindow(process.pi.dwProcessId, "#32770", "Etheron");
      if (panel && (painted = Painted(panel))) break;
      Sleep(1);
    }
    double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (!painted) {
      std::printf("run %d: no painted panel\n", run);
      return 1;
    }
    ms.push_back(elapsed);
    ClosePanel(panel);
    process.WaitExit();
  }
  std::vector<double> sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  std::printf("start to painted panel (%d starts)  median %7.1f ms  min %7.1f ms  max %7.1f ms\n", kRuns,
              sorted[sorted.size() / 2], sorted.front(), sorted.back());
  return 0;
}
