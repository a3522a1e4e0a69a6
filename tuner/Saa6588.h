#pragma once
// The SAA6588 RDS/RBDS decoder on the card's I2C bus: three control bytes
// written from register 0 (auto-incrementing), seven output bytes read from
// register 0 (the chip expects all seven: six acknowledged, the last not).

#include <cstdint>

namespace saa6588 {

// 7-bit addresses: 0x10, or 0x11 with the chip's MAD pin high.
constexpr uint8_t kAddress = 0x10;
constexpr uint8_t kAddressMadHigh = 0x11;
constexpr int kControlBytes = 3;
constexpr int kOutputBytes = 7;

// 0W: initialisation and mode.
constexpr uint8_t W0_DAC_MODE_SHIFT = 0;  // bits 1..0: output mode; 0 is "two blocks buffered"
constexpr uint8_t W0_RBDS = 1u << 3;
constexpr uint8_t W0_NWSY = 1u << 4;  // restart the block synchronisation
constexpr uint8_t W0_ERROR_CORRECTION_SHIFT = 5;  // bits 6..5: 0 none, 1 bursts up to two bits
constexpr uint8_t W0_QUALITY_DETECTOR = 1u << 7;
// 1W: flywheel (bad blocks in a row before sync is lost) and pause level.
constexpr uint8_t W1_FLYWHEEL_MASK = 0x3F;
constexpr uint8_t W1_PAUSE_LEVEL_SHIFT = 6;
// 2W: crystal (bits 5..4: n x 4.332 MHz, n - 1), pause time, quality sensitivity.
constexpr uint8_t W2_XTAL_SHIFT = 4;

// 0R: status of the last block.
constexpr uint8_t R0_BLOCK_SHIFT = 5;  // bits 7..5: rds::BlockNumber
constexpr uint8_t R0_SYNC = 1u << 4;
constexpr uint8_t R0_OVERFLOW = 1u << 3;  // a block was lost unread
constexpr uint8_t R0_RESET = 1u << 2;     // power-on reset seen
constexpr uint8_t R0_ERROR_MASK = 0x03;   // 0 none, 1 corrected, 2 or 3 uncorrectable
// 1R, 2R: last block MSB, LSB; 3R, 4R: the block before it; 5R: that
// block's number (bits 7..5) and error (bits 1..0); 6R: signal quality.
constexpr int kLastBlock = 1;
constexpr int kPreviousBlock = 3;
constexpr int kPreviousStatus = 5;

}  // namespace saa6588
