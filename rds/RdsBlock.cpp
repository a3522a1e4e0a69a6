#include "rds/RdsBlock.h"

namespace rds {

namespace {
constexpr uint32_t kGenerator = 0x5B9;  // x^10 + x^8 + x^7 + x^5 + x^4 + x^3 + 1
}

uint16_t CheckBits(uint16_t information) {
  uint32_t reg = uint32_t{information} << 10;
  for (int bit = 25; bit >= 10; --bit)
    if (reg & (1u << bit)) reg ^= kGenerator << (bit - 10);
  return static_cast<uint16_t>(reg & 0x3FF);
}

uint32_t EncodeBlock(uint16_t information, BlockNumber number) {
  return (uint32_t{information} << 10) | (CheckBits(information) ^ kOffsetWord[number]);
}

uint16_t ErrorSyndrome(uint32_t errorBits) {
  return static_cast<uint16_t>(CheckBits(static_cast<uint16_t>(errorBits >> 10)) ^ (errorBits & 0x3FF));
}

}  // namespace rds
