#pragma once
// The RDS side of the simulated card: what each station sends (a real
// group cycle: 0A PS segments interleaved with 2A RadioText, a 4A clock at
// each minute) on one time base for every process, and the SAA6588's state
// as it decodes the blocks, kept in the card's shared state.

#include <cstdint>
#include <string>

#include "sim/SimControl.h"

// 1187.5 bit/s, 26-bit blocks: a block every 21.89 ms.
constexpr int64_t kSimRdsBlocksPerUnit = 2375;
constexpr int64_t kSimRdsUsPerUnit = 52000000;
inline int64_t SimRdsBlocksDone(int64_t us) {
  return us / kSimRdsUsPerUnit * kSimRdsBlocksPerUnit + us % kSimRdsUsPerUnit * kSimRdsBlocksPerUnit / kSimRdsUsPerUnit;
}

struct SimRdsChip {
  uint32_t address;  // 7-bit; 0: no chip
  uint8_t control[3];
  uint8_t latch[7];  // the output bytes of the read under way
  int32_t controlIndex;
  int32_t readIndex;
  int64_t clockUs;    // negative: the system's monotonic clock
  int64_t nextBlock;  // the next block to decode; negative: none decoded yet
  int32_t station;    // the Frequency it last heard
  int32_t synced;
  int32_t goodRun;
  int32_t badRun;
  int32_t lastFound;  // position in the group of the last block found unsynced; -1 none
  int32_t unread;     // blocks decoded since the last read
  int32_t resetSeen;
  uint8_t last[3];  // status, MSB, LSB
  uint8_t previous[3];
};

// The programme a station of this name sends unless told otherwise: a PI
// and a PS made of the name, and a RadioText naming it.
SimRds SimDefaultRds(const char* name, int32_t frequency);
// Block n since the time base began (information and check word), as sent.
uint32_t SimRdsBlock(const SimRds& rds, int64_t n);
// Windows-1252 text in the RDS table's codes; what the table lacks is "?".
std::string SimRdsCodes(const std::string& text);
// Reads one "hwiodrv.ini" entry of a station's programme ("PI", "PS", ...);
// false when the key is none of them or the value does not read.
bool SimReadRdsEntry(const std::string& key, const std::string& value, SimRds* rds);
