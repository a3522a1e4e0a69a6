#pragma once
// Fakes of what the plug-in's core talks to: the player's entries, the
// wave-in device (delivering blocks on a thread of its own), the host's
// boxes. Each records what it was asked, safely from any thread.

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/Host.h"
#include "plugin/PlayerEntries.h"
#include "audio/LineInCapture.h"
#include "audio/WaveIn.h"

class EventLog {
 public:
  void Add(const std::string& event) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(event);
  }
  std::vector<std::string> Events() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> events_;
};

inline std::string Call(const std::string& name, std::initializer_list<int> args) {
  std::string s = name;
  for (int a : args) s += " " + std::to_string(a);
  return s;
}

// The capture's consumer: counts blocks, notes which each was (the fake
// device fills block k with the bytes k, k + 1, ...) and on which thread,
// and may take its time.
class RecordingSink : public CaptureSink {
 public:
  std::atomic<int> blocks{0};
  std::atomic<int> broken{0};  // not a whole block as the device filled it
  std::atomic<int> delayMs{0};
  std::atomic<std::thread::id> thread{};
  void OnBlock(const char* data, uint32_t bytes) override {
    thread = std::this_thread::get_id();
    if (bytes != LineInCapture::kBufferSize || static_cast<char>(data[bytes - 1] - data[0]) != static_cast<char>(bytes - 1))
      ++broken;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      firsts_.push_back(static_cast<unsigned char>(data[0]));
    }
    if (delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs.load()));
    ++blocks;
  }
  // Each block's number, modulo 256.
  std::vector<int> Firsts() {
    std::lock_guard<std::mutex> lock(mutex_);
    return firsts_;
  }

 private:
  std::mutex mutex_;
  std::vector<int> firsts_;
};

class RecordingEntries : public PlayerEntries {
 public:
  explicit RecordingEntries(EventLog& log) : log_(log) {}
  int openResult = 123;
  static constexpr int kFramesGiven = -1000000;
  std::atomic<int> dspResult{kFramesGiven};
  std::atomic<int> dspDelayMs{0};
  std::atomic<int> writes{0};
  std::atomic<long> bytesWritten{0};
  std::atomic<int> oversizedWrites{0};
  std::atomic<const std::atomic<bool>*> forbidden{nullptr};  // set: a write now is a fault
  std::atomic<int> writesWhileForbidden{0};
  std::atomic<bool> logStream{true};
  // Run inside DspDoSamples ("DSP") and OutputWrite ("Write"), as a stage
  // that waits for the player's window would.
  std::function<void(const std::string& entry)> inside;

  int OutputOpen(int rate, int ch, int bits, int bufMs, int preMs) override {
    log_.Add(Call("OutputOpen", {rate, ch, bits, bufMs, preMs}));
    return openResult;
  }
  void OutputClose() override { log_.Add("OutputClose"); }
  int OutputWrite(char* data, int length) override {
    if (logStream) log_.Add(Call("Write", {length}));
    if (inside) inside("Write");
    lastWrite = data;
    if (writesUseRoom) canWrite -= length;
    ++writes;
    bytesWritten += length;
    if (length > kMaxOutputWrite) ++oversizedWrites;
    auto* f = forbidden.load();
    if (f && f->load()) ++writesWhileForbidden;
    return 0;
  }
  int OutputPause(int pause) override {
    log_.Add(Call("OutputPause", {pause}));
    return 0;
  }
  std::atomic<int> canWrite{1 << 20};
  std::atomic<bool> writesUseRoom{false};  // each Write takes its bytes from canWrite
  int OutputCanWrite() override { return canWrite; }
  void OutputFlush(int ms) override { log_.Add(Call("OutputFlush", {ms})); }
  void OutputSetVolume(int v) override { log_.Add(Call("OutputSetVolume", {v})); }
  void OutputSetPan(int p) override { log_.Add(Call("OutputSetPan", {p})); }
  int OutputGetOutputTime() override { return 4321; }
  int OutputGetWrittenTime() override { return static_cast<int>(bytesWritten / 176); }
  void SetInfo(int a, int b, int c, int d) override { log_.Add(Call("SetInfo", {a, b, c, d})); }
  void SAVSAInit(int l, int r) override { log_.Add(Call("SAVSAInit", {l, r})); }
  void SAVSADeInit() override { log_.Add("SAVSADeInit"); }
  void VSASetInfo(int r, int c) override { log_.Add(Call("VSASetInfo", {r, c})); }
  void SAAddPCMData(void* pcm, int ch, int bits, int) override {
    if (logStream) log_.Add(Call("SA", {ch, bits}));
    lastSA = pcm;
  }
  void VSAAddPCMData(void* pcm, int ch, int bits, int) override {
    if (logStream) log_.Add(Call("VSA", {ch, bits}));
    lastVSA = pcm;
  }
  int DspDoSamples(short* samples, int frames, int bits, int ch, int rate) override {
    if (logStream) log_.Add(Call("DSP", {frames, bits, ch, rate}));
    lastDsp = samples;
    if (inside) inside("DSP");
    if (dspDelayMs) std::this_thread::sleep_for(std::chrono::milliseconds(dspDelayMs.load()));
    return dspResult == kFramesGiven ? frames : dspResult.load();
  }

