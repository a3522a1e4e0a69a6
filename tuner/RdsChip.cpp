#include "tuner/RdsChip.h"

#include "tuner/TunerCard.h"

namespace {

RdsReading ReadingOf(uint8_t status, uint8_t msb, uint8_t lsb, bool sync) {
  RdsReading reading;
  reading.number = status >> saa6588::R0_BLOCK_SHIFT;
  reading.error = status & saa6588::R0_ERROR_MASK;
  reading.sync = sync;
  reading.information = static_cast<uint16_t>((msb << 8) | lsb);
  return reading;
}

}  // namespace

void RdsChip::Retuned() {
  if (state_ == State::kRead) state_ = State::kConfigure;
  seen_ = false;
}

int RdsChip::Poll(RdsReading blocks[2]) {
  if (probedOpen_ != card_.Opens()) {
    probedOpen_ = card_.Opens();
    state_ = State::kProbe;
    seen_ = false;
    int32_t chosen = card_.CardRecord().RDS;
    address_ = chosen == kRdsProbe ? probeAddress_ : static_cast<uint8_t>(chosen);
    if (chosen == kRdsNone) state_ = State::kAbsent;
  }
  if (!card_.IsOpen() || state_ == State::kAbsent) return 0;
  CardBus& bus = card_.Bus();
  int count = 0;
  bool answered = TryCardOperation([&] {
    if (state_ == State::kProbe) {
      uint8_t bytes[saa6588::kOutputBytes];
      bus.I2CReadBytes(static_cast<uint8_t>(address_ << 1), bytes, saa6588::kOutputBytes);
      state_ = State::kConfigure;
    } else if (state_ == State::kConfigure) {
      uint8_t control[saa6588::kControlBytes] = {static_cast<uint8_t>(kControl[0] | saa6588::W0_NWSY), kControl[1],
                                                 kControl[2]};
      bus.I2CWriteBytes(static_cast<uint8_t>(address_ << 1), control, saa6588::kControlBytes);
      state_ = State::kRead;
    } else {
      count = Read(blocks);
    }
  });
  // No acknowledge at the probe: there is no chip. Later, a card that
  // stopped answering is probed again at its next open.
  if (!answered) state_ = State::kAbsent;
  return answered ? count : 0;
}

std::optional<int32_t> DetectRdsChip(TunerCard& card) {
  if (!card.IsOpen()) return std::nullopt;
  for (uint8_t address : {saa6588::kAddress, saa6588::kAddressMadHigh}) {
    if (TryCardOperation([&] { card.Bus().I2CRead(static_cast<uint8_t>(address << 1)); })) return address;
  }
  return kRdsNone;
}

int RdsChip::Read(RdsReading blocks[2]) {
  uint8_t b[saa6588::kOutputBytes];
  card_.Bus().I2CReadBytes(static_cast<uint8_t>(address_ << 1), b, saa6588::kOutputBytes);
  uint8_t status = b[0] & ~(saa6588::R0_OVERFLOW | saa6588::R0_RESET);
  bool sync = b[0] & saa6588::R0_SYNC;
  RdsReading last = ReadingOf(status, b[saa6588::kLastBlock], b[saa6588::kLastBlock + 1], sync);
  uint8_t previousStatus = b[saa6588::kPreviousStatus];
  RdsReading previous =
      ReadingOf(previousStatus, b[saa6588::kPreviousBlock], b[saa6588::kPreviousBlock + 1], sync);
  uint16_t information = last.information;
  // A new block shows as a changed block; a lost one as the overflow bit,
  // after which both blocks held are new.
  bool overflow = b[0] & saa6588::R0_OVERFLOW;
  bool unchanged = seen_ && status == lastStatus_ && information == lastInformation_;
  bool previousSeen = seen_ && (previousStatus >> saa6588::R0_BLOCK_SHIFT) == (lastStatus_ >> saa6588::R0_BLOCK_SHIFT) &&
                      previous.information == lastInformation_;
  int count = 0;
  // The first read after a tune takes only the last block: the one before
  // may still be the old station's.
  if (!seen_) {
    blocks[count++] = last;
  } else if (overflow || (!unchanged && !previousSeen)) {
    blocks[count++] = previous;
    blocks[count++] = last;
  } else if (!unchanged) {
    blocks[count++] = last;
  }
  seen_ = true;
  lastStatus_ = status;
  lastInformation_ = information;
  return count;
}
