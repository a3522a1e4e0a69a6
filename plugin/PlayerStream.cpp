#include "plugin/PlayerStream.h"


PlayerStream::PlayerStream(PlayerEntries& entries) : entries_(entries) {}

void PlayerStream::Begin(uint64_t capacityBytes, int sampleRate, int channels, int bitsPerSample) {
  std::lock_guard<std::mutex> lock(mutex_);
  rate_ = sampleRate;
  channels_ = channels;
  bits_ = bitsPerSample;
  align_ = channels * bitsPerSample / 8;
  if (align_ <= 0) align_ = 1;
  paused_ = false;
  ring_.Reset(capacityBytes, static_cast<uint32_t>(rate_ * align_), LineInCapture::kBufferSize);
}

void PlayerStream::End() {
  std::lock_guard<std::mutex> lock(mutex_);
  ring_.Clear();
}

void PlayerStream::OnBlock(const char* data, uint32_t bytes) {
  if (bytes > LineInCapture::kBufferSize) bytes = LineInCapture::kBufferSize;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (ring_.Capacity() == 0) {
      // Nothing can be kept: the block is played as it comes, or not at all.
      if (paused_) return;
      std::copy(data, data + bytes, work_);
    } else {
      ring_.Append(data, bytes);
      bytes = 0;
    }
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
      if (paused_ || ring_.Behind() < LineInCapture::kBufferSize) return;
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
  return ring_.Capacity() == 0 ? kStreamLengthMs : ring_.LengthMs();
}

int PlayerStream::OutputTimeMs() {
  uint64_t capacity = 0;
  int position = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    capacity = ring_.Capacity();
    position = ring_.PositionMs();
  }
  if (capacity == 0) return entries_.OutputGetOutputTime();
  int held = entries_.OutputGetWrittenTime() - entries_.OutputGetOutputTime();
  int heard = position - (held > 0 ? held : 0);
  return heard > 0 ? heard : 0;
}

void PlayerStream::SeekMs(int ms) {
  int position = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (ring_.Capacity() == 0) return;
    ring_.SeekMs(ms);
    position = ring_.PositionMs();
  }
  entries_.OutputFlush(position);
}
