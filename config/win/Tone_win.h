#pragma once
// Tone on the running system: the system beep on the NT family, the PC
// speaker's ports on the older one (where a program may still reach them).

#include "config/Tone.h"

class SystemToneHardware : public ToneHardware {
 public:
  bool NtFamily() const override;
  uint8_t ReadPort(uint16_t port) override;
  void WritePort(uint16_t port, uint8_t value) override;
};

void Tone(unsigned frequencyHz, unsigned durationMs);
