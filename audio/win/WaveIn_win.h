#pragma once
// The capture's wave-in calls on winmm: the wave mapper, buffers in movable
// shared global memory, and an event instead of a callback function.
//
// winmm's callback function may call only a few system functions, no wave
// function (waveInAddBuffer there can deadlock) and nothing that waits. So
// the device signals an event, and a thread of this adapter's own hands each
// finished buffer, in the order queued, to the capture's callback, which may
// queue it again and take its locks there.

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

#include "audio/WaveIn.h"

class WinWaveIn : public WaveInDevice {
 public:
  // The wave mapper's device unless another is named (a test's, by number).
  explicit WinWaveIn(unsigned deviceId = ~0u) : deviceId_(deviceId) {}
  ~WinWaveIn() override;
  WinWaveIn(const WinWaveIn&) = delete;
  WinWaveIn& operator=(const WinWaveIn&) = delete;

  bool Open(WaveInHandle* device, const PcmFormat& format, WaveInCallback callback, void* instance) override;
  bool Prepare(WaveInHandle device, WaveBlockHeader* header) override;
  bool Unprepare(WaveInHandle device, WaveBlockHeader* header) override;
  bool AddBuffer(WaveInHandle device, WaveBlockHeader* header) override;
  bool Start(WaveInHandle device) override;
  bool Stop(WaveInHandle device) override;
  // The buffers winmm returns are handed back on the calling thread, after
  // any hand-back under way on the adapter's thread has ended.
  bool Reset(WaveInHandle device) override;
  bool Close(WaveInHandle device) override;
  void* AllocateBlock(size_t bytes) override;
  void FreeBlock(void* block) override;

 private:
  void Run();
  void HandBackDone();
  void StopThread();

  unsigned deviceId_;
  WaveInCallback callback_ = nullptr;
  void* instance_ = nullptr;
  WaveInHandle device_ = nullptr;
  void* event_ = nullptr;  // the device's event (a HANDLE)
  std::thread thread_;
  std::atomic<bool> quit_{false};
  std::mutex queued_;      // the buffers winmm holds, oldest first
  std::deque<WaveBlockHeader*> queue_;
  std::mutex handingBack_;  // one hand-back at a time, in order
};
