// The channel list under Wine on the real Etheron.exe: the time from the
// channels command to a list showing every row of a full store, and from a
// row taking the focus (as an arrow key gives it) to the card tuned to that
// channel, against the tune's I2C limit and beside a preset selected with
// the list closed. Medians of several runs.
//   scripts/wine-run BENCH channels_list_bench.exe
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "EtheronDriver.h"
#include "RemoteList.h"
#include "win/SimCardControl.h"

namespace {

constexpr int kChannels = 80;  // as many as the 1999-character section holds with short names
constexpr int kOpens = 7;
constexpr double kPauseMs = 10;

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

HWND WaitWindow(const Process& p, const char* title, bool visible) {
  for (int waited = 0; waited < 15000; ++waited) {
    HWND w = FindProcessWindow(p.pi.dwProcessId, "#32770", title);
    if (visible ? (w && IsWindowVisible(w)) : !w) return visible ? w : HWND(1);
    Sleep(1);
  }
  return nullptr;
}

}  // namespace

int main() {
  SetEnvironmentVariableA("ETHERON_SIM_CARD", "EtheronListBench");
  SimCard sim("hwiodrv.dll");
  std::string store = "[Channels]\r\n";
  for (int n = 1; n <= kChannels; ++n)
    store +=
        "K" + std::to_string(n) + "=" + std::to_string(8750 + 25 * n) + " ; S" + std::to_string(n) + "\r\n";
  Install in;
  in.WriteSettings(in.app, "[Etheron]\r\nSkin=Graphite\r\nChannel=1\r\n" + store);
  Process process(in.File("Etheron.exe"), in.app);
  HWND panel = WaitPanel(process);
  if (!panel) {
    std::printf("no panel\n");
    return 1;
  }

  std::vector<double> opens;
  HWND list = nullptr;
  for (int run = 0; run < kOpens; ++run) {
    auto t0 = Clock::now();
    PostMessageA(panel, WM_COMMAND, 1001, 0);
    list = WaitWindow(process, "Channels", true);
    if (!list) break;
    RemoteList rows(GetDlgItem(list, 1004));
    while (rows.Count() < kChannels || rows.Selected() != 0) Sleep(0);
    opens.push_back(Ms(t0));
    if (run + 1 == kOpens) break;  // the last stays open for the row steps
    PostMessageA(panel, WM_COMMAND, 1001, 0);
    WaitWindow(process, "Channels", false);
  }
  if (opens.size() != kOpens || !list) {
    std::printf("the list did not open\n");
    return 1;
  }

  // Row steps: each tunes within the FM band, one I2C transfer and its pause.
  RemoteList rows(GetDlgItem(list, 1004));
  std::vector<double> steps;
  size_t transfers = 0;
  for (int i = 1; i < kChannels; ++i) {
    sim.ClearTrace();
    auto t0 = Clock::now();
    rows.Focus(i);  // returns when the list has handled it, the tune included
    steps.push_back(Ms(t0));
    for (const SimTraceEntry& e : sim.Trace()) transfers += e.offset == 0x110 && (e.value >> 24) == 0xC2;
  }
  int want = (8750 + 25 * kChannels) * 10;
  bool tuned = sim.TunedKHz() == want;
  // The same channels selected on the panel with the list closed.
  PostMessageA(panel, WM_COMMAND, 1001, 0);
  WaitWindow(process, "Channels", false);
  std::vector<double> presets;
  size_t presetTransfers = 0;
  for (int n = 1; n < kChannels; ++n) {
    sim.ClearTrace();
    auto t0 = Clock::now();
    SendMessageA(panel, WM_COMMAND, 1300 + n, 0);
    presets.push_back(Ms(t0));
    for (const SimTraceEntry& e : sim.Trace())
      presetTransfers += e.offset == 0x110 && (e.value >> 24) == 0xC2;
  }
  PostMessageA(panel, WM_COMMAND, IDCANCEL, 0);
  process.WaitExit();
  std::printf("open the list, %d rows (%d opens)       median %7.1f ms\n", kChannels, kOpens, Median(opens));
  std::printf("row focus to tuned (%zu steps)         median %7.2f ms  %.2f transfers\n", steps.size(),
              Median(steps), static_cast<double>(transfers) / steps.size());
  std::printf("preset, list closed (%zu presets)      median %7.2f ms  %.2f transfers\n", presets.size(),
              Median(presets), static_cast<double>(presetTransfers) / presets.size());
  std::printf("limit of one transfer %.0f ms: row %.2f, preset %.2f%s\n", kPauseMs, Median(steps) / kPauseMs,
              Median(presets) / kPauseMs, tuned ? "" : "  (last tune wrong)");
  return tuned ? 0 : 1;
}
