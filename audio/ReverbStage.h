#pragma once
// The software reverb: a Schroeder–Moorer network after Freeverb (eight
// damped combs and four all-passes a channel, the right side spread), for
// sound cards without EAX. Its delay lines are made once, for rates up to
// kReverbMaxRate; settings reach the processing thread through atomics.

#include <atomic>
#include <memory>

#include "audio/SoundStage.h"

constexpr uint32_t kReverbMaxRate = 96000;

// An environment's sound: the room's size and damping (0 .. 1) and how much
// of the reverberation is heard (0 .. 1).
struct ReverbPreset {
  float roomSize;
  float damping;
  float wet;
};

class ReverbStage : public SoundStage {
 public:
  ReverbStage();
  ~ReverbStage() override;
  ReverbStage(const ReverbStage&) = delete;
  ReverbStage& operator=(const ReverbStage&) = delete;

  // level 0 .. 100 scales the preset's wet part; 0 is off: the sound passes
  // unchanged.
  void Set(const ReverbPreset& preset, int level);
  void Process(int16_t* samples, size_t frames, uint32_t rate) override;

 private:
  struct Network;
  std::unique_ptr<Network> network_;
  std::atomic<float> feedback_{0.84f};
  std::atomic<float> damp_{0.2f};
  std::atomic<float> wet_{0.0f};
};
