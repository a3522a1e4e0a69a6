#pragma once
// A recording of one of the bench's wave-in devices by name ("Monitor of
// EtheronSpeakers": what the speakers play; "Monitor of EtheronNull": the
// line itself), through the capture core in 10 ms blocks, each block's
// arrival noted on the high-resolution counter.
#include <windows.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include "Listening.h"
#include "audio/LineInCapture.h"
#include "audio/win/WaveIn_win.h"

// No device of that name is kNoWaveIn, never the default one: on the bench
// that is the line, and a recording of it would pass for the speakers'.
constexpr unsigned kNoWaveIn = 0xFFFF;
inline unsigned WaveInNamed(const char* name) {
  for (UINT i = 0, n = waveInGetNumDevs(); i < n; ++i) {
    WAVEINCAPSA caps = {};
    if (waveInGetDevCapsA(i, &caps, sizeof caps) == MMSYSERR_NOERROR && std::strcmp(caps.szPname, name) == 0)
      return i;
  }
  return kNoWaveIn;
}

inline double NowMs() {
  LARGE_INTEGER now, rate;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&rate);
  return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(rate.QuadPart);
}

class DeviceRecording : private CaptureSink {
 public:
  explicit DeviceRecording(const char* device)
      : name_(device), id_(WaveInNamed(device)), wave_(id_), capture_(wave_, *this, LineInCapture::kPlayedBlockSize) {}
  ~DeviceRecording() override { capture_.Shutdown(); }
  bool Start() {
    if (id_ == kNoWaveIn) {
      ADD_FAILURE() << "no recording device named \"" << name_ << "\"";
      return false;
    }
    return capture_.Start(44100, 2, 16);
  }
  size_t Frames() const {
    std::lock_guard<std::mutex> lock(lock_);
    return pcm_.size() / kFrameBytes;
  }
  // Frames [first, end); waits (bounded) for them: a recording that stops
  // short fails.
  sound::Channels Recorded(size_t first, size_t end) {
    if (!WaitFor([&] { return Frames() >= end; })) ADD_FAILURE() << "the recording stopped";
    std::lock_guard<std::mutex> lock(lock_);
    size_t frames = pcm_.size() / kFrameBytes;
    first = std::min(first, frames);
    return sound::Split(reinterpret_cast<const int16_t*>(pcm_.data()), frames, first, std::min(end, frames) - first);
  }
  // The next ms of it, from now on.
  sound::Channels Listen(DWORD ms) {
    size_t first = Frames();
    return Recorded(first, first + ms * kFramesPerSecond / 1000);
  }
  bool WaitToHear(const Programme& p, DWORD limitMs = kWaitMs) {
    for (DWORD start = GetTickCount(); GetTickCount() - start < limitMs;)
      if (Holds(Listen(200), p)) return true;
    return false;
  }
  // When frame `at` arrived, on NowMs's clock: the arrival of its block
  // less the frames after it in the block.
  double ArrivalMs(size_t at) const {
    std::lock_guard<std::mutex> lock(lock_);
    for (const auto& b : blocks_)
      if (b.endFrame > at) return b.ms - 1000.0 * static_cast<double>(b.endFrame - at) / kFramesPerSecond;
    return -1;
  }

 private:
  void OnBlock(const char* data, uint32_t bytes) override {
    double ms = NowMs();
    std::lock_guard<std::mutex> lock(lock_);
    pcm_.insert(pcm_.end(), data, data + bytes);
    blocks_.push_back({pcm_.size() / kFrameBytes, ms});
  }
  struct Block {
    size_t endFrame;
    double ms;
  };
  const char* name_;
  const unsigned id_;
  mutable std::mutex lock_;
  std::vector<char> pcm_;
  std::vector<Block> blocks_;
  WinWaveIn wave_;
  LineInCapture capture_;
};

inline double Peak(const sound::Channels& c) {
  double peak = 0;
  for (const auto* side : {&c.left, &c.right})
    for (double v : *side) peak = std::max(peak, std::abs(v));
  return peak;
}
