// Etheron.exe on the simulated card as the user meets it, driven from
// outside as automation would: the start to a painted panel in phases, a
// key's tune through the window's command until the tuned frequency is
// painted and the program takes the next key, a scan across the band until
// it has ended and its last frequency is painted (once more with the panel
// minimised), and a band survey until it has tuned back and is painted. Beside
// each time: the I2C transfers the card saw (the limit is their pauses), the
// program's CPU time and its working set.
//   scripts/wine-run BENCH frontpanel_user_bench.exe
//   frontpanel_user_bench.exe --noop: returns at once (a bare process start)
//   frontpanel_user_bench.exe --everything [rds|remote|sound]: the scan, the
//     survey and a minute at rest with the RDS chip, the remote server and
//     the sound path on (or the one named), against all three off, in turns
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "EtheronDriver.h"
#include "sim/SimControl.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStarts = 7;
constexpr int kKeys = 50;
constexpr int kRounds = 3;  // keys and scan; the median round is shown
constexpr unsigned kPauseMs = 10;        // the default card profile's Delay
constexpr double kScanSettleMs = 100.0;  // the scan's two 50 ms waits
constexpr const char* kSimName = "EtheronUserBench";

double Ms(Clock::time_point from, Clock::time_point to = Clock::now()) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

bool Clean(HWND w) {
  return !GetUpdateRect(w, nullptr, FALSE);
}

// The frequency display shows `shown` and nothing on the panel is left to
// paint (the display, the frequency slider, the panel itself).
bool Painted(HWND panel, const char* shown) {
  HWND lcd = GetDlgItem(panel, 2000);
  HWND slider = GetDlgItem(panel, 3000);
  return lcd && Clean(panel) && Clean(lcd) && (!slider || Clean(slider)) && ShownText(lcd) == shown;
}

bool WaitPainted(HWND panel, const char* shown, const Process& p, double boundMs = 20000) {
  auto t0 = Clock::now();
  while (!Painted(panel, shown)) {
    if (!p.Running() || Ms(t0) > boundMs) return false;
    Sleep(1);
  }
  return true;
}

constexpr WPARAM kRightArrowCommand = 32772;
constexpr WPARAM kChannelOneCommand = 1301;  // preset 1
constexpr WPARAM kChannelTwoCommand = 1302;  // preset 2
constexpr WPARAM kScanUpCommand = 1202;
constexpr WPARAM kFindStationsCommand = 40020;

void Command(HWND panel, WPARAM id) {
  DWORD_PTR got = 0;
  SendMessageTimeoutA(panel, WM_COMMAND, id, 0, SMTO_NORMAL, 60000, &got);
}

