#include "plugin/PlayerStream.h"

#include <algorithm>
#include <utility>

#include "common/Host.h"


PlayerStream::PlayerStream(PlayerEntries& entries) : entries_(entries) {}

void PlayerStream::Begin(uint64_t capacityBytes, int sampleRate, int channels, int bitsPerSample,
                         std::unique_ptr<ScratchFile> file) {
  std::lock_guard<std::mutex> lock(mutex_);
  rate_ = sampleRate;
  channels_ = channels;
  bits_ = bitsPerSample;
  align_ = channels * bitsPerSample / 8;
  if (align_ <= 0) align_ = 1;
  paused_ = false;
  diskFailureSaid_ = false;
  const auto bytesPerSecond = static_cast<uint32_t>(rate_ * align_);
  if (file)
    ring_.Reset(capacityBytes, bytesPerSecond, LineInCapture::kBufferSize, std::move(file));
  else
    ring_.Reset(capacityBytes, bytesPerSecond, LineInCapture::kBufferSize);
}

void PlayerStream::End() {
  std::lock_guard<std::mutex> lock(mutex_);
  ring_.Clear();
}

void PlayerStream::OnBlock(const char* data, uint32_t bytes) {
  if (bytes > LineInCapture::kBufferSize) bytes = LineInCapture::kBufferSize;
  bool sayDiskFailure = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (ring_.Keeps()) ring_.Append(data, bytes);
    sayDiskFailure = ring_.DiskFailed() && !std::exchange(diskFailureSaid_, true);
    // Nothing kept: the block is played as it comes, or not at all.
    if (ring_.Keeps() || paused_)
      bytes = 0;
    else
      std::copy(data, data + bytes, work_);
  }
  if (sayDiskFailure) {
    CurrentHost().RunDetached(
        [] { CurrentHost().ShowMessage(kTimeshiftDiskText, "Etheron", kBoxOk | kBoxIconWarning); });
  }
  if (bytes > 0) {
    PlayBlock(bytes);
    return;
  }
  Feed();
}

void PlayerStream::Feed() {
  // The output takes no more than it has room for, and a block may come
  // back from the DSP twice as long.
  while (entries_.OutputCanWrite() >= static_cast<int>(kBlockRoom)) {
    uint32_t bytes = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (paused_ || !ring_.Keeps() || ring_.Behind() < LineInCapture::kBufferSize) return;
      bytes = static_cast<uint32_t>(ring_.Read(work_, LineInCapture::kBufferSize));
    }
    PlayBlock(bytes);
  }
}

// Outside the lock: the player's entries may wait for its window, whose
// thread asks for the output time and pauses through this stream.
void PlayerStream::PlayBlock(uint32_t bytes) {
  int t = entries_.OutputGetWrittenTime();
  entries_.SAAddPCMData(work_, channels_, bits_, t);
  entries_.VSAAddPCMData(work_, channels_, bits_, t);
  const int frames = static_cast<int>(bytes) / align_;
  int n = entries_.DspDoSamples(reinterpret_cast<short*>(work_), frames, bits_, channels_, rate_);
  // A count beyond the block's room (or below zero) cannot be real data.
  const int room = static_cast<int>(kBlockRoom) / align_;
  if (n < 0) n = 0;
  if (n > room) n = room;
  const int total = n * align_;
  const int chunk = (kMaxOutputWrite / align_) * align_;
  for (int offset = 0; offset < total; offset += chunk) {
    int length = total - offset < chunk ? total - offset : chunk;
    entries_.OutputWrite(work_ + offset, length);
  }
}

void PlayerStream::Pause(bool paused) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    paused_ = paused;
  }
  entries_.OutputPause(paused ? 1 : 0);
}

int PlayerStream::LengthMs() {
  std::lock_guard<std::mutex> lock(mutex_);
  return ring_.Keeps() ? ring_.LengthMs() : kStreamLengthMs;
}

int PlayerStream::OutputTimeMs() {
  bool keeps = false;
  int position = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    keeps = ring_.Keeps();
    position = ring_.PositionMs();
  }
  if (!keeps) return entries_.OutputGetOutputTime();
  int held = entries_.OutputGetWrittenTime() - entries_.OutputGetOutputTime();
  int heard = position - (held > 0 ? held : 0);
  return heard > 0 ? heard : 0;
}

void PlayerStream::SeekMs(int ms) {
  int position = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!ring_.Keeps()) return;
    ring_.SeekMs(ms);
    position = ring_.PositionMs();
  }
  entries_.OutputFlush(position);
}
