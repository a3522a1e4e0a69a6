// The capture handler's own work for one 8192-byte block (46 ms of sound):
// visualisation, visualisation, DSP, output and queueing again, with entries
// and a device that do nothing, so that only the handler is timed. Every
// allocation made while blocks are handled is counted: the handler must
// make none, and it hands on the block itself rather than a copy.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "plugin/LineInCapture.h"

namespace {

std::atomic<long> allocations{0};

class NullEntries : public PlayerEntries {
 public:
  int OutputOpen(int, int, int, int, int) override { return 0; }
  void OutputClose() override {}
  int OutputWrite(char* data, int length) override {
    lastWrite = data;
    written += length;
    return 0;
  }
  int OutputPause(int) override { return 0; }
  void OutputSetVolume(int) override {}
  void OutputSetPan(int) override {}
  int OutputGetOutputTime() override { return 0; }
  int OutputGetWrittenTime() override { return static_cast<int>(written / 176); }
  void SetInfo(int, int, int, int) override {}
  void SAVSAInit(int, int) override {}
  void SAVSADeInit() override {}
  void VSASetInfo(int, int) override {}
  void SAAddPCMData(void*, int, int, int) override {}
  void VSAAddPCMData(void*, int, int, int) override {}
  int DspDoSamples(short*, int frames, int, int, int) override { return frames; }
  char* lastWrite = nullptr;
  long long written = 0;
};

class NullDevice : public WaveInDevice {
 public:
  bool Open(WaveInHandle* device, const PcmFormat&, WaveInCallback, void*) override {
    *device = this;
    return true;
  }
  bool Prepare(WaveInHandle, WaveBlockHeader*) override { return true; }
  bool Unprepare(WaveInHandle, WaveBlockHeader*) override { return true; }
  bool AddBuffer(WaveInHandle, WaveBlockHeader* header) override {
    last = header;
    return true;
  }
  bool Start(WaveInHandle) override { return true; }
  bool Stop(WaveInHandle) override { return true; }
  bool Reset(WaveInHandle) override { return true; }
  bool Close(WaveInHandle) override { return true; }
  void* AllocateBlock(size_t bytes) override { return std::calloc(1, bytes); }
  void FreeBlock(void* block) override { std::free(block); }
  WaveBlockHeader* last = nullptr;
};

struct Bench {
  NullEntries entries;
  NullDevice device;
  LineInCapture capture{device, entries};
  Bench() { capture.Start(44100, 2, 16); }
  ~Bench() { capture.Shutdown(); }
  void OneBlock() {
    LineInCapture::Notify(&device, kWaveInData, &capture, reinterpret_cast<uintptr_t>(device.last), 0);
  }
  bool WroteInPlace() const { return device.last && entries.lastWrite == device.last->data; }
};

}  // namespace

// Counting replacements of the global allocation functions.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

#ifdef _WIN32
#include <windows.h>

constexpr double kBlockNs = 8192.0 / 176400.0 * 1e9;  // 46.4 ms

int main() {
  Bench bench;
  LARGE_INTEGER frequency, t0, t1;
  QueryPerformanceFrequency(&frequency);
  const long blocks = 200000;
  double bestNs = 1e18;
  long allocated = 0;
  for (int run = 0; run < 5; ++run) {
    long before = allocations;
    QueryPerformanceCounter(&t0);
    for (long i = 0; i < blocks; ++i) bench.OneBlock();
    QueryPerformanceCounter(&t1);
    allocated += allocations - before;
    double ns =
        static_cast<double>(t1.QuadPart - t0.QuadPart) * 1e9 / static_cast<double>(frequency.QuadPart);
    if (ns / blocks < bestNs) bestNs = ns / blocks;
  }
  std::printf("capture handler, one 8192-byte block: %.0f ns (best of 5 runs of %ld)\n", bestNs, blocks);
  std::printf("share of the block's %.1f ms: %.6f %%\n", kBlockNs / 1e6, bestNs / kBlockNs * 100);
  std::printf("allocations while handling: %ld; written in place: %s\n", allocated,
              bench.WroteInPlace() ? "yes" : "no");
  return 0;
}
#else
#include <benchmark/benchmark.h>

static void BM_CaptureHandlerPerBlock(benchmark::State& state) {
  Bench bench;
  long before = allocations;
  for (auto _ : state) bench.OneBlock();
  state.counters["allocations"] = static_cast<double>(allocations - before);
  state.counters["in_place"] = bench.WroteInPlace() ? 1 : 0;
}
BENCHMARK(BM_CaptureHandlerPerBlock);
#endif
