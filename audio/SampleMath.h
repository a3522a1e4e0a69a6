#pragma once
// What the sound stages share: a sample back to 16 bits without wrapping.

#include <cmath>
#include <cstdint>

inline int16_t SaturateSample(float value) {
  if (value >= 32767.0f) return 32767;
  if (value <= -32768.0f) return -32768;
  return static_cast<int16_t>(std::lrint(value));
}
