#include "audio/LineInCapture.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>
#include <thread>

#include "common/Host.h"

namespace {
constexpr auto kCloseRetry = std::chrono::milliseconds(10);
}

std::string SilentLineText() {
  return "The line input has delivered nothing but silence for " + std::to_string(SilentLine::kSilentSeconds) +
         " seconds while the radio plays.\n" + kLineInPrivacyText;
}

void SilentLine::Reset(uint32_t bytesPerSec) {
  limitBytes_ = uint64_t{bytesPerSec} * kSilentSeconds;
  zeroBytes_ = 0;
  said_ = false;
}

bool SilentLine::Feed(const char* data, uint32_t bytes, bool soundExpected) {
  if (said_ || limitBytes_ == 0) return false;
  bool zeros = soundExpected;
  for (uint32_t i = 0; zeros && i < bytes; ++i) zeros = data[i] == 0;
  zeroBytes_ = zeros ? zeroBytes_ + bytes : 0;
  said_ = zeroBytes_ >= limitBytes_;
  return said_;
}

LineInCapture::LineInCapture(WaveInDevice& device, CaptureSink& sink, uint32_t blockBytes)
    : wave_(device),
      sink_(sink),
      bufferSize_(blockBytes > 0 && blockBytes <= kBufferSize ? blockBytes : kBufferSize),
      bufferCount_(std::min<int>(kMostBuffers, kBufferCount * kBufferSize / bufferSize_)),
      spareCount_(kSpareBlocks * static_cast<int>(kBufferSize / bufferSize_)) {}

// A player may unload the plug-in without a last Stop: a device left open
// would go on recording into freed memory. The failure thread may still wait
// for its box; it touches nothing of this object once the device has closed,
// and the host keeps its code loaded until it ends.
LineInCapture::~LineInCapture() {
  Shutdown();
}

int LineInCapture::BufferCount() const {
  int n = 0;
  for (auto* b : buffers_) n += b != nullptr;
  return n;
}

bool LineInCapture::Start(int samplesPerSec, int channels, int bitsPerSample) {
  WaitForFailureClose();
  if (device_) {
    stopFlag_ = 1;
    CloseUntilClosed();
  }
  StopConsumer();
  format_.formatTag = 1;
  format_.channels = static_cast<uint16_t>(channels);
  format_.samplesPerSec = static_cast<uint32_t>(samplesPerSec);
  format_.blockAlign = static_cast<uint16_t>(channels * bitsPerSample / 8);
  format_.avgBytesPerSec = format_.samplesPerSec * format_.blockAlign;
  format_.bitsPerSample = static_cast<uint16_t>(bitsPerSample);

  device_ = nullptr;
  stopFlag_ = 0;
  silent_.Reset(format_.avgBytesPerSec);
  if (format_.blockAlign == 0 || !StartConsumer()) return false;
  if (!wave_.Open(&device_, format_, &LineInCapture::Notify, this)) {
    device_ = nullptr;
    return false;
  }
  for (auto*& slot : buffers_) slot = nullptr;
  for (int i = 0; i < bufferCount_; ++i) {
    WaveBlockHeader*& slot = buffers_[i];
    void* block = wave_.AllocateBlock(sizeof(WaveBlockHeader) + bufferSize_);
    if (!block) return false;
    auto* header = new (block) WaveBlockHeader{};
    header->data = reinterpret_cast<char*>(header + 1);
    header->bufferLength = bufferSize_;
    slot = header;
    if (!wave_.Prepare(device_, header) || !wave_.AddBuffer(device_, header)) return false;
  }
  return wave_.Start(device_);
}

void LineInCapture::Notify(WaveInHandle device, unsigned message, void* instance, uintptr_t param1,
                           uintptr_t) {
  if (message != kWaveInData || !instance) return;
  auto* self = static_cast<LineInCapture*>(instance);
  // Announce first, then read the flag: a closer that raised the flag either
  // is seen here or sees this handler and waits for it.
  self->handlersInside_.fetch_add(1);
  if (self->stopFlag_.load() == 0) {
    bool queued = self->OnBufferFilled(device, reinterpret_cast<WaveBlockHeader*>(param1));
    int expected = 0;
    // A buffer the shut-down took back meanwhile is no failure.
    if (!queued && self->stopFlag_.compare_exchange_strong(expected, 1)) self->EndAfterFailure();
  }
  self->handlersInside_.fetch_sub(1);
}

