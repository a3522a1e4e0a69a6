#include "audio/ToneStage.h"

#include <algorithm>
#include <cmath>

#include "audio/SampleMath.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

enum class Shelf { Low, High };

// The shelves of the Audio EQ Cookbook with slope 1.
void MakeShelf(Shelf shelf, double db, double cornerHz, double rate, float& b0, float& b1, float& b2,
               float& a1, float& a2) {
  double a = std::pow(10.0, db / 40.0);
  double w0 = 2.0 * kPi * std::min(cornerHz, rate * 0.45) / rate;
  double cw = std::cos(w0);
  double beta = 2.0 * std::sqrt(a) * std::sin(w0) / 2.0 * std::sqrt(2.0);
  double nb0, nb1, nb2, na0, na1, na2;
  if (shelf == Shelf::Low) {
    nb0 = a * ((a + 1) - (a - 1) * cw + beta);
    nb1 = 2 * a * ((a - 1) - (a + 1) * cw);
    nb2 = a * ((a + 1) - (a - 1) * cw - beta);
    na0 = (a + 1) + (a - 1) * cw + beta;
    na1 = -2 * ((a - 1) + (a + 1) * cw);
    na2 = (a + 1) + (a - 1) * cw - beta;
  } else {
    nb0 = a * ((a + 1) + (a - 1) * cw + beta);
    nb1 = -2 * a * ((a - 1) + (a + 1) * cw);
    nb2 = a * ((a + 1) + (a - 1) * cw - beta);
    na0 = (a + 1) - (a - 1) * cw + beta;
    na1 = 2 * ((a - 1) - (a + 1) * cw);
    na2 = (a + 1) - (a - 1) * cw - beta;
  }
  b0 = static_cast<float>(nb0 / na0);
  b1 = static_cast<float>(nb1 / na0);
  b2 = static_cast<float>(nb2 / na0);
  a1 = static_cast<float>(na1 / na0);
  a2 = static_cast<float>(na2 / na0);
}

float Limit(float db) { return std::clamp(std::isfinite(db) ? db : 0.0f, -kToneRangeDb, kToneRangeDb); }
}  // namespace

float ToneStage::Biquad::Run(int c, float x) {
  float y = b0 * x + b1 * x1[c] + b2 * x2[c] - a1 * y1[c] - a2 * y2[c];
  x2[c] = x1[c];
  x1[c] = x;
  y2[c] = y1[c];
  y1[c] = y;
  return y;
}

void ToneStage::Process(int16_t* samples, size_t frames, uint32_t rate) {
  float bass = Limit(bassDb_.load(std::memory_order_relaxed));
  float treble = Limit(trebleDb_.load(std::memory_order_relaxed));
  if (rate == 0) return;
  if (bass != madeBassDb_ || rate != madeRate_)
    MakeShelf(Shelf::Low, bass, kBassCornerHz, rate, bass_.b0, bass_.b1, bass_.b2, bass_.a1, bass_.a2);
  if (treble != madeTrebleDb_ || rate != madeRate_)
    MakeShelf(Shelf::High, treble, kTrebleCornerHz, rate, treble_.b0, treble_.b1, treble_.b2, treble_.a1,
              treble_.a2);
  madeBassDb_ = bass;
  madeTrebleDb_ = treble;
  madeRate_ = rate;
  // Flat passes the sound as it came; the filters' memory goes on so that a
  // move away from flat starts without a step.
  bool flat = bass == 0.0f && treble == 0.0f;
  for (size_t i = 0; i < frames * 2; ++i) {
    int channel = static_cast<int>(i & 1);
    float y = treble_.Run(channel, bass_.Run(channel, samples[i]));
    if (!flat) samples[i] = SaturateSample(y);
  }
}
