#include "config/win/Tone_win.h"

#include <windows.h>

bool SystemToneHardware::NtFamily() const {
  return (GetVersion() & 0x80000000u) == 0;
}

// Only reached on the older family, which lets a program touch the ports;
// on NT these instructions would fault, and Tone never calls them there.
uint8_t SystemToneHardware::ReadPort(uint16_t port) {
  uint8_t value;
  __asm__ __volatile__("inb %1, %0" : "=a"(value) : "Nd"(port));
  return value;
}

void SystemToneHardware::WritePort(uint16_t port, uint8_t value) {
  __asm__ __volatile__("outb %0, %1" : : "a"(value), "Nd"(port));
}

void Tone(unsigned frequencyHz, unsigned durationMs) {
  SystemToneHardware hardware;
  Tone(frequencyHz, durationMs, hardware);
}
