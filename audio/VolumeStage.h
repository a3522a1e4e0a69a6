#pragma once
// The stream's volume and mute. A change ramps over kVolumeRampMs so that a
// slider's move, the sleep timer's fade and the alarm's fade-in never click.

#include <atomic>

#include "audio/SoundStage.h"

constexpr float kVolumeRampMs = 20.0f;

class VolumeStage : public SoundStage {
 public:
  // 1 is the sound as it came; more may saturate, never wrap.
  void SetGain(float gain) { gain_.store(gain > 0.0f ? gain : 0.0f); }
  void SetMuted(bool muted) { muted_.store(muted); }
  bool Muted() const { return muted_.load(); }
  void Process(int16_t* samples, size_t frames, uint32_t rate) override;

 private:
  std::atomic<float> gain_{1.0f};
  std::atomic<bool> muted_{false};
  // The gain reached so far, the processing thread's own; the first block
  // starts at the gain set, so that a quiet start is quiet from its first sample.
  float current_ = -1.0f;
};

// The slider's position as a gain: silent at the minimum, the sound as it
// came at the maximum, 50 dB of taper between.
float VolumeGain(int position, int minimum, int maximum);
