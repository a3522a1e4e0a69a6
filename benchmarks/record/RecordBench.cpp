// The panel's recording for one 8192-byte capture block (46 ms of sound),
// into a real file through the platform's file calls, with a wave-in device
// that does nothing:
// - the handler on the device's notification thread, with LineRecorder as
//   the capture's sink (copy into a spare block, queue the buffer again,
//   wake the consumer), and the allocations it makes;
// - the writer: Recorder::Write alone (append, and the sizes once a second),
//   and a block handed through LineRecorder, from the handler's return until
//   its bytes are written on the consumer thread.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "benchmarks/harness/Timing.h"
#include "common/Clock.h"
#include "record/win/LineRecorder.h"

namespace {

thread_local bool countAllocations = false;
std::atomic<long> allocations{0};

constexpr size_t kBlock = LineInCapture::kBufferSize;
constexpr double kBlockNs = kBlock / 176400.0 * 1e9;

// The platform's files, counting the sound's blocks as they are written.
class CountingDisk : public RecordDisk {
 public:
  bool MakeFolder(const std::string& path) override { return PlatformRecordDisk().MakeFolder(path); }
  bool Exists(const std::string& path) override { return PlatformRecordDisk().Exists(path); }
  std::unique_ptr<RecordFile> CreateNew(const std::string& path) override {
    struct Counting : RecordFile {
      std::unique_ptr<RecordFile> file;
      std::atomic<long>* blocks;
      WriteResult WriteAt(uint64_t offset, const void* data, size_t bytes) override {
        WriteResult r = file->WriteAt(offset, data, bytes);
        if (bytes == kBlock) ++*blocks;
        return r;
      }
    };
    auto file = PlatformRecordDisk().CreateNew(path);
    if (!file) return nullptr;
    auto counting = std::make_unique<Counting>();
    counting->file = std::move(file);
    counting->blocks = &blocks;
    return counting;
  }
  std::atomic<long> blocks{0};
};

class NullDevice : public WaveInDevice {
 public:
  bool Open(WaveInHandle* device, const PcmFormat&, WaveInCallback, void* capture) override {
    *device = this;
    instance = capture;
    return true;
  }
  bool Prepare(WaveInHandle, WaveBlockHeader*) override { return true; }
  bool Unprepare(WaveInHandle, WaveBlockHeader*) override { return true; }
  bool AddBuffer(WaveInHandle, WaveBlockHeader* header) override {
    header->bytesRecorded = static_cast<uint32_t>(kBlock);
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
  void* instance = nullptr;
};

std::string BenchFolder() {
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  return std::string(temp) + "etheron-record-bench";
}

void RemoveFolder(const std::string& folder) {
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((folder + "\\*.wav").c_str(), &found);
  if (h != INVALID_HANDLE_VALUE) {
    do DeleteFileA((folder + "\\" + found.cFileName).c_str());
    while (FindNextFileA(h, &found));
    FindClose(h);
  }
  RemoveDirectoryA(folder.c_str());
}

double Ns(LARGE_INTEGER a, LARGE_INTEGER b, LARGE_INTEGER frequency) {
  return static_cast<double>(b.QuadPart - a.QuadPart) * 1e9 / static_cast<double>(frequency.QuadPart);
}

void Report(const char* what, std::vector<double> ns) {
  std::sort(ns.begin(), ns.end());
  double median = ns[ns.size() / 2], p99 = ns[ns.size() * 99 / 100];
  std::printf("%s: median %.0f ns (%.4f %% of the block), 99th percentile %.0f ns, max %.0f ns\n", what, median,
              median / kBlockNs * 100, p99, ns.back());
}

}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
  if (countAllocations) ++allocations;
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

int main() {
  std::string folder = BenchFolder();
  RemoveFolder(folder);
  const Station station{10290, "Europa+"};
  std::vector<char> block(kBlock, 0x11);

  {
    // The writer's own work, on one thread: append, sizes once a second.
    CountingDisk disk;
    Recorder recorder(disk, SystemClock());
    WavFormat format;
    format.samplesPerSec = 44100;
    format.channels = 2;
    format.bitsPerSample = 16;
    if (!recorder.Start(folder, station, format).empty()) return std::printf("cannot record into %s\n", folder.c_str()), 1;
    Timing t = Measure([&] { recorder.Write(block.data(), kBlock); }, 200, 5);
    std::printf("Recorder::Write, one block into the file: median %.0f ns (%.4f %% of the block), best %.0f ns, %ld a run\n",
                t.medianNs, t.medianNs / kBlockNs * 100, t.minNs, t.iterations);
    recorder.Stop();
  }

  {
    // Through LineRecorder, one block at a time as a device delivers them,
    // so that none is dropped and each takes the copy path.
    CountingDisk disk;
    NullDevice device;
    LineRecorder line(disk, SystemClock(), &device);
    if (!line.Start(folder, station).empty()) return std::printf("LineRecorder did not start\n"), 1;
    LARGE_INTEGER frequency, t0, t1, t2;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> handler, handed;
    const int kBlocks = 4000;
    long allocated = 0;
    for (int i = 0; i < kBlocks; ++i) {
      long before = disk.blocks;
      WaveBlockHeader* filled = device.last;
      countAllocations = true;
      QueryPerformanceCounter(&t0);
      LineInCapture::Notify(&device, kWaveInData, device.instance, reinterpret_cast<uintptr_t>(filled), 0);
      QueryPerformanceCounter(&t1);
      countAllocations = false;
      while (disk.blocks == before) SwitchToThread();
      QueryPerformanceCounter(&t2);
      handler.push_back(Ns(t0, t1, frequency));
      handed.push_back(Ns(t1, t2, frequency));
    }
    allocated = allocations;
    Report("capture handler with LineRecorder's sink (device thread)", handler);
    Report("handed through LineRecorder until written (consumer thread)", handed);
    std::printf("allocations in the handler: %ld in %d blocks\n", allocated, kBlocks);
    line.Stop();
  }
  RemoveFolder(folder);
  return 0;
}
