// The CPU a scan-like burst of bus pauses costs: 400 exact waits of 10 ms,
// as 400 transfers at the default Delay, through the host's real wait.
// The figure is process CPU time over wall time; the bus limit is the wall.
#include <chrono>
#include <cstdio>

#include "common/Host.h"

#ifdef _WIN32
#include <windows.h>
#include <mmsystem.h>
#else
#include <benchmark/benchmark.h>

#include <ctime>
#endif

namespace {

constexpr int kTransfers = 400;
constexpr int64_t kPauseMicroseconds = 10000;

double ProcessCpuSeconds() {
#ifdef _WIN32
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  auto ticks = [](const FILETIME& t) {
    return static_cast<double>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
  };
  return (ticks(kernel) + ticks(user)) / 1e7;
#else
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
#endif
}

struct Burst {
  double cpuShare;
  double wallOverLimit;
  double worstLateUs;
};

Burst RunBurst() {
  Host& host = CurrentHost();
  double cpu0 = ProcessCpuSeconds();
  int64_t start = host.NowMicroseconds();
  int64_t deadline = start;
  int64_t worstLate = 0;
  for (int i = 0; i < kTransfers; ++i) {
    deadline += kPauseMicroseconds;
    host.WaitUntil(deadline);
    int64_t late = host.NowMicroseconds() - deadline;
    if (late > worstLate) worstLate = late;
    // The next pause starts where this one really ended, as the bus's does.
    deadline = host.NowMicroseconds();
  }
  double wall = static_cast<double>(host.NowMicroseconds() - start) / 1e6;
  double cpu = ProcessCpuSeconds() - cpu0;
  return {cpu / wall, wall * 1e6 / (kTransfers * kPauseMicroseconds), static_cast<double>(worstLate)};
}

}  // namespace

#ifdef _WIN32
int main() {
  // Transfers run under the 1 ms timer, as the program's do.
  timeBeginPeriod(1);
  for (int run = 0; run < 3; ++run) {
    Burst b = RunBurst();
    std::printf("scan-like burst, %d waits of 10 ms: CPU %.2f %% of wall, wall %.4f of the limit, worst late %.0f us\n",
                kTransfers, b.cpuShare * 100, b.wallOverLimit, b.worstLateUs);
  }
  timeEndPeriod(1);
}
#else
static void BM_ScanLikeBurstCpu(benchmark::State& state) {
  for (auto _ : state) {
    Burst b = RunBurst();
    state.counters["cpu_pct"] = b.cpuShare * 100;
    state.counters["wall_over_limit"] = b.wallOverLimit;
    state.counters["worst_late_us"] = b.worstLateUs;
  }
}
BENCHMARK(BM_ScanLikeBurstCpu)->Iterations(1)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);
#endif
