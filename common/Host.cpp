#include "common/Host.h"

Host& DefaultHost();  // one per platform: Host_posix.cpp, win/Host_win.cpp

namespace {
Host* installed = nullptr;
}

Host& CurrentHost() { return installed ? *installed : DefaultHost(); }

Host* SetHost(Host* host) {
  Host* previous = installed;
  installed = host;
  return previous;
}

int64_t Host::NowMicroseconds() {
  return PlatformNowMicroseconds();
}

void Host::WaitUntil(int64_t deadlineMicroseconds) {
  WaitUntilDeadline(deadlineMicroseconds, &PlatformNowMicroseconds, &PlatformSleepMilliseconds,
                    &PlatformSpinPause);
}

void WaitUntilDeadline(int64_t deadline, int64_t (*now)(), void (*sleepMs)(unsigned), void (*spin)()) {
  for (int64_t left = deadline - now(); left > 0; left = deadline - now()) {
    int64_t sleepable = (left - kSleepMarginMicroseconds) / 1000;
    if (sleepable > 0) {
      sleepMs(static_cast<unsigned>(sleepable));
    } else {
      spin();
    }
  }
}