  std::atomic<void*> lastSA{nullptr}, lastVSA{nullptr}, lastDsp{nullptr}, lastWrite{nullptr};

 private:
  EventLog& log_;
};

// A wave-in device: blocks queued with AddBuffer come back filled, on the
// device's own thread, once Start has been called; Reset hands back what is
// still queued through the same thread.
class FakeWaveIn : public WaveInDevice {
 public:
  explicit FakeWaveIn(EventLog& log) : log_(log) {}
  ~FakeWaveIn() override { StopThread(); }

  bool openFails = false;
  int allocFailsAt = 0, prepareFailsAt = 0, addFailsAt = 0;  // n-th call fails, 0 never
  std::atomic<int> requeueFailsAfter{-1};  // AddBuffer calls after Start that succeed; -1 always
  int closeFailures = 0;
  bool autoDeliver = true;
  int periodMs = 0;
  // Blocks the device's thread delivers before it falls silent; -1 no end.
  // Fewer than the capture's spares cannot be dropped however late its
  // consumer runs.
  int deliverLimit = -1;
  std::atomic<bool> closed{false};
  std::atomic<bool> silent{false};  // blocks of exact zeros, as a device shut out by privacy
  std::atomic<int> addsAfterStop{0};
  std::atomic<int> unprepareWithoutDevice{0};
  int liveBlocks = 0;

