#include <windows.h>

#include "common/Host.h"

namespace {
class WindowsHost : public Host {
 public:
  int ShowMessage(const std::string& text, const std::string& caption, unsigned style) override {
    return MessageBoxA(nullptr, text.c_str(), caption.c_str(), style);
  }
  void Beep(unsigned frequencyHz, unsigned durationMs) override { ::Beep(frequencyHz, durationMs); }
  void Pause(unsigned milliseconds) override { Sleep(milliseconds); }
};

int64_t CounterFrequency() {
  static const int64_t frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<int64_t>(f.QuadPart);
  }();
  return frequency;
}
}  // namespace

// Never destroyed: the program's card still waits for its bus while static
// objects go away at exit.
Host& DefaultHost() {
  static WindowsHost* host = new WindowsHost;
  return *host;
}

int64_t PlatformNowMicroseconds() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  int64_t f = CounterFrequency();
  int64_t ticks = static_cast<int64_t>(now.QuadPart);
  return ticks / f * 1000000 + ticks % f * 1000000 / f;
}

void PlatformSleepMilliseconds(unsigned milliseconds) {
  Sleep(milliseconds);
}

// Sleep counts whole milliseconds; the system's own delay takes 100 ns
// units, which Wine honours to tens of microseconds and Windows to its tick.
void PlatformSleepMicroseconds(int64_t microseconds) {
  using DelayFn = LONG(WINAPI*)(BOOLEAN, const LARGE_INTEGER*);
  static const DelayFn delay = reinterpret_cast<DelayFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtDelayExecution")));
  if (!delay) {
    Sleep(static_cast<DWORD>(microseconds / 1000));
    return;
  }
  LARGE_INTEGER interval;
  interval.QuadPart = -microseconds * 10;  // negative: relative
  delay(FALSE, &interval);
}

void PlatformSpinPause() {
  YieldProcessor();
}
