#include "audio/LivePause.h"

#include <algorithm>
#include <new>
#include <utility>

#include "audio/ScratchWriter.h"
#include "common/CodePage.h"
#include "common/Text.h"

void LivePause::Begin(int minutes, int sampleRate, int channels, std::unique_ptr<ScratchFile> file) {
  std::lock_guard<std::mutex> lock(mutex_);
  frameBytes_ = static_cast<size_t>(channels > 0 ? channels : 1) * sizeof(int16_t);
  bytesPerSecond_ = static_cast<uint32_t>(sampleRate > 0 ? sampleRate : 1) * static_cast<uint32_t>(frameBytes_);
  const uint64_t capacity = uint64_t{60} * static_cast<uint64_t>(minutes > 0 ? minutes : 1) * bytesPerSecond_;
  const uint32_t block = static_cast<uint32_t>(frameBytes_);
  if (!file) {
    file = OpenScratchFile();
    if (file) file = std::make_unique<ScratchWriter>(std::move(file), kMostQueuedBytes);
  }
  ring_.Reset(capacity, bytesPerSecond_, block, std::move(file));
  running_ = true;
  paused_ = failureTaken_ = false;
}

void LivePause::End() {
  std::lock_guard<std::mutex> lock(mutex_);
  ring_.Clear();
  running_ = paused_ = false;
}

bool LivePause::Running() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return running_;
}

void LivePause::Write(const int16_t* samples, size_t frames) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!running_) return;
  ring_.Append(reinterpret_cast<const char*>(samples), frames * frameBytes_);
  if (!ring_.Keeps()) paused_ = false;
}

size_t LivePause::Read(int16_t* out, size_t frames) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!running_ || paused_) return 0;
  // Whole frames only: the writer appends whole frames, so the rest follows.
  const size_t whole = static_cast<size_t>(ring_.Behind()) / frameBytes_;
  const size_t n = frames < whole ? frames : whole;
  size_t got = ring_.Read(reinterpret_cast<char*>(out), n * frameBytes_);
  if (got % frameBytes_) {
    // The disk failed mid-read, and the reader is live now: the partial frame is dropped.
    got -= got % frameBytes_;
  }
  return got / frameBytes_;
}

bool LivePause::Pause() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!running_ || !ring_.Keeps()) return false;
  paused_ = true;
  return true;
}

void LivePause::Play() {
  std::lock_guard<std::mutex> lock(mutex_);
  paused_ = false;
}

bool LivePause::Toggle() {
  if (Paused()) {
    Play();
    return true;
  }
  return Pause();
}

bool LivePause::Back(int64_t ms) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!running_ || !ring_.Keeps()) return false;
  ring_.SeekMs(static_cast<int64_t>(ring_.PositionMs()) - ms);
  return true;
}

void LivePause::Live() {
  std::lock_guard<std::mutex> lock(mutex_);
  ring_.SeekMs(int64_t{ring_.LengthMs()} + 1000);
  paused_ = false;
}

bool LivePause::Paused() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return paused_;
}

int64_t LivePause::BehindMs() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int64_t>(ring_.Behind() * 1000 / bytesPerSecond_);
}

bool LivePause::TakeDiskFailure() {
  std::lock_guard<std::mutex> lock(mutex_);
  return ring_.DiskFailed() && !std::exchange(failureTaken_, true);
}

std::string BehindLiveText(int64_t ms) {
  int replaced = 0;
  std::string minus = CurrentCodePage().FromUtf8("\xE2\x88\x92", replaced);
  if (replaced != 0 || minus.empty()) minus = "-";
  const int64_t seconds = ms > 0 ? ms / 1000 : 0;
  const int64_t hours = seconds / 3600, minutes = seconds / 60 % 60, rest = seconds % 60;
  std::string text = minus;
  if (hours > 0) text += std::to_string(hours) + ":" + ZeroPad(std::to_string(minutes), 2);
  else text += std::to_string(minutes);
  return text + ":" + ZeroPad(std::to_string(rest), 2);
}

void LivePauseStage::Process(int16_t* samples, size_t frames, uint32_t rate) {
  if (!pause_.Running()) {
    // One try: a ring that cannot be made leaves the sound live.
    if (std::exchange(tried_, true)) return;
    try {
      pause_.Begin(LivePause::kDefaultMinutes, static_cast<int>(rate), 2);
    } catch (const std::bad_alloc&) {
      return;
    }
  }
  pause_.Write(samples, frames);
  size_t got = pause_.Read(samples, frames);
  std::fill(samples + got * 2, samples + frames * 2, int16_t{0});
}