bool LineInCapture::OnBufferFilled(WaveInHandle device, WaveBlockHeader* header) {
  if (!header) return false;
  int block = -1;
  {
    std::lock_guard<std::mutex> lock(queue_);
    if (freeCount_ > 0) {
      block = free_[freeHead_];
      freeHead_ = (freeHead_ + 1) % spareCount_;
      --freeCount_;
    }
  }
  if (block < 0) {
    ++dropped_;
  } else {
    std::memcpy(&spare_[static_cast<size_t>(block) * bufferSize_], header->data, bufferSize_);
    std::lock_guard<std::mutex> lock(queue_);
    full_[(fullHead_ + fullCount_) % spareCount_] = block;
    ++fullCount_;
    blockReady_.notify_one();
  }
  return wave_.AddBuffer(device, header);
}

bool LineInCapture::StartConsumer() {
  try {
    if (!spare_) {
      spare_.reset(new char[static_cast<size_t>(spareCount_) * bufferSize_]);
      free_.reset(new int[spareCount_]);
      full_.reset(new int[spareCount_]);
    }
    freeHead_ = fullHead_ = fullCount_ = 0;
    freeCount_ = spareCount_;
    for (int i = 0; i < spareCount_; ++i) free_[i] = i;
    consumerStop_ = false;
    dropped_ = 0;
    consumer_ = std::thread([this] { Consume(); });
  } catch (...) {
    return false;
  }
  return true;
}

void LineInCapture::StopConsumer() {
  if (!consumer_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(queue_);
    consumerStop_ = true;
    blockReady_.notify_one();
  }
  consumer_.join();
}

void LineInCapture::Consume() {
  std::unique_lock<std::mutex> lock(queue_);
  for (;;) {
    blockReady_.wait(lock, [this] { return consumerStop_ || fullCount_ > 0; });
    // Blocks still waiting at a shut-down are dropped: the sink's stream
    // is over.
    if (consumerStop_) return;
    int block = full_[fullHead_];
    fullHead_ = (fullHead_ + 1) % spareCount_;
    --fullCount_;
    lock.unlock();
    const char* data = &spare_[static_cast<size_t>(block) * bufferSize_];
    sink_.OnBlock(data, bufferSize_);
    if (silent_.Feed(data, bufferSize_, soundExpected_.load())) SaySilentLine();
    lock.lock();
    free_[(freeHead_ + freeCount_) % spareCount_] = block;
    ++freeCount_;
  }
}

