#pragma once
// What a station sends, from the blocks the RDS chip reports: groups are
// assembled only from A, B, C or C', D in that order, and a block the chip
// could not correct, or one read without block sync, drops its group. What
// is shown never mixes two stations or two names: the PI and the PTY count
// after two identical receptions, every PS character after a second
// identical one (a changed character starts the whole name over, and the
// last complete name stays until the new one is), and the RadioText only
// once complete, never across its A/B flag. The station's clock counts
// after two of its minutes in a row.

#include <cstdint>
#include <string>

#include "radio/RdsReading.h"
#include "rds/RdsProgramme.h"

namespace rds {

// One block as the chip reports it.
struct Block {
  uint8_t number = 7;  // BlockNumber
  uint16_t information = 0;
  uint8_t error = 0;  // 0 none, 1 corrected, 2 or 3 uncorrectable
  bool sync = false;
};

// The decoded station; texts in the table's codes (rds/RdsText.h).
struct Station {
  bool piKnown = false;
  uint16_t pi = 0;
  int pty = -1;  // -1 until confirmed
  bool tp = false;
  bool ta = false;
  std::string ps;         // 8 codes, empty until every one is confirmed
  std::string radioText;  // empty until one is complete; no trailing spaces
  // The last of two or more clock groups, each a minute after the one
  // before with the same offset; one that is not withdraws the time.
  bool timeKnown = false;
  StationTime time;
};

// What a block changed.
enum Change : unsigned {
  kNothing = 0,
  kPiChanged = 1,
  kPtyChanged = 2,
  kPsChanged = 4,
  kRadioTextChanged = 8,
  kCleared = 16,  // a confirmed new PI: everything of the old station went
  kTimeChanged = 32,
};

class Decoder {
 public:
  unsigned Take(const Block& block);
  // A poll's blocks as the card's chip gave them, in turn.
  unsigned Take(const RdsReading* readings, int count);
  // A tune: nothing of the last station is kept.
  void Clear();
  const Station& Current() const { return station_; }

 private:
  unsigned TakeGroup();
  unsigned TakePi(uint16_t pi);
  unsigned TakePs(int segment, uint16_t pair);
  unsigned TakeRadioText(int flag, int segment, const uint8_t* codes, int count);
  unsigned TakeClock(uint16_t b, uint16_t c, uint16_t d);

  Station station_;
  uint16_t group_[4] = {};
  int nextBlock_ = 0;  // position in the group the next block must fill
  bool groupHasCPrime_ = false;

  uint16_t piCandidate_ = 0;
  bool piSeen_ = false;
  int ptyCandidate_ = -1;

  uint8_t psCandidate_[8] = {};
  bool psHeard_[8] = {};
  uint8_t psConfirmed_[8] = {};
  bool psOk_[8] = {};

  int rtFlag_ = -1;
  uint8_t rt_[64] = {};
  uint32_t rtSegments_ = 0;  // segments received under the current flag

  bool clockHeard_ = false;
  StationTime lastClock_;
};

}  // namespace rds
