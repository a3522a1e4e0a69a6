// A tune and a status read against their limit, the I2C transfers times the
// card profile's pause (10 ms), and the work around the transfers alone.
#include <benchmark/benchmark.h>

#include "TuneBenchSetup.h"

namespace {

constexpr double kPauseMs = 10;

// Within one band: the divider only, one transfer.
void TuneInBand(benchmark::State& state) {
  BenchCard bench(state.range(0) != 0);
  Frequency f[] = {10290, 10470};
  int i = 0;
  for (auto _ : state) bench.card.SetFrequency(f[i++ & 1]);
  state.counters["limit_ms"] = state.range(0) ? kPauseMs : 0;
}

// Across bands: band and control bytes, then the divider.
void TuneAcrossBands(benchmark::State& state) {
  BenchCard bench(state.range(0) != 0);
  Frequency f[] = {10290, 8750};
  int i = 0;
  for (auto _ : state) bench.card.SetFrequency(f[i++ & 1]);
  state.counters["limit_ms"] = state.range(0) ? 2 * kPauseMs : 0;
}

void ReadStatus(benchmark::State& state) {
  BenchCard bench(state.range(0) != 0);
  bench.card.SetFrequency(10290);
  for (auto _ : state) benchmark::DoNotOptimize(bench.card.ReadStatus());
  state.counters["limit_ms"] = state.range(0) ? kPauseMs : 0;
}

BENCHMARK(TuneInBand)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(TuneAcrossBands)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(ReadStatus)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
