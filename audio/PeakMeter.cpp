#include "audio/PeakMeter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
float PeakDb(int peak) {
  if (peak <= 0) return kMeterFloorDb;
  return std::max(kMeterFloorDb, static_cast<float>(20.0 * std::log10(peak / 32768.0)));
}

float Held(const std::atomic<float>& held, float peakDb, float fallDb) {
  return std::max(peakDb, std::max(kMeterFloorDb, held.load(std::memory_order_relaxed) - fallDb));
}

std::string ChannelText(const char* side, float db) {
  char text[32];
  long rounded = std::lround(db);
  if (db <= kMeterFloorDb)
    std::snprintf(text, sizeof text, "%s silent", side);
  else
    std::snprintf(text, sizeof text, "%s %ld dB", side, rounded);
  return text;
}
}  // namespace

void PeakMeter::Process(int16_t* samples, size_t frames, uint32_t rate) {
  int peaks[2] = {0, 0};
  for (size_t i = 0; i < frames * 2; ++i) peaks[i & 1] = std::max(peaks[i & 1], std::abs(int{samples[i]}));
  float fall = rate ? kMeterFallDbPerSecond * static_cast<float>(frames) / static_cast<float>(rate) : 0.0f;
  left_.store(Held(left_, PeakDb(peaks[0]), fall), std::memory_order_relaxed);
  right_.store(Held(right_, PeakDb(peaks[1]), fall), std::memory_order_relaxed);
}

std::string MeterText(const MeterLevels& levels) {
  return ChannelText("left", levels.leftDb) + ", " + ChannelText("right", levels.rightDb);
}

double MeterFraction(float db) {
  if (!std::isfinite(db)) return 0.0;
  return std::clamp((db - kMeterFloorDb) / -kMeterFloorDb, 0.0f, 1.0f);
}
