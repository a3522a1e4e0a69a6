// The capture's two halves for one 8192-byte block (46 ms of sound), with a
// device and player entries that do nothing, so that only our own work is
// timed: the handler on the device's notification thread (copy into a spare
// block, queue the buffer again, wake the consumer) and the plug-in's sink
// on the consumer thread (into the timeshift's ring, out to visualisation,
// DSP and output). Every allocation the handler makes is counted: it must
// make none.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "audio/LineInCapture.h"
#include "plugin/PlayerStream.h"

namespace {

std::atomic<long> allocations{0};

class NullEntries : public PlayerEntries {
 public:
  int OutputOpen(int, int, int, int, int) override { return 0; }
  void OutputClose() override {}
  int OutputWrite(char*, int length) override {
    written += length;
    return 0;
  }
  int OutputCanWrite() override { return 1 << 20; }
  void OutputFlush(int) override {}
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

class NullSink : public CaptureSink {
 public:
  void OnBlock(const char*, uint32_t) override { ++blocks; }
  std::atomic<long> blocks{0};
};

struct HandlerBench {
  NullDevice device;
  NullSink sink;
  LineInCapture capture{device, sink};
  HandlerBench() { capture.Start(44100, 2, 16); }
  ~HandlerBench() { capture.Shutdown(); }
  void OneBlock() {
    LineInCapture::Notify(&device, kWaveInData, &capture, reinterpret_cast<uintptr_t>(device.last), 0);
  }
};

// The plug-in's sink with a ring of 30 minutes, first filled: the steady
// state of a long listen.
struct SinkBench {
  NullEntries entries;
  PlayerStream stream{entries};
  char block[LineInCapture::kBufferSize] = {};
  SinkBench() {
    stream.Begin(uint64_t{30} * 60 * 176400, 44100, 2, 16);
    for (long i = 0; i < static_cast<long>(30L * 60 * 176400 / LineInCapture::kBufferSize) + 1; ++i) OneBlock();
  }
  ~SinkBench() { stream.End(); }
  void OneBlock() { stream.OnBlock(block, LineInCapture::kBufferSize); }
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

template <typename F>
double BestNsPerBlock(F&& one, long blocks, long& allocated) {
  LARGE_INTEGER frequency, t0, t1;
  QueryPerformanceFrequency(&frequency);
  double best = 1e18;
  for (int run = 0; run < 5; ++run) {
    long before = allocations;
    QueryPerformanceCounter(&t0);
    for (long i = 0; i < blocks; ++i) one();
    QueryPerformanceCounter(&t1);
    allocated += allocations - before;
    double ns = static_cast<double>(t1.QuadPart - t0.QuadPart) * 1e9 / static_cast<double>(frequency.QuadPart);
    if (ns / blocks < best) best = ns / blocks;
  }
  return best;
}

int main() {
  long handlerAllocated = 0, sinkAllocated = 0;
  double handlerNs, sinkNs;
  {
    HandlerBench bench;
    // The consumer takes the blocks meanwhile; one that finds no spare
    // block is dropped, which costs less, so the figure stays on the safe side.
    handlerNs = BestNsPerBlock([&] { bench.OneBlock(); }, 20000, handlerAllocated);
    std::printf("capture handler (device thread), one 8192-byte block: %.0f ns, %.6f %% of its %.1f ms\n",
                handlerNs, handlerNs / kBlockNs * 100, kBlockNs / 1e6);
    std::printf("allocations in the handler: %ld; blocks dropped: %ld\n", handlerAllocated,
                bench.capture.DroppedBlocks());
  }
  {
    SinkBench bench;
    sinkNs = BestNsPerBlock([&] { bench.OneBlock(); }, 20000, sinkAllocated);
    std::printf("plug-in sink (consumer thread, 30 min ring full), one block: %.0f ns, %.6f %%\n", sinkNs,
                sinkNs / kBlockNs * 100);
    std::printf("allocations in the sink once the ring is full: %ld\n", sinkAllocated);
  }
  return 0;
}
#else
#include <benchmark/benchmark.h>

static void BM_CaptureHandlerPerBlock(benchmark::State& state) {
  HandlerBench bench;
  long before = allocations;
  for (auto _ : state) bench.OneBlock();
  state.counters["allocations"] = static_cast<double>(allocations - before);
  state.counters["dropped"] = static_cast<double>(bench.capture.DroppedBlocks());
}
BENCHMARK(BM_CaptureHandlerPerBlock);

static void BM_PluginSinkPerBlock(benchmark::State& state) {
  SinkBench bench;
  long before = allocations;
  for (auto _ : state) bench.OneBlock();
  state.counters["allocations"] = static_cast<double>(allocations - before);
}
BENCHMARK(BM_PluginSinkPerBlock);
#endif
