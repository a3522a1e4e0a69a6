#pragma once
// Records the line input in five blocks of 8192 bytes and hands each filled
// block, in place, to the player: visualisation twice, DSP, then output.
//
// The notification function runs on the device's thread, where the device
// must not be stopped or closed. So a shut-down and a block being handled
// meet through two counters instead of a lock: the handler announces itself
// before it reads the stop flag, and whoever closes the device first raises
// the stop flag and then waits until no handler is inside. No block reaches
// the output after the device has closed, and a buffer the shut-down took
// back is never reported as a failure. After a failure to queue a buffer
// again, the close and then the "StreamData" box happen on a thread of their
// own; a later Start or Shutdown waits for the close, never for the box.

#include <atomic>
#include <cstdint>
#include <mutex>

#include "plugin/PlayerEntries.h"
#include "plugin/WaveIn.h"

// What the play sequence needs of the capture.
class StreamCapture {
 public:
  virtual ~StreamCapture() = default;
  virtual bool Start(int samplesPerSec, int channels, int bitsPerSample) = 0;
  virtual void Shutdown() = 0;
};

class LineInCapture : public StreamCapture {
 public:
  static constexpr int kBufferCount = 5;
  static constexpr uint32_t kBufferSize = 8192;
  // Each block has room for twice the frames the device delivers, since the
  // DSP stage may return up to that many.
  static constexpr uint32_t kBlockDataRoom = 2 * kBufferSize;

  LineInCapture(WaveInDevice& device, PlayerEntries& entries);
  ~LineInCapture() override;
  LineInCapture(const LineInCapture&) = delete;
  LineInCapture& operator=(const LineInCapture&) = delete;

  // A capture still open (a failure whose closing thread could not start)
  // is closed first.
  bool Start(int samplesPerSec, int channels, int bitsPerSample) override;
  // Returns when the device is closed and the buffers are released.
  void Shutdown() override;
  // One attempt to stop and close the device and release the buffers;
  // true when the capture is now closed.
  bool CloseDevice();
  // One filled buffer: analysed, processed and written; true when queued again.
  bool OnBufferFilled(WaveInHandle device, WaveBlockHeader* header);

  static void Notify(WaveInHandle device, unsigned message, void* instance, uintptr_t param1,
                     uintptr_t param2);

  const PcmFormat& Format() const { return format_; }
  bool IsOpen() const { return device_ != nullptr; }
  int BufferCount() const;
  int StopFlag() const { return stopFlag_.load(); }

 private:
  void WaitForHandlers() const;
  bool CloseOnce();
  void CloseUntilClosed();
  void EndAfterFailure();
  void WaitForFailureClose() const;

  WaveInDevice& wave_;
  PlayerEntries& entries_;
  WaveBlockHeader* buffers_[kBufferCount] = {};
  PcmFormat format_ = {};
  WaveInHandle device_ = nullptr;
  uint32_t bufferSize_ = kBufferSize;
  std::atomic<int> stopFlag_{0};
  std::atomic<int> handlersInside_{0};
  std::mutex closing_;  // one closer at a time: Shutdown or the failure thread
  std::atomic<bool> failureClosing_{false};
};