  bool Open(WaveInHandle* device, const PcmFormat& format, WaveInCallback callback, void* instance) override {
    log_.Add(Call("waveInOpen",
                  {format.formatTag, format.channels, static_cast<int>(format.samplesPerSec),
                   static_cast<int>(format.avgBytesPerSec), format.blockAlign, format.bitsPerSample}));
    if (openFails) return false;
    callback_ = callback;
    instance_ = instance;
    *device = this;
    open_ = true;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      started_ = stopped_ = resetting_ = false;
      delivered_ = 0;
      queue_.clear();
    }
    closed = false;
    callback_(this, kWaveInOpened, instance_, 0, 0);
    return true;
  }
  bool Prepare(WaveInHandle, WaveBlockHeader*) override { return ++prepares_ != prepareFailsAt; }
  bool Unprepare(WaveInHandle, WaveBlockHeader*) override {
    if (!open_) ++unprepareWithoutDevice;
    log_.Add("waveInUnprepareHeader");
    return true;
  }
  bool AddBuffer(WaveInHandle, WaveBlockHeader* header) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (++adds_ == addFailsAt) return false;
    if (stopped_) ++addsAfterStop;
    if (started_) {
      if (requeueFailsAfter == 0 || stopped_) return false;
      if (requeueFailsAfter > 0) --requeueFailsAfter;
    }
    queue_.push_back(header);
    wake_.notify_all();
    return true;
  }
  bool Start(WaveInHandle) override {
    log_.Add("waveInStart");
    std::lock_guard<std::mutex> lock(mutex_);
    started_ = true;
    // Made under the lock its thread takes first: a close that a delivered
    // block sets off on another thread then finds it joinable, never the
    // moment before the handle is stored.
    if (autoDeliver) thread_ = std::thread([this] { Run(); });
    return true;
  }
  bool Stop(WaveInHandle) override {
    log_.Add("waveInStop");
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
    return true;
  }
  bool Reset(WaveInHandle) override {
    log_.Add("waveInReset");
    {
      std::lock_guard<std::mutex> lock(mutex_);
      resetting_ = true;
      wake_.notify_all();
    }
    if (thread_.joinable()) {
      thread_.join();
    } else {
      Flush();
    }
    return true;
  }
  bool Close(WaveInHandle) override {
    log_.Add("waveInClose");
    if (closeFailures > 0) {
      --closeFailures;
      return false;
    }
    callback_(this, kWaveInClosed, instance_, 0, 0);
    open_ = false;
    closed = true;
    return true;
  }
  void* AllocateBlock(size_t bytes) override {
    if (++allocs_ == allocFailsAt) return nullptr;
    ++liveBlocks;
    return std::calloc(1, bytes);
  }
  void FreeBlock(void* block) override {
    --liveBlocks;
    std::free(block);
  }

  // Delivers one queued block on the caller's thread (with autoDeliver off).
  bool DeliverOne() {
    WaveBlockHeader* header = Pop();
    if (!header) return false;
    Fill(header);
    callback_(this, kWaveInData, instance_, reinterpret_cast<uintptr_t>(header), 0);
    return true;
  }
  int Queued() {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(queue_.size());
  }
  // Blocks the device's thread has handed to the capture since Open.
  int Delivered() {
    std::lock_guard<std::mutex> lock(mutex_);
    return delivered_;
  }

 private:
  WaveBlockHeader* Pop() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (queue_.empty()) return nullptr;
    WaveBlockHeader* h = queue_.front();
    queue_.pop_front();
    return h;
  }
  void Fill(WaveBlockHeader* header) {
    for (uint32_t i = 0; i < header->bufferLength; ++i) header->data[i] = silent ? 0 : static_cast<char>(i + sequence_);
    header->bytesRecorded = header->bufferLength;
    ++sequence_;
  }
  void Flush() {
    while (WaveBlockHeader* h = Pop())
      callback_(this, kWaveInData, instance_, reinterpret_cast<uintptr_t>(h), 0);
  }
  void Run() {
    for (;;) {
      WaveBlockHeader* header = nullptr;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] {
          return resetting_ || (!stopped_ && !queue_.empty() && delivered_ != deliverLimit);
        });
        if (resetting_) break;
        header = queue_.front();
        queue_.pop_front();
        ++delivered_;
      }
      if (periodMs) std::this_thread::sleep_for(std::chrono::milliseconds(periodMs));
      Fill(header);
      callback_(this, kWaveInData, instance_, reinterpret_cast<uintptr_t>(header), 0);
    }
    Flush();
  }
  int delivered_ = 0;
  void StopThread() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      resetting_ = true;
      wake_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
  }

  EventLog& log_;
  WaveInCallback callback_ = nullptr;
  void* instance_ = nullptr;
  bool open_ = false;
  int prepares_ = 0, adds_ = 0, allocs_ = 0;
  int sequence_ = 0;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<WaveBlockHeader*> queue_;
  bool started_ = false, stopped_ = false, resetting_ = false;
  std::thread thread_;
};

struct CaughtMessage {
  std::string text, caption;
  unsigned style;
};

class RecordingHost : public Host {
 public:
  RecordingHost() { previous_ = SetHost(this); }
  ~RecordingHost() override { SetHost(previous_); }
  int ShowMessage(const std::string& text, const std::string& caption, unsigned style) override {
    std::lock_guard<std::mutex> lock(mutex_);
    boxes_.push_back({text, caption, style});
    return kBoxAnswerOk;
  }
  void Beep(unsigned, unsigned) override {}
  void Pause(unsigned) override {}
  std::vector<CaughtMessage> Boxes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return boxes_;
  }

 private:
  Host* previous_;
  std::mutex mutex_;
  std::vector<CaughtMessage> boxes_;
};