// Paints the panel and its controls now, on the program's thread.
void PaintNow(HWND panel) {
  RedrawWindow(panel, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// Wine keeps no CPU times of another process, so they are read from the
// host's process table (through drive Z:): the Linux process whose command
// line names the program in its install folder.
std::string ReadAll(const std::string& path) {
  HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                         nullptr);
  if (f == INVALID_HANDLE_VALUE) return {};
  std::string text;
  char buf[4096];
  DWORD got = 0;
  while (ReadFile(f, buf, sizeof buf, &got, nullptr) && got > 0) text.append(buf, got);
  CloseHandle(f);
  return text;
}

std::string HostProcessDir(const std::string& installFolder) {
  std::string unique = installFolder.substr(installFolder.find_last_of("\\/") + 1);
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA("Z:\\proc\\*", &fd);
  if (h == INVALID_HANDLE_VALUE) return {};
  std::string found;
  do {
    if (fd.cFileName[0] < '0' || fd.cFileName[0] > '9') continue;
    std::string dir = std::string("Z:\\proc\\") + fd.cFileName;
    std::string cmd = ReadAll(dir + "\\cmdline");
    if (cmd.find("Etheron.exe") != std::string::npos && cmd.find(unique) != std::string::npos) found = dir;
  } while (found.empty() && FindNextFileA(h, &fd));
  FindClose(h);
  return found;
}

double CpuMs(const std::string& hostDir) {
  std::string stat = ReadAll(hostDir + "\\stat");
  size_t end = stat.rfind(')');
  if (end == std::string::npos) return -1;
  // After the command's closing parenthesis: state (field 3) ... utime (14), stime (15).
  unsigned long long field[16] = {};
  const char* p = stat.c_str() + end + 2;
  int n = 3;
  while (*p && n <= 15) {
    if (n >= 14) field[n] = std::strtoull(p, nullptr, 10);
    while (*p && *p != ' ') ++p;
    while (*p == ' ') ++p;
    ++n;
  }
  return static_cast<double>(field[14] + field[15]) * 10.0;  // clock ticks of 10 ms
}

double WorkingSetMiB(HANDLE process) {
  PROCESS_MEMORY_COUNTERS pmc{};
  pmc.cb = sizeof pmc;
  if (!GetProcessMemoryInfo(process, &pmc, sizeof pmc)) return -1;
  return static_cast<double>(pmc.WorkingSetSize) / (1024.0 * 1024.0);
}

struct Sim {
  HMODULE module = nullptr;
  template <class F>
  F Get(const char* name) const {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  }
  void Clear() const { Get<void (*)()>("SimClearTrace")(); }
  // I2C transfers since the last Clear, from the card's bus timing, or
  // where the card has none, from the trace (which keeps only the last 1024
  // register writes: a scan makes more, so it counts short).
  unsigned Transfers() const {
    if (auto timing = Get<void (*)(SimBusTiming*)>("SimGetBusTiming")) {
      SimBusTiming t{};
      timing(&t);
      return t.transfers;
    }
    auto count = Get<uint32_t (*)()>("SimTraceCount");
    auto at = Get<int (*)(uint32_t, SimTraceEntry*)>("SimTraceAt");
    unsigned transfers = 0;
    for (uint32_t i = 0; i < count(); ++i) {
      SimTraceEntry e{};
      if (at(i, &e) && e.offset == 0x110) ++transfers;
    }
    return transfers;
  }
};

// The installation's card, with stations at both ends of the scan only: it
// leaves the one it starts on.
bool OpenWithStations(Sim& sim, const Install& in) {
  sim.module = LoadLibraryA(in.File("hwiodrv.dll").c_str());
  if (!sim.module) return false;
  sim.Get<void (*)()>("SimClearStations")();
  sim.Get<int (*)(int32_t, int32_t, const char*)>("SimSetStation")(8800, 1, "Low");
  sim.Get<int (*)(int32_t, int32_t, const char*)>("SimSetStation")(10790, 1, "Top");
  return true;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void Row(const char* name, double ms, unsigned transfers, double extraMs, double cpuMs) {
  double limit = transfers * static_cast<double>(kPauseMs) + extraMs;
  std::printf("%-34s %9.1f ms  %4u transfers  limit %8.1f ms  ratio %.4f  CPU %7.1f ms (%.1f %%)\n", name, ms,
              transfers, limit, ms / limit, cpuMs, 100.0 * cpuMs / ms);
}

// The scan and the survey through the window, each against its limit, with
// the card's RDS chip, the remote control's server and the sound path
// (Monitor=1) all on, and all off, in turns; then a minute at rest on a
// station with RDS: the program's CPU time, the status timer and the RDS
// poll included. Both stations the survey finds are stored channels
// already: no naming pass follows the sweep (its time is the air's, a
// confirmed name's, measured by the RDS benchmark), so the survey's figure
// is its sweep's.
// `only`, where given: the one of "rds", "remote", "sound" that the second
// configuration turns on, to tell their costs apart.
int CompareEverythingOn(const char* only) {
  auto wanted = [only](const char* part) { return !only || std::strcmp(only, part) == 0; };
  constexpr int kTurns = 3;
  constexpr DWORD kRestMs = 60000;
  struct Figures {
    std::vector<double> scan, survey;
    double restCpuShare = -1;
  } figures[2];
  for (int turn = 0; turn < kTurns; ++turn) {
    for (int on = 0; on < 2; ++on) {
      Install in;
      in.WriteSettings(in.app, std::string("[Etheron]\r\nSkin=Graphite\r\nChannel=1\r\nMonitor=") +
                                   (on && wanted("sound") ? "1" : "0") +
                                   "\r\n[Channels]\r\nK1=10290 ; Europa+\r\nK2=8800 ; Low\r\nK3=10790 ; Top\r\n[Remote]\r\nOn=" +
                                   (on && wanted("remote") ? "1" : "0") + "\r\nPort=45329\r\n");
      Sim sim;
      if (!OpenWithStations(sim, in)) return 1;
      sim.Get<void (*)(uint32_t)>("SimSetRdsAddress")(on && wanted("rds") ? 0x10 : 0);
      Process process(in.File("Etheron.exe"), in.app);
      HWND panel = WaitPanel(process);
      if (!panel || !WaitPainted(panel, "102.90", process)) return 1;
      Command(panel, kChannelTwoCommand);
      PaintNow(panel);
      sim.Clear();
      auto t0 = Clock::now();
      Command(panel, kScanUpCommand);
      PaintNow(panel);
      double ms = Ms(t0);
      if (!Painted(panel, "107.90")) return 1;
      figures[on].scan.push_back(ms / (sim.Transfers() * static_cast<double>(kPauseMs) + kScanSettleMs));
      Command(panel, kChannelOneCommand);
      PaintNow(panel);
      sim.Clear();
      t0 = Clock::now();
      Command(panel, kFindStationsCommand);
      PaintNow(panel);
      ms = Ms(t0);
      if (!Painted(panel, "102.90")) return 1;
      figures[on].survey.push_back(ms / (sim.Transfers() * static_cast<double>(kPauseMs)));
      if (turn == kTurns - 1) {
        Command(panel, kChannelTwoCommand);  // a station, whose RDS the chip decodes
        PaintNow(panel);
        std::string host = HostProcessDir(in.temp.Path());
        double cpu0 = CpuMs(host);
        auto r0 = Clock::now();
        Sleep(kRestMs);
        figures[on].restCpuShare = 100.0 * (CpuMs(host) - cpu0) / Ms(r0);
      }
      ClosePanel(panel);
      process.WaitExit();
      FreeLibrary(sim.module);
    }
  }
  for (int on = 0; on < 2; ++on) {
    const Figures& f = figures[on];
    auto [scanMin, scanMax] = std::minmax_element(f.scan.begin(), f.scan.end());
    auto [surveyMin, surveyMax] = std::minmax_element(f.survey.begin(), f.survey.end());
    std::printf("%-28s scan %.4f - %.4f  survey %.4f - %.4f of the limit (%d turns)  at rest %.2f %% CPU\n",
                on ? (only ? only : "RDS, remote, sound on") : "all off", *scanMin, *scanMax, *surveyMin, *surveyMax, kTurns,
                f.restCpuShare);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--noop") == 0) return 0;
  if (argc > 1 && std::strcmp(argv[1], "--everything") == 0) {
    SetEnvironmentVariableA("ETHERON_SIM_CARD", kSimName);
    return CompareEverythingOn(argc > 2 ? argv[2] : nullptr);
  }
  if (argc > 1 && std::strcmp(argv[1], "--window") == 0) {
    // A bare start that also shows a window: Wine's own cost of a first
    // window (its desktop process) without any of the program's work.
    HWND w = CreateWindowExA(0, "STATIC", "bare", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                             nullptr, nullptr);
    UpdateWindow(w);
    DestroyWindow(w);
    return 0;
  }
  SetEnvironmentVariableA("ETHERON_SIM_CARD", kSimName);

  // A bare process start under Wine: this program, returning at once, and
  // once more showing a window first.
  std::vector<double> bare, bareWindow;
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  for (int i = 0; i < 2 * kStarts; ++i) {
    auto t0 = Clock::now();
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::string cmd = std::string("\"") + self + (i % 2 ? "\" --window" : "\" --noop");
    if (!CreateProcessA(self, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return 1;
    WaitForSingleObject(pi.hProcess, INFINITE);
    (i % 2 ? bareWindow : bare).push_back(Ms(t0));
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }

  Install in;
  in.WriteSettings(in.app,
                   "[Etheron]\r\nSkin=Graphite\r\nChannel=1\r\n[Channels]\r\nK1=10290 ; Europa+\r\n"
                   "K2=8800 ; Low\r\n");
  Sim sim;
  if (!OpenWithStations(sim, in)) return 1;

  // Start to a painted panel, in phases: the panel's window appears, then
  // it is painted with the stored channel's frequency.
  std::vector<double> toWindow, toPainted, startTransfers;
  for (int run = 0; run < kStarts; ++run) {
    sim.Clear();
    auto t0 = Clock::now();
    Process process(in.File("Etheron.exe"), in.app);
    HWND panel = nullptr;
    while (!panel && process.Running() && Ms(t0) < 30000) {
      HWND w = FindProcessWindow(process.pi.dwProcessId, "#32770", "Etheron");
      if (w && IsWindowVisible(w)) panel = w;
      if (!panel) Sleep(1);
    }
    double windowMs = Ms(t0);
    if (!panel || !WaitPainted(panel, "102.90", process)) {
      std::printf("start %d: no painted panel\n", run);
      return 1;
    }
    toWindow.push_back(windowMs);
    toPainted.push_back(Ms(t0));
    startTransfers.push_back(sim.Transfers());
    ClosePanel(panel);
    process.WaitExit();
  }
  std::printf("bare process start under Wine     median %7.1f ms\n", Median(bare));
  std::printf("the same, showing a window        median %7.1f ms\n", Median(bareWindow));
  std::printf("start to the panel's window       median %7.1f ms\n", Median(toWindow));
  std::printf("start to a painted panel          median %7.1f ms  (%d starts, %.0f transfers)\n",
              Median(toPainted), kStarts, Median(startTransfers));

  sim.Clear();
  Process process(in.File("Etheron.exe"), in.app);
  HWND panel = WaitPanel(process);
  if (!panel || !WaitPainted(panel, "102.90", process)) return 1;
  std::printf("working set after start           %7.1f MiB\n", WorkingSetMiB(process.pi.hProcess));
  std::string host = HostProcessDir(in.temp.Path());
  if (host.empty()) std::printf("(the program's host process was not found: no CPU times)\n");
  {
    // The program's own CPU time while it stands idle (status timer only).
    double idle0 = CpuMs(host);
    auto i0 = Clock::now();
    Sleep(2000);
    double idleMs = Ms(i0);
    double idleCpu = CpuMs(host) - idle0;
    std::printf("idle, status timer running        %7.1f ms  CPU %7.1f ms (%.1f %%)\n", idleMs, idleCpu,
                100.0 * idleCpu / idleMs);
  }

  // Keys: the Right arrow's command, 50 kHz up, given as a synchronous
  // message, which returns once the handler has; then the window is made to
  // paint what changed before the next key, as an idle message loop would.
  // Nothing polls the program, so its CPU time is its own.
  struct Run {
    double ms;
    unsigned transfers;
    double cpuMs;
    double paintMs = 0;  // of ms: the window painting what the commands changed
  };
  std::vector<Run> keys, scans;
  for (int round = 0; round < kRounds; ++round) {
    Command(panel, kChannelOneCommand);
    PaintNow(panel);
    if (!Painted(panel, "102.90")) return 1;
    sim.Clear();
    double cpu0 = CpuMs(host);
    auto t0 = Clock::now();
    double paintMs = 0;
    for (int i = 1; i <= kKeys; ++i) {
      Command(panel, kRightArrowCommand);
      auto p0 = Clock::now();
      PaintNow(panel);
      paintMs += Ms(p0);
    }
    keys.push_back({Ms(t0), sim.Transfers(), CpuMs(host) - cpu0, paintMs});
    if (!Painted(panel, "105.40")) {
      std::printf("the keys did not end on 105.40\n");
      return 1;
    }

    // Channel 2 (88.00 MHz, a station), then a scan up to the next one,
    // 107.90 MHz: the scan command returns when the scan has ended.
    Command(panel, kChannelTwoCommand);
    PaintNow(panel);
    if (!Painted(panel, "88.00")) return 1;
    sim.Clear();
    cpu0 = CpuMs(host);
    t0 = Clock::now();
    Command(panel, kScanUpCommand);
    PaintNow(panel);
    scans.push_back({Ms(t0), sim.Transfers(), CpuMs(host) - cpu0});
    if (!Painted(panel, "107.90")) {
      std::printf("the scan did not end on 107.90\n");
      return 1;
    }
  }
  auto median = [](std::vector<Run> runs) {
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.ms < b.ms; });
    return runs[runs.size() / 2];
  };
  Run k = median(keys), sc = median(scans);
  Row("50 Right-arrow commands, painted", k.ms, k.transfers, 0, k.cpuMs);
  std::printf("%-34s %9.1f ms  (%.2f ms a key)\n", "  of it painting", k.paintMs, k.paintMs / kKeys);
  Row("scan up 88.00 -> 107.90, painted", sc.ms, sc.transfers, kScanSettleMs, sc.cpuMs);

  // The same scan with the panel minimised: on Windows 11 a minimised
  // window's timer resolution request may not be honoured.
  Command(panel, kChannelTwoCommand);
  PaintNow(panel);
  if (!Painted(panel, "88.00")) return 1;
  ShowWindowAsync(panel, SW_MINIMIZE);
  auto iconic0 = Clock::now();
  while (!IsIconic(panel) && Ms(iconic0) < 10000) Sleep(1);
  sim.Clear();
  double cpu0 = CpuMs(host);
  auto t0 = Clock::now();
  Command(panel, kScanUpCommand);
  double minimisedMs = Ms(t0);
  Row("the same scan, panel minimised", minimisedMs, sim.Transfers(), kScanSettleMs, CpuMs(host) - cpu0);
  if (ShownText(GetDlgItem(panel, 2000)) != "107.90") {
    std::printf("the minimised scan did not end on 107.90\n");
    return 1;
  }
  ShowWindowAsync(panel, SW_RESTORE);
  while (IsIconic(panel) && Ms(iconic0) < 20000) Sleep(1);

  // A band survey of both FM ranges from channel 1: the command returns
  // once it has tuned back to 102.90 MHz; the list it opened paints too.
  Command(panel, kChannelOneCommand);
  PaintNow(panel);
  if (!Painted(panel, "102.90")) return 1;
  sim.Clear();
  cpu0 = CpuMs(host);
  t0 = Clock::now();
  Command(panel, kFindStationsCommand);
  PaintNow(panel);
  double surveyMs = Ms(t0);
  Row("band survey, painted", surveyMs, sim.Transfers(), 0, CpuMs(host) - cpu0);
  if (!Painted(panel, "102.90")) {
    std::printf("the survey did not end painted on 102.90\n");
    return 1;
  }
  std::printf("working set after the scan        %7.1f MiB\n", WorkingSetMiB(process.pi.hProcess));

  ClosePanel(panel);
  process.WaitExit();
  FreeLibrary(sim.module);
  return 0;
}
