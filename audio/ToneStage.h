#pragma once
// Bass and treble on the stream: RBJ shelving biquads, ±12 dB, flat at 0.
// The gains are set from the interface thread and taken up at the next
// block, where the coefficients are worked out again (no allocation).

#include <atomic>

#include "audio/SoundStage.h"

constexpr float kToneRangeDb = 12.0f;
// Corners placed so that a full boost lifts 100 Hz (bass) or 5 kHz (treble)
// close to the whole range rather than the half a shelf gives at its corner.
constexpr float kBassCornerHz = 250.0f;
constexpr float kTrebleCornerHz = 2500.0f;

class ToneStage : public SoundStage {
 public:
  void SetBassDb(float db) { bassDb_.store(db); }
  void SetTrebleDb(float db) { trebleDb_.store(db); }
  void Process(int16_t* samples, size_t frames, uint32_t rate) override;

 private:
  struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1[2] = {}, x2[2] = {}, y1[2] = {}, y2[2] = {};
    float Run(int channel, float x);
  };
  std::atomic<float> bassDb_{0.0f};
  std::atomic<float> trebleDb_{0.0f};
  // What the coefficients were made for; the processing thread's own.
  float madeBassDb_ = 0.0f, madeTrebleDb_ = 0.0f;
  uint32_t madeRate_ = 0;
  Biquad bass_, treble_;
};
