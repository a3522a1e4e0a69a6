#pragma once
// The 26-bit block of the radio data system (IEC 62106): 16 bits of
// information and a 10-bit check word, the CRC of the information under
// g(x) = x^10 + x^8 + x^7 + x^5 + x^4 + x^3 + 1 with the block's offset word
// added, which is how a receiver finds where a group begins.

#include <cstdint>

namespace rds {

// The block numbers as the SAA6588 reports them (status byte, bits 7..5).
enum BlockNumber : uint8_t {
  kBlockA = 0,
  kBlockB = 1,
  kBlockC = 2,
  kBlockD = 3,
  kBlockCPrime = 4,
  kBlockE = 5,         // RBDS only
  kBlockInvalidE = 6,  // an E block while decoding RDS
  kBlockInvalid = 7,
};

// The offset words A, B, C, D, C', E, by block number.
constexpr uint16_t kOffsetWord[] = {0x0FC, 0x198, 0x168, 0x1B4, 0x350, 0x000};

// The CRC of the information, before the offset is added.
uint16_t CheckBits(uint16_t information);
// The whole block: information in bits 25..10, check word in 9..0.
uint32_t EncodeBlock(uint16_t information, BlockNumber number);
// The syndrome a block with these bits in error adds to its check.
uint16_t ErrorSyndrome(uint32_t errorBits);

}  // namespace rds
