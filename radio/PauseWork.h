#pragma once
// Work that does not touch the bus, done while a transfer's pause runs
// rather than after it (a scan's and a survey's painting). The card hands it
// the moment the bus is free again; the work returns shortly before it, and
// the card finishes the wait on its own clock.

#include <cstdint>

class PauseWork {
 public:
  virtual void RunUntil(int64_t busFreeAtMicroseconds) = 0;

 protected:
  ~PauseWork() = default;
};
