// The SAA6588 of the simulated card: it decodes the blocks of the station
// received, on the time base every process shares, as the chip would.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iterator>

#include "rds/RdsBlock.h"
#include "sim/SimCard.h"
#include "tuner/Saa6588.h"

namespace {

// Off the station bit errors grow towards this rate at the lock range's
// edge, as the hiss grows (SimBroadcast).
constexpr int64_t kEdgeErrorsPerMillion = 50000;
constexpr int64_t kCleanHz = 25000;
constexpr int64_t kLockRangeHz = 150000;
// How many blocks the chip catches up on after a time unread: the two it
// holds and enough before them to decide its sync.
constexpr int64_t kCatchUpBlocks = 64;
constexpr uint8_t kNoSignalQuality = 0;

uint64_t Mix(uint64_t x) {  // splitmix64
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// The bits of block n hit by noise: the same in every process.
uint32_t ErrorBits(int64_t n, int32_t frequency, int64_t perMillion) {
  uint32_t bits = 0;
  if (perMillion <= 0) return 0;
  for (int bit = 0; bit < 26; ++bit)
    if (static_cast<int64_t>(Mix(static_cast<uint64_t>(n) * 32 + bit + (uint64_t(frequency) << 48)) % 1000000) <
        perMillion)
      bits |= 1u << bit;
  return bits;
}

// Bursts of one or two bits, which the chip's correction mends.
bool Correctable(uint16_t syndrome, uint32_t* pattern) {
  for (int bit = 0; bit < 26; ++bit) {
    for (uint32_t burst : {1u, 3u}) {
      uint32_t bits = (burst << bit) & 0x3FFFFFF;
      if (rds::ErrorSyndrome(bits) == syndrome) {
        *pattern = bits;
        return true;
      }
    }
  }
  return false;
}

int PositionOf(int number) {
  return number == rds::kBlockCPrime ? 2 : number;
}

}  // namespace

bool SimCard::RdsAddressed(uint32_t address) const {
  return s_.rdsChip.address != 0 && (address >> 1) == s_.rdsChip.address;
}

int64_t SimCard::RdsNowUs() const {
  if (s_.rdsChip.clockUs >= 0) return s_.rdsChip.clockUs;
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void SimCard::RdsStart(bool read) {
  SimRdsChip& chip = s_.rdsChip;
  chip.controlIndex = 0;
  chip.readIndex = 0;
  if (!read) return;
  RdsAdvance();
  chip.latch[0] = chip.last[0] | (chip.unread > 2 ? saa6588::R0_OVERFLOW : 0) |
                  (chip.resetSeen ? saa6588::R0_RESET : 0);
  chip.latch[1] = chip.last[1];
  chip.latch[2] = chip.last[2];
  chip.latch[3] = chip.previous[1];
  chip.latch[4] = chip.previous[2];
  chip.latch[5] = chip.previous[0] & (0xE0 | saa6588::R0_ERROR_MASK);
  chip.latch[6] = chip.synced ? 0xFF : kNoSignalQuality;
  chip.unread = 0;
  chip.resetSeen = 0;
}

void SimCard::RdsWrite(uint8_t byte) {
  SimRdsChip& chip = s_.rdsChip;
  if (chip.controlIndex >= saa6588::kControlBytes) return;
  chip.control[chip.controlIndex] = byte;
  if (chip.controlIndex == 0 && (byte & saa6588::W0_NWSY)) {
    RdsAdvance();
    chip.synced = 0;
    chip.goodRun = 0;
    chip.lastFound = -1;
  }
  ++chip.controlIndex;
}

uint8_t SimCard::RdsRead() {
  SimRdsChip& chip = s_.rdsChip;
  return chip.readIndex < saa6588::kOutputBytes ? chip.latch[chip.readIndex++] : 0xFF;
}

void SimCard::RdsAdvance() {
  SimRdsChip& chip = s_.rdsChip;
  int64_t done = SimRdsBlocksDone(RdsNowUs());
  if (chip.nextBlock < 0 || done - chip.nextBlock > kCatchUpBlocks) chip.nextBlock = std::max<int64_t>(0, done - kCatchUpBlocks);
  for (; chip.nextBlock < done; ++chip.nextBlock) RdsDecode(chip.nextBlock);
}

void SimCard::RdsDecode(int64_t n) {
  SimRdsChip& chip = s_.rdsChip;
  ++chip.unread;
  std::copy(std::begin(chip.last), std::end(chip.last), std::begin(chip.previous));
  int64_t delta = 0;
  const SimStation* station = Received(&delta);
  if (!station || !station->rds.on) {
    chip.synced = chip.goodRun = 0;
    chip.station = 0;
    chip.last[0] = (rds::kBlockInvalid << saa6588::R0_BLOCK_SHIFT) | 2;
    chip.last[1] = chip.last[2] = 0;
    return;
  }
  if (station->frequency != chip.station) {
    chip.synced = chip.goodRun = 0;
    chip.lastFound = -1;
    chip.station = station->frequency;
  }
  int64_t off = std::llabs(delta);
  int64_t weak = std::clamp<int64_t>(off - kCleanHz, 0, kLockRangeHz - kCleanHz);
  int64_t base = station->rds.errorsPerMillion;
  int64_t perMillion = base + (std::max(base, kEdgeErrorsPerMillion) - base) * weak / (kLockRangeHz - kCleanHz);
  uint32_t word = SimRdsBlock(station->rds, n) ^ ErrorBits(n, station->frequency, perMillion);
  uint16_t information = static_cast<uint16_t>(word >> 10);
  uint16_t syndrome = rds::CheckBits(information) ^ (word & 0x3FF);

  int position = static_cast<int>(n % 4);
  int number = rds::kBlockInvalid;
  int error = 2;
  bool correcting = ((chip.control[0] >> saa6588::W0_ERROR_CORRECTION_SHIFT) & 3) != 0;
  if (chip.synced) {
    // The flywheel knows which block is due; the third is C or C'.
    int candidates[2] = {position, position == 2 ? int{rds::kBlockCPrime} : -1};
    number = position;
    for (int candidate : candidates)
      if (candidate >= 0 && syndrome == rds::kOffsetWord[candidate]) number = candidate, error = 0;
    uint32_t pattern = 0;
    for (int candidate : candidates) {
      if (error == 0 || candidate < 0 || !correcting) continue;
      if (Correctable(syndrome ^ rds::kOffsetWord[candidate], &pattern)) {
        number = candidate, error = 1;
        information ^= static_cast<uint16_t>(pattern >> 10);
        break;
      }
    }
    chip.badRun = error == 2 ? chip.badRun + 1 : 0;
    if (chip.badRun > (chip.control[1] & saa6588::W1_FLYWHEEL_MASK)) chip.synced = chip.goodRun = 0;
  } else {
    int found = -1;
    for (int candidate : {0, 1, 2, 3, 4})
      if (syndrome == rds::kOffsetWord[candidate]) found = candidate;
    bool inTurn = found >= 0 && chip.lastFound >= 0 && PositionOf(found) == (chip.lastFound + 1) % 4;
    chip.goodRun = found < 0 ? 0 : inTurn ? chip.goodRun + 1 : 1;
    chip.lastFound = found < 0 ? -1 : PositionOf(found);
    if (found >= 0) number = found, error = 0;
    if (chip.goodRun >= 2) chip.synced = 1, chip.badRun = 0;
  }
  chip.last[0] = static_cast<uint8_t>((number << saa6588::R0_BLOCK_SHIFT) | (chip.synced ? saa6588::R0_SYNC : 0) |
                                      error);
  chip.last[1] = static_cast<uint8_t>(information >> 8);
  chip.last[2] = static_cast<uint8_t>(information);
}
