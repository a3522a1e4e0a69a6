// The station scan and a tune on the simulated card, under Wine, against
// their I2C limits: the transfers the card received times the profile's
// pause (and the scan's two 50 ms settling waits). Each runs with the
// system's default timer tick and with the 1 ms resolution Etheron.exe holds.
//   scripts/wine-run BENCH frontpanel_bench.exe
#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "TuneBenchSetup.h"
#include "common/FileSystem.h"
#include "common/Settings.h"
#include "harness/Timing.h"
#include "session/CardRadio.h"
#include "sim/SimControl.h"
#include "survey/StationScan.h"

namespace {

class NoPump : public ScanPump {
 public:
  void ProcessMessages() override {}
};

template <class F>
F Bind(const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("hwiodrv.dll"), name)));
}

struct Figure {
  double ms;
  unsigned transfers;
  double cpuMs;  // this process's user and kernel time
};

double CpuMs() {
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  auto value = [](FILETIME f) { return (static_cast<uint64_t>(f.dwHighDateTime) << 32) | f.dwLowDateTime; };
  return static_cast<double>(value(kernel) + value(user)) / 1e4;
}

// Runs body and counts the I2C transfers (writes of the I2C register).
template <class F>
Figure Run(F&& body) {
  auto clear = Bind<void (*)()>("SimClearTrace");
  auto count = Bind<uint32_t (*)()>("SimTraceCount");
  auto at = Bind<int (*)(uint32_t, SimTraceEntry*)>("SimTraceAt");
  clear();
  double cpu0 = CpuMs();
  auto t0 = std::chrono::steady_clock::now();
  body();
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  double cpu = CpuMs() - cpu0;
  // The trace keeps the last 1024 register writes, fewer than a scan makes:
  // the card's bus timing counts every transfer.
  unsigned transfers = 0;
  if (auto timing = Bind<void (*)(SimBusTiming*)>("SimGetBusTiming")) {
    SimBusTiming t{};
    timing(&t);
    transfers = t.transfers;
  } else {
    for (uint32_t i = 0; i < count(); ++i) {
      SimTraceEntry e;
      if (at(i, &e) && e.offset == 0x110) ++transfers;
    }
  }
  return {ms, transfers, cpu};
}

void Report(const char* name, const Figure& f, double extraMs, unsigned pauseMs) {
  double limit = f.transfers * static_cast<double>(pauseMs) + extraMs;
  std::printf("%-44s %9.1f ms  %4u transfers  limit %9.1f ms  ratio %.4f  CPU %6.1f ms (%.1f %%)\n", name, f.ms,
              f.transfers, limit, f.ms / limit, f.cpuMs, 100.0 * f.cpuMs / f.ms);
}

double ThreadCpuMs() {
  FILETIME created, exited, kernel, user;
  GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
  auto value = [](FILETIME f) { return (static_cast<uint64_t>(f.dwHighDateTime) << 32) | f.dwLowDateTime; };
  return static_cast<double>(value(kernel) + value(user)) / 1e4;
}

// The parts of a tune and a scan step, each timed on its own: the pause as
// a sleep and as the bus's wait, and the work around the transfers.
void Breakdown() {
  using Clock = std::chrono::steady_clock;
  constexpr int kWaits = 100;
  std::vector<double> slept;
  for (int i = 0; i < kWaits; ++i) {
    auto t0 = Clock::now();
    Sleep(10);
    slept.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  std::sort(slept.begin(), slept.end());
  std::printf("%-44s median %7.3f ms  max %7.3f ms\n", "Sleep(10)", slept[kWaits / 2], slept.back());

  std::vector<double> late;
  double cpu0 = ThreadCpuMs();
  for (int i = 0; i < kWaits; ++i) {
    int64_t deadline = CurrentHost().NowMicroseconds() + 10000;
    CurrentHost().WaitUntil(deadline);
    late.push_back(static_cast<double>(CurrentHost().NowMicroseconds() - deadline));
  }
  double cpuPerWait = (ThreadCpuMs() - cpu0) / kWaits;
  std::sort(late.begin(), late.end());
  std::printf("%-44s late by median %5.1f us  max %6.1f us  CPU %.2f ms a wait\n", "the bus's wait for 10 ms",
              late[kWaits / 2], late.back(), cpuPerWait);

  BenchCard quick(false);  // the same card without its pauses: the work alone
  int i = 0;
  Report("tune within a band, no pause",
         Measure([&] { quick.card.SetFrequency((i++ & 1) ? 10290 : 10295); }, 200, 5));
  Report("  of it the \"Freq\" write",
         Measure([&] { SettingsFile().WriteInt(kMainSection, "Freq", (i++ & 1) ? 10290 : 10295); }, 200, 5));
  {
    RewrittenFileKeptOpen sweep;
    Report("  the same, the file kept open (a sweep's)",
           Measure([&] { SettingsFile().WriteInt(kMainSection, "Freq", (i++ & 1) ? 10290 : 10295); }, 200, 5));
  }
  Report("status read, no pause", Measure([&] { quick.card.ReadStatus(); }, 200, 5));
}

}  // namespace

int main() {
  SetEnvironmentVariableA("ETHERON_SIM_CARD", "EtheronScanBench");
  BenchCard bench(true);
  TunerCard& card = bench.card;
  if (!card.IsOpen()) {
    std::printf("the simulated card did not open\n");
    return 1;
  }
  unsigned pause = static_cast<unsigned>(card.CardRecord().Delay);
  Bind<void (*)()>("SimClearStations")();
  Bind<int (*)(int32_t, int32_t, const char*)>("SimSetStation")(10790, 1, "Top");
  CardRadio radio(card);
  NoPump pump;
  SweepState counters;

  for (bool raised : {false, true}) {
    if (raised) timeBeginPeriod(1);
    std::printf("timer: %s\n", raised ? "1 ms (as Etheron.exe)" : "system default");
    card.SetFrequency(8760);
    Figure scan = Run([&] { ScanCommand(1202, radio, pump, counters); });
    std::printf("scan up from 87.60 MHz ended at %d.%02d MHz\n", card.CurrentFrequency() / 100, card.CurrentFrequency() % 100);
    Report("seek 87.60 -> 107.90 MHz (scan up)", scan, 2.0 * kScanSettleMs, pause);

    Figure tunes = Run([&] {
      for (int i = 0; i < 50; ++i) card.SetFrequency(i % 2 ? 10290 : 10295);
      card.WaitForBus();  // the last tune's pause belongs to it
    });
    Report("50 tunes within the FM band", tunes, 0, pause);
    if (raised) timeEndPeriod(1);
  }
  Breakdown();
  return 0;
}
