#include "audio/Playback.h"

#include <algorithm>
#include <cstring>

PlaybackQueue::PlaybackQueue(uint32_t startBytes, uint32_t mostBytes)
    : startBytes_(startBytes), mostBytes_(std::max(mostBytes, startBytes)), ring_(new char[mostBytes_]) {}

uint32_t PlaybackQueue::QueuedBytes() const {
  std::lock_guard<std::mutex> lock(lock_);
  return size_;
}

void PlaybackQueue::Drop(uint32_t bytes) {
  head_ = (head_ + bytes) % mostBytes_;
  size_ -= bytes;
  dropped_ += bytes;
}

void PlaybackQueue::Push(const char* data, uint32_t bytes) {
  std::lock_guard<std::mutex> lock(lock_);
  if (bytes > mostBytes_) {
    data += bytes - mostBytes_;
    dropped_ += bytes - mostBytes_;
    bytes = mostBytes_;
  }
  // Back to the start level, not just under the limit: a queue kept brim
  // full would hold the whole lag for good.
  if (size_ + bytes > mostBytes_) Drop(std::min(size_, size_ + bytes - startBytes_));
  uint32_t tail = (head_ + size_) % mostBytes_;
  uint32_t first = std::min(bytes, mostBytes_ - tail);
  std::memcpy(&ring_[tail], data, first);
  std::memcpy(&ring_[0], data + first, bytes - first);
  size_ += bytes;
  if (size_ >= startBytes_) playing_ = true;
}

uint32_t PlaybackQueue::Pull(char* out, uint32_t most, bool outputDry) {
  std::lock_guard<std::mutex> lock(lock_);
  if (!playing_) return 0;
  if (size_ == 0) {
    if (outputDry) {
      ++underruns_;
      playing_ = false;
    }
    return 0;
  }
  uint32_t taken = std::min(most, size_);
  uint32_t first = std::min(taken, mostBytes_ - head_);
  std::memcpy(out, &ring_[head_], first);
  std::memcpy(out + first, &ring_[0], taken - first);
  head_ = (head_ + taken) % mostBytes_;
  size_ -= taken;
  return taken;
}

void PlaybackQueue::Clear() {
  std::lock_guard<std::mutex> lock(lock_);
  head_ = size_ = 0;
  playing_ = false;
}

void StageChain::Set(const std::vector<SoundStage*>& stages) {
  std::lock_guard<std::mutex> lock(lock_);
  count_ = 0;
  for (SoundStage* stage : stages)
    if (stage && count_ < kMostStages) stages_[count_++] = stage;
}

void StageChain::Run(int16_t* samples, size_t frames, uint32_t rate) {
  std::lock_guard<std::mutex> lock(lock_);
  for (size_t i = 0; i < count_; ++i) stages_[i]->Process(samples, frames, rate);
}

MonitorSetting ParseMonitor(const std::string& value) {
  if (value == "1") return MonitorSetting::On;
  if (value == "0") return MonitorSetting::Off;
  return MonitorSetting::Auto;
}

const char* MonitorText(MonitorSetting setting) {
  switch (setting) {
    case MonitorSetting::On: return "1";
    case MonitorSetting::Off: return "0";
    default: return "auto";
  }
}

MonitorChoice ChooseMonitor(MonitorSetting setting, LineListened listened, bool captureHearsOutput) {
  if (captureHearsOutput)
    return {false, "Not playing the sound: the line input records the speakers, it would play itself again."};
  if (listened == LineListened::Yes)
    return {false, "Windows plays the line input (\"Listen to this device\"): Etheron does not play it again."};
  if (setting == MonitorSetting::Off) return {false, "Etheron does not play the sound (Monitor=0)."};
  return {true, "Etheron plays the sound of the line input."};
}

bool StreamServesSliders(MonitorSetting setting, LineListened listened, bool captureHearsOutput, bool outputOpen) {
  return outputOpen && ChooseMonitor(setting, listened, captureHearsOutput).play;
}

std::optional<bool> SliderServing::TakeChange() {
  bool now = byStream_.load();
  if (now == taken_) return std::nullopt;
  taken_ = now;
  return now;
}
