#pragma once
// Records the line input in five blocks of 8192 bytes (or, for sound that
// is played as it comes, more and smaller ones) and hands every full block
// to one consumer, the capture's sink: the plug-in's stream, a recorder, the
// timeshift, or SharedLineIn, which hands each block on to several.
//
// The device's notification thread only copies a filled block into one of
// the capture's preallocated blocks and queues its buffer again; a thread of
// the capture's own hands the copies to the sink in the order recorded. So
// nothing on the device's thread allocates, touches a disk or waits for a
// sink, and a sink that stalls for a moment costs no sound until the spare
// blocks (about 3 s) run out; then blocks are dropped and counted.
//
// The device must not be stopped or closed on its own thread. So a shut-down
// and a block being handled meet through two counters instead of a lock: the
// handler announces itself before it reads the stop flag, and whoever closes
// the device first raises the stop flag and then waits until no handler is
// inside. A buffer the shut-down took back is never reported as a failure.
// After a failure to queue a buffer again, the close and then the
// "StreamData" box happen on a thread of their own; a later Start or
// Shutdown waits for the close, never for the box.
//
// Windows' privacy switch for the microphone covers the line input: a
// desktop program it shuts out is refused the device, or gets nothing but
// exact zeros. A line with a card on it that plays is never that exact for
// long (even a muted station hisses), so such a stretch is said, once a
// capture, naming the switch.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "audio/WaveIn.h"

// Where the switch is, for every text that names it.
constexpr const char* kLineInPrivacyText =
    "Windows may be keeping the line input from desktop programs: in Settings > Privacy > Microphone, "
    "\"Let desktop apps access your microphone\" must be on.";
// The capture delivered exact zeros for SilentLine::kSilentSeconds while the card played.
std::string SilentLineText();

// What went wrong with a running capture.
enum class CaptureTrouble {
  Stopped,  // a filled buffer could not be queued again: the device is closed
  Silent,   // nothing but exact zeros while the card plays: it goes on
};

// The consumer of the capture's blocks.
class CaptureSink {
 public:
  virtual ~CaptureSink() = default;
  // On the capture's consumer thread, one full block after another in the
  // order recorded; the data is the capture's until the call returns. Never
  // called once Shutdown (or the next Start) has returned.
  virtual void OnBlock(const char* data, uint32_t bytes) = 0;
  // On a thread of the capture's (never the device's), once a capture for
  // each kind; for Stopped after the device has closed. True when the sink
  // says it in its own words; false leaves it to the capture's box
  // ("StreamData", or SilentLineText).
  virtual bool OnTrouble(CaptureTrouble trouble) {
    (void)trouble;
    return false;
  }
};

// What a user of the capture needs of it.
class StreamCapture {
 public:
  virtual ~StreamCapture() = default;
  virtual bool Start(int samplesPerSec, int channels, int bitsPerSample) = 0;
  virtual void Shutdown() = 0;
  // Whether the card is playing into the line (open, not muted): silence is
  // judged only then. Any thread, at any time.
  virtual void ExpectSound(bool playing) { (void)playing; }
};

// The rule of a silent line: exact zeros for kSilentSeconds of sound, counted
// only while the card plays; a block with any other sample starts it again.
class SilentLine {
 public:
  static constexpr uint32_t kSilentSeconds = 10;

  void Reset(uint32_t bytesPerSec);
  // True once, at the block that completes the stretch.
  bool Feed(const char* data, uint32_t bytes, bool soundExpected);

 private:
  uint64_t limitBytes_ = 0;
  uint64_t zeroBytes_ = 0;
  bool said_ = false;
};

class LineInCapture : public StreamCapture {
 public:
  static constexpr int kBufferCount = 5;
  static constexpr uint32_t kBufferSize = 8192;
  // Blocks waiting for the sink: about 3 s at 44100 Hz, 16-bit stereo.
  static constexpr int kSpareBlocks = 64;
  // A block waits until the device has filled it: 10 ms of 44100 Hz 16-bit
  // stereo for sound that is played as it arrives (kBufferSize is 46 ms).
  static constexpr uint32_t kPlayedBlockSize = 1764;
  static constexpr int kMostBuffers = 32;

  // blockBytes other than kBufferSize: as many more buffers in the device
  // (at most kMostBuffers) and spare blocks, so that the time they hold stays.
  LineInCapture(WaveInDevice& device, CaptureSink& sink, uint32_t blockBytes = kBufferSize);
  // Shuts down first: a capture left open would go on recording into freed
  // memory.
  ~LineInCapture() override;
  LineInCapture(const LineInCapture&) = delete;
  LineInCapture& operator=(const LineInCapture&) = delete;

