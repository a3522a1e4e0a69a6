// The band survey against a scan-by-scan walk over the same band, on the
// simulated card with the card profile's 10 ms pause: the time of each, the
// I2C transfers the card received and the limit they set (transfers × the
// pause, plus the scan's two 50 ms settling waits per scan).
//   native: build/<tree>/benchmarks/panel/survey_bench
//   Wine:   scripts/wine-run BENCH build/windows/benchmarks/panel/survey_bench.exe
#include <chrono>
#include <cstdio>
#include <vector>

#include "TuneBenchSetup.h"
#include "session/CardRadio.h"
#include "sim/SimControl.h"
#include "survey/BandSurvey.h"
#include "survey/StationScan.h"
#include "tuner/DriverLoader.h"
#ifdef _WIN32
#include <windows.h>
#include <mmsystem.h>
#else
#include <benchmark/benchmark.h>
#endif

namespace {

// The stations of the survey's end-to-end test: both ranges' ends, close
// pairs, mono ones.
const struct {
  Frequency frequency;
  int stereo;
} kStations[] = {{6400, 1}, {6690, 0}, {7010, 1}, {7025, 1}, {7700, 0},  {9005, 1},
                 {9500, 1}, {9515, 0}, {9850, 1}, {9870, 1}, {10290, 1}, {11000, 1}};

template <class F>
F Sim(const char* name) {
  static void* module = SystemDriverLoader().Load(
#ifdef ETHERON_SIM_LIBRARY
      ETHERON_SIM_LIBRARY
#else
      kDriverLibrary
#endif
  );
  return reinterpret_cast<F>(SystemDriverLoader().Symbol(module, name));
}

// Counts the I2C transfers in the card's trace at every message pass (the
// trace keeps the last 1024 register writes; twelve steps write far fewer)
// and stops a scan that has left the range.
class CountingPump : public ScanPump {
 public:
  CountingPump(TunerCard& card, SweepState& counters) : card_(card), counters_(counters) {}
  void ProcessMessages() override {
    Collect();
    if (card_.CurrentFrequency() > top) StopScan(counters_);
  }
  void Collect() {
    uint32_t n = Sim<uint32_t (*)()>("SimTraceCount")();
    for (uint32_t i = 0; i < n; ++i) {
      SimTraceEntry e{};
      if (Sim<int (*)(uint32_t, SimTraceEntry*)>("SimTraceAt")(i, &e) && e.offset == 0x110) ++transfers;
    }
    Sim<void (*)()>("SimClearTrace")();
  }
  Frequency top = 1 << 30;
  unsigned transfers = 0;

 private:
  TunerCard& card_;
  SweepState& counters_;
};

struct Figure {
  double ms = 0;
  unsigned transfers = 0;
  double limitMs = 0;
  size_t stations = 0;
};

using Clock = std::chrono::steady_clock;

Figure Survey() {
  BenchCard bench(true);
  CardRadio radio(bench.card);
  SweepState counters;
  CountingPump pump(bench.card, counters);
  pump.Collect();
  counters.scanning = 1;
  auto t0 = Clock::now();
  std::vector<FoundStation> found = SurveyBand(radio, radio.FmRanges(), pump, counters);
  Figure f;
  f.ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  pump.Collect();
  f.transfers = pump.transfers;
  f.limitMs = f.transfers * double(bench.card.CardRecord().Delay);
  f.stations = found.size();
  return f;
}

// Scan up from the bottom of each FM range until a scan ends above its top.
Figure ScanWalk() {
  BenchCard bench(true);
  CardRadio radio(bench.card);
  SweepState counters;
  CountingPump pump(bench.card, counters);
  unsigned scans = 0;
  size_t stations = 0;
  pump.Collect();
  auto t0 = Clock::now();
  for (const FrequencyRange& range : radio.FmRanges()) {
    pump.top = range.high;
    bench.card.SetFrequency(range.low);
    for (;;) {
      ScanCommand(1202, radio, pump, counters);
      ++scans;
      if (bench.card.CurrentFrequency() > range.high) break;
      ++stations;
    }
  }
  Figure f;
  f.ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  pump.Collect();
  f.transfers = pump.transfers;
  f.limitMs = f.transfers * double(bench.card.CardRecord().Delay) + scans * 2.0 * kScanSettleMs;
  f.stations = stations;
  return f;
}

// With or without the card's RDS chip: the sweeps leave it alone, so the
// two must take the same time.
void SetStations(bool rdsChip = true) {
  Sim<void (*)()>("SimReset")();
  Sim<void (*)(uint32_t)>("SimSetRdsAddress")(rdsChip ? 0x10 : 0);
  Sim<void (*)()>("SimClearStations")();
  for (const auto& s : kStations)
    Sim<int (*)(int32_t, int32_t, const char*)>("SimSetStation")(s.frequency, s.stereo, "");
}

}  // namespace

#ifdef _WIN32
namespace {
void Print(const char* name, const Figure& f) {
  std::printf("%-28s %8.0f ms  %4u transfers  limit %8.0f ms  ratio %.3f  stations %zu\n", name, f.ms,
              f.transfers, f.limitMs, f.ms / f.limitMs, f.stations);
}

}  // namespace

int main() {
  SetEnvironmentVariableA("ETHERON_SIM_CARD", "EtheronSurveyBench");
  timeBeginPeriod(1);  // as Etheron.exe holds it
  SetStations();
  Figure survey = Survey();
  SetStations();
  Figure walk = ScanWalk();
  SetStations(false);
  Figure surveyBare = Survey();
  SetStations(false);
  Figure walkBare = ScanWalk();
  Print("band survey", survey);
  Print("scan-by-scan walk", walk);
  Print("band survey, no RDS chip", surveyBare);
  Print("walk, no RDS chip", walkBare);
  std::printf("survey / walk: %.3f of the time\n", survey.ms / walk.ms);
  timeEndPeriod(1);
  return 0;
}
#else
namespace {
void Report(benchmark::State& state, const Figure& f) {
  state.SetIterationTime(f.ms / 1000);
  state.counters["transfers"] = f.transfers;
  state.counters["limit_ms"] = f.limitMs;
  state.counters["of_limit"] = f.ms / f.limitMs;
  state.counters["stations"] = static_cast<double>(f.stations);
}
void BandSurvey(benchmark::State& state) {
  for (auto _ : state) {
    SetStations();
    Report(state, Survey());
  }
}
void ScanByScanWalk(benchmark::State& state) {
  for (auto _ : state) {
    SetStations();
    Report(state, ScanWalk());
  }
}
void BandSurveyNoRdsChip(benchmark::State& state) {
  for (auto _ : state) {
    SetStations(false);
    Report(state, Survey());
  }
}
void ScanByScanWalkNoRdsChip(benchmark::State& state) {
  for (auto _ : state) {
    SetStations(false);
    Report(state, ScanWalk());
  }
}
}  // namespace
BENCHMARK(BandSurvey)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ScanByScanWalk)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BandSurveyNoRdsChip)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ScanByScanWalkNoRdsChip)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif
