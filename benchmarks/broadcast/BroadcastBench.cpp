// Rendering one 10 ms block of the card's sound, as the broadcaster does for
// every block it queues; the figure against the block's 10 ms is the
// rendering's share of one core.
#include <benchmark/benchmark.h>

#include <vector>

#include "sim/SimBroadcast.h"

namespace {

constexpr int kBlockFrames = kSimAudioRate / 100;
constexpr SimProgramme kFourTones = {{{1060, 1590}, {1325, 1987}}};

void Render(benchmark::State& state, SimAir air) {
  SimBroadcast broadcast;
  std::vector<int16_t> block(2 * kBlockFrames);
  for (auto _ : state) {
    broadcast.Render(air, block.data(), kBlockFrames);
    benchmark::DoNotOptimize(block.data());
  }
}

BENCHMARK_CAPTURE(Render, station_clean_stereo, SimAir{0, 10290, 0, 1, kFourTones});
BENCHMARK_CAPTURE(Render, station_100kHz_off, SimAir{0, 10290, -100000, 0, kFourTones});
BENCHMARK_CAPTURE(Render, hiss_no_station, SimAir{0, 0, 0, 0, {}});
BENCHMARK_CAPTURE(Render, muted, SimAir{1, 10290, 0, 1, kFourTones});

}  // namespace
