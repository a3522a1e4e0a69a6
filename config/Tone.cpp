#include "config/Tone.h"

#include "common/Host.h"

void Tone(unsigned frequencyHz, unsigned durationMs, ToneHardware& hardware) {
  Host& host = CurrentHost();
  if (hardware.NtFamily()) {
    host.Beep(frequencyHz % 65536, durationMs % 65536);
    return;
  }
  if (frequencyHz < kLowestToneHz) {
    host.Pause(durationMs);
    return;
  }
  uint8_t speaker = hardware.ReadPort(kSpeakerPort);
  if ((speaker & kSpeakerOnBits) != kSpeakerOnBits) {
    hardware.WritePort(kSpeakerPort, speaker | kSpeakerOnBits);
    hardware.WritePort(kTimerControlPort, kTimer2SquareWave);
  }
  // Above the timer's clock the divisor would be 0, which the timer counts
  // as 65536, the lowest tone; the highest it can make is the right answer.
  uint32_t divisor = kTimerClockHz / frequencyHz;
  if (divisor == 0) divisor = 1;
  hardware.WritePort(kTimerChannel2Port, static_cast<uint8_t>(divisor & 0xFF));
  hardware.WritePort(kTimerChannel2Port, static_cast<uint8_t>(divisor >> 8));
  host.Pause(durationMs);
  hardware.WritePort(kSpeakerPort, hardware.ReadPort(kSpeakerPort) & static_cast<uint8_t>(~kSpeakerOnBits));
}
