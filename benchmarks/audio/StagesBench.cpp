// The stream's stages per 10 ms block, natively (Google Benchmark).
#include <benchmark/benchmark.h>

#include "StagesWork.h"

static void BM_StagesPerBlock(benchmark::State& state) {
  StagesWork work;
  for (auto _ : state) {
    work.Block();
    benchmark::DoNotOptimize(work.block.data());
  }
  // The time per block over the block's 10 ms is the share of one core.
}
BENCHMARK(BM_StagesPerBlock);
