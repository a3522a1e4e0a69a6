#include "sim/SimBroadcast.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Peak of a channel's tones together; the hiss's peak with no station
// (about -19 dBFS RMS): loud enough to hear, well below the programme.
constexpr float kProgrammePeak = 0.5f;
constexpr float kHissPeak = 0.2f;
// Clean within the stereo window of the tuner model (25 kHz), full hiss at
// the edge of its lock range (150 kHz), where the programme is down to 40%.
constexpr int32_t kCleanHz = 25000;
constexpr int32_t kLockRangeHz = 150000;
constexpr float kProgrammeAtEdge = 0.4f;

int16_t Sample(float value) {
  return static_cast<int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
}

}  // namespace

SimBroadcast::SimBroadcast() : sine_(kSimAudioRate) {
  for (int i = 0; i < kSimAudioRate; ++i)
    sine_[i] = static_cast<float>(std::sin(2 * 3.14159265358979323846 * i / kSimAudioRate));
}

SimBroadcast::Levels SimBroadcast::LevelsOf(const SimAir& air) {
  Levels levels;
  if (air.muted) return levels;
  if (!air.station) {
    levels.hiss = kHissPeak;
    return levels;
  }
  int32_t off = std::abs(air.offsetHz);
  float weak = std::clamp(static_cast<float>(off - kCleanHz) / (kLockRangeHz - kCleanHz), 0.0f, 1.0f);
  levels.programme = 1.0f - (1.0f - kProgrammeAtEdge) * weak;
  levels.hiss = kHissPeak * weak;
  return levels;
}

// The tones of one channel at frame t with the time signal's sample (null:
// none), their sum peaking at 1. With whole hertz and a table of one second
// the phase is exact at any t.
float SimBroadcast::Tones(const int32_t* toneHz, uint64_t t, const float* timeSignal) const {
  float sum = timeSignal ? *timeSignal : 0.0f;
  int count = timeSignal ? 1 : 0;
  for (int i = 0; i < SIM_PROGRAMME_TONES && toneHz[i] > 0; ++i, ++count)
    sum += sine_[(static_cast<uint64_t>(toneHz[i]) * t) % kSimAudioRate];
  return count ? sum / count : 0.0f;
}

// Uniform in [-1, 1] (xorshift32).
float SimBroadcast::Noise() {
  noise_ ^= noise_ << 13;
  noise_ ^= noise_ >> 17;
  noise_ ^= noise_ << 5;
  return static_cast<float>(static_cast<int32_t>(noise_)) / 2147483648.0f;
}

void SimBroadcast::Render(const SimAir& air, int16_t* out, int frames) {
  Levels from = last_, to = LevelsOf(air);
  last_ = to;
  bool silent = from.programme == 0 && from.hiss == 0 && to.programme == 0 && to.hiss == 0;
  for (int i = 0; i < frames; ++i, ++clock_) {
    if (silent) {
      out[2 * i] = out[2 * i + 1] = 0;
      continue;
    }
    float k = frames > 1 ? static_cast<float>(i) / (frames - 1) : 1.0f;
    float programme = kProgrammePeak * (from.programme + (to.programme - from.programme) * k);
    float hiss = from.hiss + (to.hiss - from.hiss) * k;
    float left = 0, right = 0;
    float signal = 0;
    if (air.programme.timeSignal) {
      int64_t second = (air.clockUs + int64_t{i} * 1000000 / kSimAudioRate) / 1000000;
      signalPhase_ = static_cast<uint32_t>((signalPhase_ + SimTimeSignalHz(second)) % kSimAudioRate);
      signal = sine_[signalPhase_];
    }
    if (programme > 0) {
      const float* withSignal = air.programme.timeSignal ? &signal : nullptr;
      left = Tones(air.programme.toneHz[0], clock_, withSignal);
      right = Tones(air.programme.toneHz[1], clock_, withSignal);
    }
    // Without stereo one sample goes to both channels: computed twice, the
    // x87 unit of a 32-bit build could round the two differently.
    float noiseLeft = hiss > 0 ? Noise() : 0.0f;
    if (!air.stereo) left = (left + right) / 2;
    int16_t l = Sample(programme * left + hiss * noiseLeft);
    out[2 * i] = l;
    out[2 * i + 1] = air.stereo ? Sample(programme * right + hiss * (hiss > 0 ? Noise() : 0.0f)) : l;
  }
}
