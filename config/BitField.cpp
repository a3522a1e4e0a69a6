#include "config/BitField.h"

#include <cctype>
#include <cstdio>

namespace {
constexpr BitTone kClearTone{200, 50};
constexpr BitTone kSetTone{2000, 50};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

int BitCellLeft(int cell) {
  return cell * kBitCellWidth + (cell / kBitsPerGroup) * kBitGroupGap;
}

int BitCellAt(int x, int bitCount) {
  if (bitCount <= 0) return 0;
  for (int cell = 0; cell < bitCount - 1; ++cell)
    if (x < BitCellLeft(cell + 1)) return cell;
  return bitCount - 1;
}

uint32_t BitOfCell(int cell, int bitCount) {
  int shift = bitCount - 1 - cell;
  return shift >= 0 && shift < 32 ? uint32_t{1} << shift : 0;
}

BitLed LedFor(uint32_t value, uint32_t mask, uint32_t bit) {
  if (value & bit) return BitLed::Lit;
  if (mask & bit) return BitLed::Unlit;
  return BitLed::Unused;
}

HexDigits ScanHexDigits(const std::string& text, size_t i) {
  // "0x" counts as a prefix only when a digit follows; else the 0 is the number.
  if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
      HexDigit(text[i + 2]) >= 0)
    i += 2;
  HexDigits digits{0, 0};
  for (; i < text.size() && HexDigit(text[i]) >= 0; ++i, ++digits.count) {
    digits.value = digits.value * 16 + static_cast<uint64_t>(HexDigit(text[i]));
    if (digits.value > 0xFFFFFFFFu) digits.value = kHexOverflow;
  }
  return digits;
}

uint32_t ReadHexText(const std::string& whole) {
  std::string text = whole.substr(0, kEditTextChars);
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  HexDigits digits = ScanHexDigits(text, i);
  if (digits.value >= kHexOverflow) return 0xFFFFFFFFu;
  uint32_t result = static_cast<uint32_t>(digits.value);
  return negative ? 0u - result : result;
}

std::string FormatBitValue(uint32_t value, int bitCount) {
  char text[16];
  std::snprintf(text, sizeof text, bitCount == 8 ? "%02X" : "%04X", static_cast<unsigned>(value));
  return text;
}

BitField::Toggle BitField::ToggleAt(int x) {
  uint32_t bit = BitOfCell(BitCellAt(x, bitCount), bitCount);
  BitTone tone = (value & bit) ? kClearTone : kSetTone;
  value ^= bit;
  return {bit, tone};
}
