/*
 * Keeps the card in static storage of the loading process, hands it out under a recursive mutex,
 * and finds the library's own folder by asking the dynamic loader.
 */
#include <dlfcn.h>

#include <mutex>

#include "sim/SimStorage.h"

namespace {
std::recursive_mutex cardMutex;
SimCardState card;
}  // namespace

CardLock::CardLock() {
  cardMutex.lock();
}
CardLock::~CardLock() {
  cardMutex.unlock();
}
SimCardState& CardLock::State() {
  return card;
}

std::string SimLibraryDirectory() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&SimLibraryDirectory), &info) || !info.dli_fname) return {};
  std::string path = info.dli_fname;
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
