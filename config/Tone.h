#pragma once
// A short tone for the bit-field buttons and the tuner page's sliders. The
// NT family beeps through the system (Host::Beep); the older family drives
// the PC speaker through channel 2 of the interval timer itself. The pauses
// go through Host::Pause.

#include <cstdint>

class ToneHardware {
 public:
  virtual ~ToneHardware() = default;
  // The top bit of the system version number is clear.
  virtual bool NtFamily() const = 0;
  virtual uint8_t ReadPort(uint16_t port) = 0;
  virtual void WritePort(uint16_t port, uint8_t value) = 0;
};

constexpr uint16_t kTimerChannel2Port = 0x42;
constexpr uint16_t kTimerControlPort = 0x43;
constexpr uint16_t kSpeakerPort = 0x61;
constexpr uint8_t kSpeakerOnBits = 0x03;     // timer 2 gate and speaker data
constexpr uint8_t kTimer2SquareWave = 0xB6;  // channel 2, low then high byte, mode 3
constexpr uint32_t kTimerClockHz = 1193181;
constexpr unsigned kLowestToneHz = 19;  // the divisor of 18 Hz exceeds 16 bits

void Tone(unsigned frequencyHz, unsigned durationMs, ToneHardware& hardware);
