#pragma once
// Where the card's state lives: per platform (SimStorage_posix.cpp,
// win/SimStorage_win.cpp). Every access holds the card's lock.

#include <string>

#include "sim/SimCard.h"

class CardLock {
 public:
  CardLock();
  ~CardLock();
  CardLock(const CardLock&) = delete;
  CardLock& operator=(const CardLock&) = delete;
  // Zero-filled when the card is new.
  SimCardState& State();
};

// The folder of the library itself, with a trailing separator.
std::string SimLibraryDirectory();
