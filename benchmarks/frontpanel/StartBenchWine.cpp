// The time from starting Etheron.exe on the simulated card to a painted
// panel (its window is up, the frequency display shows the stored channel's
// frequency and neither the panel nor that display has anything left to
// paint), against the same for a bare program of one window and one paint
// (BareWindow.cpp) started the same way from the same folder. The two start
// in turn, each Etheron start in a fresh folder; medians and their ratio.
// With a second Etheron.exe given (an earlier build, as a Windows path), it
// starts in the same rounds, so that before and after compare in one run.
// The time to the panel's started property (its card set up and tuned) is
// shown beside: the panel shows before it.
//   scripts/wine-run BENCH frontpanel_start_bench.exe [BEFORE.exe]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "EtheronDriver.h"

namespace {

constexpr int kRuns = 9;
constexpr int kBoundMs = 30000;
constexpr const char* kShown = "104.70";

bool Painted(HWND panel) {
  HWND lcd = GetDlgItem(panel, 2000);
  return lcd && ShownText(lcd) == kShown && !GetUpdateRect(panel, nullptr, FALSE) &&
         !GetUpdateRect(lcd, nullptr, FALSE);
}

bool BarePainted(HWND w) { return IsWindowVisible(w) && !GetUpdateRect(w, nullptr, FALSE); }

void CloseBare(HWND w) { PostMessageA(w, WM_CLOSE, 0, 0); }

// Starts `exe` in `folder` and waits until its window of `cls` and `title`
// is painted; the milliseconds from process creation, or a negative number.
// Where `startedMs` is given, the wait goes on to the panel's started
// property (its card set up and tuned), whose time it gets.
template <class IsPainted>
double TimeToPainted(const std::string& exe, const std::string& folder, const char* cls, const char* title,
                     IsPainted painted, void (*close)(HWND), double* startedMs = nullptr) {
  auto t0 = std::chrono::steady_clock::now();
  auto since = [&t0] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count(); };
  Process process(exe, folder);
  HWND w = nullptr;
  bool done = false;
  for (int waited = 0; waited < kBoundMs && process.Running(); ++waited) {
    if (!w) w = FindProcessWindow(process.pi.dwProcessId, cls, title);
    if (w && (done = painted(w))) break;
    Sleep(1);
  }
  double elapsed = since();
  if (!done) return -1;
  if (startedMs) {
    for (int waited = 0; waited < kBoundMs && process.Running() && !GetPropA(w, "EtheronStarted"); ++waited) Sleep(1);
    *startedMs = since();
  }
  close(w);
  process.WaitExit();
  return elapsed;
}

struct Spread {
  double median, min, max;
};

Spread Of(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v.front(), v.back()};
}

void PrintSpread(const char* name, const std::vector<double>& ms) {
  Spread s = Of(ms);
  std::printf("%-32s median %7.1f ms  min %7.1f ms  max %7.1f ms\n", name, s.median, s.min, s.max);
}

}  // namespace

int main(int argc, char** argv) {
  SetEnvironmentVariableA("ETHERON_SIM_CARD", "EtheronStartBench");
  const char* beforeExe = argc > 1 ? argv[1] : nullptr;
  std::vector<double> bare, etheron, started, before;
  for (int run = 0; run < kRuns; ++run) {
    Install in;
    in.WriteSettings(in.app,
                     "[Etheron]\r\nSkin=Graphite\r\nChannel=1\r\n[Channels]\r\nK1=10470 ; Rock Line\r\n");
    fs::copy_file(BuildPath(BARE_EXE), in.File("BareWindow.exe"));
    double b = TimeToPainted(in.File("BareWindow.exe"), in.app, "EtheronBareWindow", "Bare", BarePainted, CloseBare);
    double startedMs = 0;
    double e = TimeToPainted(in.File("Etheron.exe"), in.app, "#32770", "Etheron", Painted, ClosePanel, &startedMs);
    double f = 0;
    if (beforeExe) {
      // Its own fresh folder, as every start has.
      Install other;
      other.WriteSettings(other.app,
                          "[Etheron]\r\nSkin=Graphite\r\nChannel=1\r\n[Channels]\r\nK1=10470 ; Rock Line\r\n");
      fs::copy_file(beforeExe, other.File("Before.exe"));
      f = TimeToPainted(other.File("Before.exe"), other.app, "#32770", "Etheron", Painted, ClosePanel);
    }
    if (b < 0 || e < 0 || f < 0) {
      std::printf("run %d: no painted %s\n", run, b < 0 ? "bare window" : "panel");
      return 1;
    }
    bare.push_back(b);
    etheron.push_back(e);
    started.push_back(startedMs);
    if (beforeExe) before.push_back(f);
  }
  PrintSpread("bare window program to painted", bare);
  PrintSpread("Etheron.exe to painted panel", etheron);
  PrintSpread("  and to its start's end", started);
  std::printf("start ratio (%d starts each, in turn)  %.2f x\n", kRuns, Of(etheron).median / Of(bare).median);
  if (beforeExe) {
    PrintSpread("the build before, the same", before);
    std::printf("its ratio                              %.2f x\n", Of(before).median / Of(bare).median);
  }
  return 0;
}
