#include "audio/ReverbStage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "audio/SampleMath.h"

namespace {
// Freeverb's tuning at 44.1 kHz.
constexpr std::array<int, 8> kCombTuning = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<int, 4> kAllPassTuning = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;
constexpr float kFixedGain = 0.015f;
constexpr float kScaleWet = 3.0f;
constexpr float kScaleDamp = 0.4f;
constexpr float kScaleRoom = 0.28f;
constexpr float kOffsetRoom = 0.7f;
constexpr float kAllPassFeedback = 0.5f;
constexpr uint32_t kTuningRate = 44100;

size_t Scaled(int samples, uint32_t rate) {
  return std::max<size_t>(1, static_cast<size_t>(samples) * rate / kTuningRate);
}

// A delay line made for the largest rate; `length` of it is in use.
struct Line {
  std::vector<float> buffer;
  size_t length = 1;
  size_t at = 0;
  float store = 0;  // the comb's low-pass memory
  void Make(size_t most) { buffer.assign(most, 0.0f); }
  void Use(size_t n) {
    length = std::min(n, buffer.size());
    at = 0;
    store = 0;
    std::fill(buffer.begin(), buffer.end(), 0.0f);
  }
  float Comb(float input, float feedback, float damp) {
    float out = buffer[at];
    store = out * (1 - damp) + store * damp;
    buffer[at] = input + store * feedback;
    if (++at >= length) at = 0;
    return out;
  }
  float AllPass(float input) {
    float delayed = buffer[at];
    float out = delayed - input;
    buffer[at] = input + delayed * kAllPassFeedback;
    if (++at >= length) at = 0;
    return out;
  }
};
}  // namespace

struct ReverbStage::Network {
  std::array<std::array<Line, kCombTuning.size()>, 2> combs;
  std::array<std::array<Line, kAllPassTuning.size()>, 2> allPasses;
  uint32_t rate = 0;

  Network() {
    for (int c = 0; c < 2; ++c) {
      for (size_t i = 0; i < kCombTuning.size(); ++i)
        combs[c][i].Make(Scaled(kCombTuning[i] + kStereoSpread, kReverbMaxRate));
      for (size_t i = 0; i < kAllPassTuning.size(); ++i)
        allPasses[c][i].Make(Scaled(kAllPassTuning[i] + kStereoSpread, kReverbMaxRate));
    }
  }
  void Tune(uint32_t newRate) {
    rate = newRate;
    uint32_t r = std::min(newRate, kReverbMaxRate);
    for (int c = 0; c < 2; ++c) {
      int spread = c ? kStereoSpread : 0;
      for (size_t i = 0; i < kCombTuning.size(); ++i) combs[c][i].Use(Scaled(kCombTuning[i] + spread, r));
      for (size_t i = 0; i < kAllPassTuning.size(); ++i)
        allPasses[c][i].Use(Scaled(kAllPassTuning[i] + spread, r));
    }
  }
};

ReverbStage::ReverbStage() : network_(std::make_unique<Network>()) {}
ReverbStage::~ReverbStage() = default;

void ReverbStage::Set(const ReverbPreset& preset, int level) {
  auto unit = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
  feedback_.store(unit(preset.roomSize) * kScaleRoom + kOffsetRoom);
  damp_.store(unit(preset.damping) * kScaleDamp);
  wet_.store(unit(preset.wet) * static_cast<float>(std::clamp(level, 0, 100)) / 100.0f * kScaleWet);
}

void ReverbStage::Process(int16_t* samples, size_t frames, uint32_t rate) {
  float wet = wet_.load(std::memory_order_relaxed);
  Network& n = *network_;
  if (wet <= 0.0f || rate == 0) {
    // Off: nothing of an earlier tail comes back when it is turned on again.
    if (n.rate != 0) n.Tune(0);
    return;
  }
  if (n.rate != rate) n.Tune(rate);
  float feedback = feedback_.load(std::memory_order_relaxed);
  float damp = damp_.load(std::memory_order_relaxed);
  for (size_t f = 0; f < frames; ++f) {
    float left = samples[2 * f];
    float right = samples[2 * f + 1];
    float input = (left + right) * kFixedGain;
    float out[2] = {0, 0};
    for (int c = 0; c < 2; ++c) {
      for (Line& comb : n.combs[c]) out[c] += comb.Comb(input, feedback, damp);
      for (Line& pass : n.allPasses[c]) out[c] = pass.AllPass(out[c]);
    }
    samples[2 * f] = SaturateSample(left + out[0] * wet);
    samples[2 * f + 1] = SaturateSample(right + out[1] * wet);
  }
}
