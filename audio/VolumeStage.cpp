#include "audio/VolumeStage.h"

#include <algorithm>
#include <cmath>

#include "audio/SampleMath.h"

namespace {
constexpr float kTaperDb = 50.0f;
}

float VolumeGain(int position, int minimum, int maximum) {
  if (maximum <= minimum) return 1.0f;
  double t = (std::clamp(position, minimum, maximum) - minimum) / double(maximum - minimum);
  if (t <= 0) return 0.0f;
  return static_cast<float>(std::pow(10.0, (t - 1.0) * kTaperDb / 20.0));
}

void VolumeStage::Process(int16_t* samples, size_t frames, uint32_t rate) {
  float target = muted_.load(std::memory_order_relaxed) ? 0.0f : gain_.load(std::memory_order_relaxed);
  if (current_ < 0.0f) current_ = target;
  if (current_ == target && target == 1.0f) return;
  // A whole swing of 0 to 1 takes the ramp's time; smaller ones less.
  float step = rate ? 1000.0f / (kVolumeRampMs * static_cast<float>(rate)) : 1.0f;
  for (size_t f = 0; f < frames; ++f) {
    if (current_ < target)
      current_ = std::min(target, current_ + step);
    else if (current_ > target)
      current_ = std::max(target, current_ - step);
    samples[2 * f] = SaturateSample(samples[2 * f] * current_);
    samples[2 * f + 1] = SaturateSample(samples[2 * f + 1] * current_);
  }
}
