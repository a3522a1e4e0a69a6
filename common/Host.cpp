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