  // A capture still open (a failure whose closing thread could not start)
  // is closed first, and its blocks not yet handed on are dropped.
  bool Start(int samplesPerSec, int channels, int bitsPerSample) override;
  // Returns when the device is closed, the buffers are released and the sink
  // is called no more.
  void Shutdown() override;
  // One attempt to stop and close the device and release the buffers;
  // true when the device is now closed.
  bool CloseDevice();
  // One filled buffer: copied for the sink; true when queued again.
  bool OnBufferFilled(WaveInHandle device, WaveBlockHeader* header);
  void ExpectSound(bool playing) override { soundExpected_ = playing; }

  static void Notify(WaveInHandle device, unsigned message, void* instance, uintptr_t param1,
                     uintptr_t param2);

  const PcmFormat& Format() const { return format_; }
  bool IsOpen() const { return device_ != nullptr; }
  int BufferCount() const;
  int StopFlag() const { return stopFlag_.load(); }
  // Blocks dropped because the sink was that far behind, since Start.
  long DroppedBlocks() const { return dropped_.load(); }
  uint32_t BlockBytes() const { return bufferSize_; }

 private:
  void WaitForHandlers() const;
  bool CloseOnce();
  void CloseUntilClosed();
  void EndAfterFailure();
  void WaitForFailureClose() const;
  // Until the consumer has handed on every block it was given (or is
  // being stopped).
  void WaitForBlocksHanded();
  bool StartConsumer();
  void StopConsumer();
  void Consume();
  void SaySilentLine();

  WaveInDevice& wave_;
  CaptureSink& sink_;
  const uint32_t bufferSize_;
  const int bufferCount_, spareCount_;
  WaveBlockHeader* buffers_[kMostBuffers] = {};
  PcmFormat format_ = {};
  WaveInHandle device_ = nullptr;
  std::atomic<int> stopFlag_{0};
  std::atomic<int> handlersInside_{0};
  std::mutex closing_;  // one closer at a time: Shutdown or the failure thread
  std::atomic<bool> failureClosing_{false};

  // The spare blocks: indices into spare_ in two rings, free and full.
  std::unique_ptr<char[]> spare_;
  std::unique_ptr<int[]> free_, full_;
  int freeHead_ = 0, freeCount_ = 0, fullHead_ = 0, fullCount_ = 0;
  bool consumerStop_ = false;
  std::mutex queue_;
  std::condition_variable blockReady_;
  std::thread consumer_;
  std::atomic<long> dropped_{0};
  std::atomic<bool> soundExpected_{false};
  SilentLine silent_;  // the consumer thread's
};

// One capture of the line input for every consumer of a process (the
// recorder and the playback), in 44100 Hz 16-bit stereo: the device is open
// while any sink is joined, and each block goes to every joined sink in
// turn, on the capture's consumer thread. A trouble is told to every sink;
// the capture's box follows only when none said it. Join and Leave may come
// from any thread, one at a time, never from a sink's own calls.
class SharedLineIn : private CaptureSink {
 public:
  static constexpr int kMostSinks = 4;
  static constexpr int kSamplesPerSec = 44100, kChannels = 2, kBitsPerSample = 16;

  SharedLineIn(WaveInDevice& device, uint32_t blockBytes);
  ~SharedLineIn() override;
  SharedLineIn(const SharedLineIn&) = delete;
  SharedLineIn& operator=(const SharedLineIn&) = delete;

  // The first sink opens the device, and so does one joining a capture that
  // stopped; false, and not joined, when it cannot be opened.
  bool Join(CaptureSink& sink);
  // Once it returns the sink is called no more; the last one closes the device.
  void Leave(CaptureSink& sink);
  bool Joined(const CaptureSink& sink) const;
  void ExpectSound(bool playing) { capture_.ExpectSound(playing); }
  // Blocks dropped for want of room, counted across the capture's starts.
  long DroppedBlocks() const { return droppedBefore_.load() + capture_.DroppedBlocks(); }
  uint32_t BlockBytes() const { return capture_.BlockBytes(); }

 private:
  void OnBlock(const char* data, uint32_t bytes) override;
  bool OnTrouble(CaptureTrouble trouble) override;
  void Restart();

  mutable std::mutex sinksLock_;  // held while the sinks are called
  // Held by a joining sink until the device has started or failed, and by a
  // leaving one: two that join at once (the playback's thread, a recording's
  // key) open it once, and a last leave never closes it under a join.
  std::recursive_mutex joining_;
  CaptureSink* sinks_[kMostSinks] = {};
  int count_ = 0;
  std::atomic<long> droppedBefore_{0};
  LineInCapture capture_;
};
