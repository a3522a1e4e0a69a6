// The capture's winmm adapter on the bench's recording device: what the
// capture core relies on (audio/WaveIn.h). Whether a wave function called in
// winmm's callback deadlocks cannot be seen under Wine; that the adapter
// hands buffers back on a thread of its own, where the core re-queues them,
// can.
#include <windows.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <vector>

#include "audio/win/WaveIn_win.h"
#include "win/Wait.h"

namespace {

constexpr int kBuffers = 3;
constexpr uint32_t kBytes = 4096;

struct Recorder {
  WinWaveIn wave;
  WaveInHandle device = nullptr;
  std::vector<WaveBlockHeader*> headers;
  std::atomic<int> filled{0}, afterClose{0};
  std::atomic<bool> requeue{true}, closed{false}, requeueFailed{false};
  std::atomic<DWORD> thread{0};

  static void Callback(WaveInHandle device, unsigned message, void* instance, uintptr_t param1, uintptr_t) {
    auto* self = static_cast<Recorder*>(instance);
    if (message != kWaveInData) return;
    if (self->closed) ++self->afterClose;
    self->thread = GetCurrentThreadId();
    ++self->filled;
    if (self->requeue && !self->wave.AddBuffer(device, reinterpret_cast<WaveBlockHeader*>(param1)))
      self->requeueFailed = true;
  }
  bool Open() {
    PcmFormat format{1, 2, 44100, 176400, 4, 16};
    if (!wave.Open(&device, format, &Callback, this)) return false;
    for (int i = 0; i < kBuffers; ++i) {
      auto* header = new (wave.AllocateBlock(sizeof(WaveBlockHeader) + kBytes)) WaveBlockHeader{};
      header->data = reinterpret_cast<char*>(header + 1);
      header->bufferLength = kBytes;
      headers.push_back(header);
      if (!wave.Prepare(device, header) || !wave.AddBuffer(device, header)) return false;
    }
    return wave.Start(device);
  }
  void Close() {
    requeue = false;
    wave.Stop(device);
    wave.Reset(device);
    for (auto* h : headers) wave.Unprepare(device, h);
    ASSERT_TRUE(wave.Close(device));
    closed = true;
    for (auto* h : headers) wave.FreeBlock(h);
  }
};

// Buffers queued again from the callback keep coming, on a thread that is
// neither the caller's nor any other test thread; a reset hands back every
// queued buffer before it returns, and nothing arrives after the close.
TEST(WinWaveInTest, BuffersComeBackOnTheAdaptersThreadAndStopAtTheClose) {
  Recorder r;
  ASSERT_TRUE(r.Open()) << "the bench's recording device";
  EXPECT_TRUE(WaitFor([&] { return r.filled >= 4 * kBuffers; })) << r.filled;
  EXPECT_FALSE(r.requeueFailed);
  EXPECT_NE(r.thread.load(), GetCurrentThreadId());
  r.Close();
  int handedBack = r.filled;
  for (auto* h : r.headers) EXPECT_FALSE(h->flags & WHDR_INQUEUE) << "still queued after the reset";
  // A second device after the first: the adapter's thread starts anew.
  Recorder again;
  ASSERT_TRUE(again.Open());
  EXPECT_TRUE(WaitFor([&] { return again.filled >= kBuffers + 1; })) << again.filled;
  again.Close();
  EXPECT_EQ(r.filled.load(), handedBack);
  EXPECT_EQ(r.afterClose.load(), 0);
}

}  // namespace
