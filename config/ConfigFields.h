#pragma once
// The fields of the two configuration pages as text: how each kind is shown
// in its control and read back, with the message a refused text shows.

#include <cstdint>
#include <optional>
#include <string>

enum class FieldKind {
  HexByte,    // tuner bytes: hex 0 to FF, shown "%02X"
  HexWord,    // card GPIO words: any 32-bit hex, shown "%04X"
  BandLimit,  // tuner band limits: any decimal integer
  DelayMs,    // the I2C pause: decimal 0 to 100
};

struct FieldRead {
  std::optional<uint32_t> value;  // absent: refused
  std::string message;            // why, when refused
};

std::string FormatField(FieldKind kind, int64_t value);
// Hex fields accept an "0x" prefix and stop at the first character that is
// not a hex digit; text without a hex digit is refused. Decimal fields take
// an integer and nothing else. A negative band limit comes back as its
// 32-bit pattern.
FieldRead ReadField(FieldKind kind, const std::string& text);

// The Remote group: button index 0 to 2 is UseRemote; a value outside shows
// no button, and no button saves -1.
constexpr int kRemoteChoices = 3;
constexpr int kNoRemoteChoice = -1;
int RemoteButtonFor(int32_t useRemote);

// The tuner page's sliders sound 1000 + 200 x position Hz for 30 ms, except
// for the notification that ends a move.
struct SliderTone {
  unsigned frequencyHz;
  unsigned durationMs;
};
constexpr int kSliderEndMove = 8;  // TB_ENDTRACK
std::optional<SliderTone> SliderToneFor(int scrollCode, int position);
