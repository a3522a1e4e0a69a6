#include "common/Host.h"

#include <algorithm>
#include <thread>

#include "common/Installed.h"

Host& DefaultHost();  // one per platform: Host_posix.cpp, win/Host_win.cpp

namespace {
Installed<Host> hosts(&DefaultHost);
}

Host& CurrentHost() {
  return hosts.Current();
}

Host* SetHost(Host* host) {
  return hosts.Install(host);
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

std::string Host::UserFolderPath(UserFolder which) {
  return PlatformUserFolder(which);
}

std::string Host::PathFromSettingsText(const std::string& text) {
  return text;
}

void SleepChoice::Observed(bool timer, int64_t lateMicroseconds) {
  if (timer) {
    if (timerWaitsLeft_ > 0) --timerWaitsLeft_;
  } else if (lateMicroseconds > kTickLateMicroseconds) {
    timerWaitsLeft_ = kTimerWaits;
  }
}

void WaitUntilDeadline(int64_t deadline, const WaitClock& clock, int64_t& margin) {
  // What is learnt serves the next wait: shrinking this one's margin after
  // a punctual sleep would only add more, ever shorter sleeps.
  const int64_t handOver = margin;
  for (int64_t left = deadline - clock.now(); left > 0; left = deadline - clock.now()) {
    if (left <= handOver) {
      clock.spin();
      continue;
    }
    int64_t sleepable = left - handOver;
    int64_t before = clock.now();
    clock.sleepUs(sleepable);
    int64_t late = clock.now() - before - sleepable;
    // A sleep later than the bound is the system's timer tick: no margin
    // within the bound would catch it, so it ends the wait late instead of
    // widening every later spin.
    if (late <= kMaxSleepMarginMicroseconds)
      margin = std::clamp(std::max(2 * late + 50, margin - margin / 16), kMinSleepMarginMicroseconds,
                          kMaxSleepMarginMicroseconds);
  }
}
