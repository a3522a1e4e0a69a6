#include "common/Host.h"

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