void LineInCapture::WaitForHandlers() const {
  while (handlersInside_.load() != 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool LineInCapture::CloseOnce() {
  if (!device_) {
    stopFlag_ = 0;
    return true;
  }
  wave_.Stop(device_);
  wave_.Reset(device_);
  // Headers are unprepared while the handle is still valid: after the close
  // it names no device any more. A close that fails leaves them in their
  // slots, to be unprepared again by the next attempt.
  for (auto* header : buffers_) {
    if (header) wave_.Unprepare(device_, header);
  }
  if (!wave_.Close(device_)) return false;
  device_ = nullptr;
  for (auto*& header : buffers_) {
    if (!header) continue;
    wave_.FreeBlock(header);
    header = nullptr;
  }
  stopFlag_ = 0;
  return true;
}

bool LineInCapture::CloseDevice() {
  std::lock_guard<std::mutex> lock(closing_);
  if (device_) {
    // Buffers coming back from here on are dropped.
    stopFlag_ = 1;
    WaitForHandlers();
  }
  return CloseOnce();
}

void LineInCapture::CloseUntilClosed() {
  while (!CloseDevice()) std::this_thread::sleep_for(kCloseRetry);
}

void LineInCapture::Shutdown() {
  stopFlag_ = 1;
  CloseUntilClosed();
  WaitForFailureClose();
  StopConsumer();
}

void LineInCapture::EndAfterFailure() {
  // The device's own thread may neither close the device nor wait for a box.
  // Without a thread the stop flag stays raised: blocks are dropped until
  // the next Start or Shutdown closes the device.
  failureClosing_ = true;
  bool started = CurrentHost().RunDetached([this] {
    CloseUntilClosed();
    // The sound captured before the failure reaches the sink before the
    // news that it ended: a recording keeps it.
    WaitForBlocksHanded();
    bool told = sink_.OnTrouble(CaptureTrouble::Stopped);
    failureClosing_ = false;  // the last touch of this object
    if (!told) CurrentHost().ShowMessage("StreamData", "Error", kBoxOk | kBoxIconStop);
  });
  if (!started) failureClosing_ = false;
}

void LineInCapture::WaitForBlocksHanded() {
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(queue_);
      if (consumerStop_ || freeCount_ == spareCount_) return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// On the consumer thread, which must go on handing blocks: a box of the
// capture's own waits on a thread of its own.
void LineInCapture::SaySilentLine() {
  if (sink_.OnTrouble(CaptureTrouble::Silent)) return;
  CurrentHost().RunDetached([] { CurrentHost().ShowMessage(SilentLineText(), "Etheron", kBoxOk | kBoxIconWarning); });
}

void LineInCapture::WaitForFailureClose() const {
  while (failureClosing_.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

SharedLineIn::SharedLineIn(WaveInDevice& device, uint32_t blockBytes) : capture_(device, *this, blockBytes) {}

SharedLineIn::~SharedLineIn() {
  capture_.Shutdown();
}

bool SharedLineIn::Joined(const CaptureSink& sink) const {
  std::lock_guard<std::mutex> lock(sinksLock_);
  return std::find(sinks_, sinks_ + count_, &sink) != sinks_ + count_;
}

void SharedLineIn::Restart() {
  droppedBefore_ += capture_.DroppedBlocks();
  capture_.Shutdown();
}

bool SharedLineIn::Join(CaptureSink& sink) {
  std::lock_guard<std::recursive_mutex> joining(joining_);
  if (Joined(sink)) return true;
  bool opening;
  {
    std::lock_guard<std::mutex> lock(sinksLock_);
    if (count_ == kMostSinks) return false;
    opening = count_ == 0 || !capture_.IsOpen();
  }
  // A capture that stopped after a failure is opened again for the newcomer;
  // the sinks already joined get its blocks too.
  if (opening) Restart();
  {
    // Joined before the device starts: its first blocks are the newcomer's too.
    std::lock_guard<std::mutex> lock(sinksLock_);
    sinks_[count_++] = &sink;
  }
  if (opening && !capture_.Start(kSamplesPerSec, kChannels, kBitsPerSample)) {
    Restart();
    std::lock_guard<std::mutex> lock(sinksLock_);
    count_ = static_cast<int>(std::remove(sinks_, sinks_ + count_, &sink) - sinks_);
    return false;
  }
  return true;
}

void SharedLineIn::Leave(CaptureSink& sink) {
  // A last sink leaving closes the device: never while a join opens it.
  std::lock_guard<std::recursive_mutex> joining(joining_);
  bool last;
  {
    std::lock_guard<std::mutex> lock(sinksLock_);
    auto* end = std::remove(sinks_, sinks_ + count_, &sink);
    if (end == sinks_ + count_) return;
    count_ = static_cast<int>(end - sinks_);
    last = count_ == 0;
  }
  if (last) Restart();
}

void SharedLineIn::OnBlock(const char* data, uint32_t bytes) {
  std::lock_guard<std::mutex> lock(sinksLock_);
  for (int i = 0; i < count_; ++i) sinks_[i]->OnBlock(data, bytes);
}

bool SharedLineIn::OnTrouble(CaptureTrouble trouble) {
  std::lock_guard<std::mutex> lock(sinksLock_);
  bool told = false;
  for (int i = 0; i < count_; ++i) told = sinks_[i]->OnTrouble(trouble) || told;
  return told;
}
