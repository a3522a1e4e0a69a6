#pragma once
// One block as the card's RDS chip reported it: what the tuner reads and
// the session decodes.

#include <cstdint>

struct RdsReading {
  uint8_t number = 7;  // the chip's block number: A, B, C, D, C', E, invalid
  uint8_t error = 0;   // 0 none, 1 corrected, 2 or 3 uncorrectable
  bool sync = false;
  uint16_t information = 0;
};
