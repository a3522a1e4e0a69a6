#pragma once
// The card's SAA6588 RDS decoder as the radio polls it: one I2C transaction
// a poll, the profile's pause after it. The first poll after each open of
// the card probes the chip at the card profile's address (or at the one
// given here when the profile leaves it to the probe); a profile without a
// chip, or a card without one (no acknowledge), gives no blocks and no
// further traffic until the next open. How the bus makes a transaction of
// several bytes is the bridge's business (CardBus).

#include <cstdint>
#include <optional>

#include "radio/RdsReading.h"
#include "tuner/Saa6588.h"

class TunerCard;

// The configuration sheet's "Detect": which of the chip's two addresses
// answers on the open card (0x10 first), else kRdsNone; nothing without an
// open card. One single-byte read a probe.
std::optional<int32_t> DetectRdsChip(TunerCard& card);

class RdsChip {
 public:
  explicit RdsChip(TunerCard& card, uint8_t address = saa6588::kAddress) : card_(card), probeAddress_(address), address_(address) {}

  // One transaction: the probe, the control bytes (after the probe and
  // after a tune, restarting the chip's sync), or a read. Gives the blocks
  // that came since the last read, oldest first; returns how many (0 to 2).
  // Never raises: a card that stopped answering gives nothing.
  int Poll(RdsReading blocks[2]);
  // A tune: the next poll restarts the chip's sync and nothing read before
  // counts as new.
  void Retuned();
  // Whether the last probe found a chip that can be read.
  bool Present() const { return state_ == State::kConfigure || state_ == State::kRead; }
  // The control bytes the chip is given: RDS, bursts corrected, a flywheel
  // of 20 blocks, the crystal of n = 4.
  static constexpr uint8_t kControl[saa6588::kControlBytes] = {
      1 << saa6588::W0_ERROR_CORRECTION_SHIFT, 20, 3 << saa6588::W2_XTAL_SHIFT};

 private:
  enum class State { kProbe, kAbsent, kConfigure, kRead };
  int Read(RdsReading blocks[2]);

  TunerCard& card_;
  uint8_t probeAddress_;
  uint8_t address_;
  State state_ = State::kProbe;
  uint32_t probedOpen_ = 0;
  bool seen_ = false;
  uint8_t lastStatus_ = 0;
  uint16_t lastInformation_ = 0;
};
