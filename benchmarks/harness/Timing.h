#pragma once
// A small timing harness for benchmarks that run under Wine, where Google
// Benchmark is not built: each figure is the median of several runs of a
// timed loop, in nanoseconds per call.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

struct Timing {
  double medianNs;
  double minNs;
  long iterations;  // per run
};

template <typename F>
Timing Measure(F&& body, double runMs = 200, int runs = 5) {
  using Clock = std::chrono::steady_clock;
  long iterations = 1;
  // Find an iteration count that fills a run.
  for (;;) {
    auto t0 = Clock::now();
    for (long i = 0; i < iterations; ++i) body();
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    if (ms >= runMs / 4 || iterations > (1L << 28)) break;
    iterations *= 2;
  }
  iterations *= 4;
  std::vector<double> perCall;
  for (int r = 0; r < runs; ++r) {
    auto t0 = Clock::now();
    for (long i = 0; i < iterations; ++i) body();
    double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    perCall.push_back(ns / static_cast<double>(iterations));
  }
  std::sort(perCall.begin(), perCall.end());
  return {perCall[perCall.size() / 2], perCall.front(), iterations};
}

inline void Report(const std::string& name, const Timing& t) {
  std::printf("%-44s %12.0f ns/call (min %.0f, %ld calls a run)\n", name.c_str(), t.medianNs, t.minNs,
              t.iterations);
}
