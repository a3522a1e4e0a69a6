#pragma once
// How native tests wait for what another thread does: poll the condition,
// with a bound a loaded machine still keeps, never a guessed time.

#include <chrono>
#include <thread>

template <typename F>
bool PollFor(F condition, std::chrono::milliseconds bound = std::chrono::seconds(10)) {
  auto end = std::chrono::steady_clock::now() + bound;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
