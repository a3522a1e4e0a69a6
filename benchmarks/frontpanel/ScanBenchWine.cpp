// The station scan and a tune on the simulated card, under Wine, against
// their I2C limits: the transfers the card received times the profile's
// pause (and the scan's two 50 ms settling waits). Each runs with the
// system's default timer tick and with the 1 ms resolution Etheron.exe holds.
//   scripts/wine-run BENCH frontpanel_bench.exe
#include <windows.h>
#include <mmsystem.h>

#include <chrono>
#include <cstdio>

#include "TuneBenchSetup.h"
#include "panel/CardRadio.h"
#include "panel/StationScan.h"
#include "sim/SimControl.h"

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
};

// Runs body and counts the I2C transfers (writes of the I2C register).
template <class F>
Figure Run(F&& body) {
  auto clear = Bind<void (*)()>("SimClearTrace");
  auto count = Bind<uint32_t (*)()>("SimTraceCount");
  auto at = Bind<int (*)(uint32_t, SimTraceEntry*)>("SimTraceAt");
  clear();
  auto t0 = std::chrono::steady_clock::now();
  body();
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  unsigned transfers = 0;
  for (uint32_t i = 0; i < count(); ++i) {
    SimTraceEntry e;
    if (at(i, &e) && e.offset == 0x110) ++transfers;
  }
  return {ms, transfers};
}

void Report(const char* name, const Figure& f, double extraMs, unsigned pauseMs) {
  double limit = f.transfers * static_cast<double>(pauseMs) + extraMs;
  std::printf("%-44s %9.1f ms  %4u transfers  limit %9.1f ms  ratio %.4f\n", name, f.ms, f.transfers, limit,
              f.ms / limit);
}

}  // namespace

int main() {
  SetEnvironmentVariableA("ETHERON_SIM_CARD", "EtheronScanBench");
  BenchCard bench(true);
  TunerCard& card = bench.card;
  if (card.failed) {
    std::printf("the simulated card did not open\n");
    return 1;
  }
  unsigned pause = static_cast<unsigned>(card.cardProfile.Delay);
  Bind<void (*)()>("SimClearStations")();
  Bind<int (*)(int32_t, int32_t, const char*)>("SimSetStation")(10790, 1, "Top");
  CardRadio radio(card);
  NoPump pump;
  PanelCounters counters;

  for (bool raised : {false, true}) {
    if (raised) timeBeginPeriod(1);
    std::printf("timer: %s\n", raised ? "1 ms (as Etheron.exe)" : "system default");
    card.SetFrequency(8760);
    Figure scan = Run([&] { ScanCommand(1202, radio, pump, counters); });
    std::printf("scan up from 87.60 MHz ended at %d.%02d MHz\n", card.frequency / 100, card.frequency % 100);
    Report("seek 87.60 -> 107.90 MHz (scan up)", scan, 2.0 * kScanSettleMs, pause);

    Figure tunes = Run([&] {
      for (int i = 0; i < 50; ++i) card.SetFrequency(i % 2 ? 10290 : 10295);
    });
    Report("50 tunes within the FM band", tunes, 0, pause);
    if (raised) timeEndPeriod(1);
  }
  return 0;
}
