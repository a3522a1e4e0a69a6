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

void Host::WaitUntil(int64_t deadline) {
  for (int64_t left = deadline - PlatformNowMicroseconds(); left > 0;
       left = deadline - PlatformNowMicroseconds())
    PlatformSleepMilliseconds(static_cast<unsigned>((left + 999) / 1000));
}
