#pragma once
// The level meter: the left and right peaks of what passes, in dBFS, held
// and falling back at kMeterFallDbPerSecond. The processing thread stores
// them; the interface thread reads them at its status tick.

#include <atomic>
#include <string>

#include "audio/SoundStage.h"

constexpr float kMeterFloorDb = -60.0f;
constexpr float kMeterFallDbPerSecond = 20.0f;

struct MeterLevels {
  float leftDb = kMeterFloorDb;
  float rightDb = kMeterFloorDb;
};

class PeakMeter : public SoundStage {
 public:
  void Process(int16_t* samples, size_t frames, uint32_t rate) override;
  MeterLevels Levels() const { return {left_.load(), right_.load()}; }

 private:
  std::atomic<float> left_{kMeterFloorDb};
  std::atomic<float> right_{kMeterFloorDb};
};

// What automation and a screen reader are told: "left -12 dB, right -14 dB",
// "silent" at the floor. The code pages the program's text lives in have no
// U+2212, so the minus is ASCII.
std::string MeterText(const MeterLevels& levels);
// How much of the meter's length a level fills, 0 at the floor to 1 at 0 dBFS.
double MeterFraction(float db);
