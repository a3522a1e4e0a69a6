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

void PlatformSpinPause() {
  YieldProcessor();
}
