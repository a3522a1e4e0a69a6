#include "common/Host.h"

#include <algorithm>
#include <thread>

Host& DefaultHost();  // one per platform: Host_posix.cpp, win/Host_win.cpp

namespace {
Host* installed = nullptr;
}

Host& CurrentHost() {
  return installed ? *installed : DefaultHost();
}

Host* SetHost(Host* host) {
  Host* previous = installed;
  installed = host;
  return previous;
}

bool Host::RunDetached(std::function<void()> work) {
  try {
    std::thread([job = std::move(work)] {
      try {
        job();
      } catch (...) {
      }
    }).detach();
    return true;
  } catch (...) {
    return false;
  }
}

int64_t Host::NowMicroseconds() {
  return PlatformNowMicroseconds();
}

void Host::WaitUntil(int64_t deadlineMicroseconds) {
  static const WaitClock platform{&PlatformNowMicroseconds, &PlatformSleepMicroseconds, &PlatformSpinPause};
  thread_local int64_t margin = kFirstSleepMarginMicroseconds;
  WaitUntilDeadline(deadlineMicroseconds, platform, margin);
}

void WaitUntilDeadline(int64_t deadline, const WaitClock& clock, int64_t& margin) {
  for (int64_t left = deadline - clock.now(); left > 0; left = deadline - clock.now()) {
    int64_t sleepable = left - margin;
    if (sleepable < kMinSleepMarginMicroseconds) {
      clock.spin();
      continue;
    }
    int64_t before = clock.now();
    clock.sleepUs(sleepable);
    int64_t late = clock.now() - before - sleepable;
    margin = std::clamp(std::max(2 * late + 100, margin - margin / 16), kMinSleepMarginMicroseconds,
                        kMaxSleepMarginMicroseconds);
  }
}
