#pragma once
// The arithmetic of a bit-field button: one LED cell per bit, most
// significant first, in groups of four (one hex digit each); what a cell
// shows, which cell a click hits, and the value's text in the tied edit.

#include <cstdint>
#include <string>

#include "config/ConfigIds.h"

constexpr int kBitCellWidth = 8;
constexpr int kBitGroupGap = 4;
constexpr int kBitsPerGroup = 4;
constexpr int kBitIconTop = 2;  // icons stand 2 pixels below the button's top
constexpr unsigned kEditTextChars = 99;

// The icon resources of the three looks of a cell.
enum class BitLed { Lit = IDI_LED_LIT, Unlit = IDI_LED_UNLIT, Unused = IDI_LED_UNUSED };

// Left edge of cell i, relative to the button's left edge.
int BitCellLeft(int cell);
// The cell under x: a gap belongs to the cell before it, a point right of
// the last cell (or left of the first) to that end cell.
int BitCellAt(int x, int bitCount);
// The bit cell i stands for.
uint32_t BitOfCell(int cell, int bitCount);
// Set in the value: lit; else set in the mask: unlit; else unused.
BitLed LedFor(uint32_t value, uint32_t mask, uint32_t bit);

// The edit's text read as strtoul with base 16 reads it, in 32 bits: blanks,
// an optional sign and "0x", hex digits up to the first other character; no
// digits give 0, more than 32 bits 0xFFFFFFFF. Only the first 99 characters
// count.
uint32_t ReadHexText(const std::string& text);
// Hex digits from position i on, after an "0x" that a digit follows: how
// many there were and their value, held at kHexOverflow past 32 bits.
constexpr uint64_t kHexOverflow = 0x100000000u;
struct HexDigits {
  size_t count;
  uint64_t value;
};
HexDigits ScanHexDigits(const std::string& text, size_t i);
// "%02X" for an 8-bit button, "%04X" for any other.
std::string FormatBitValue(uint32_t value, int bitCount);

// A click's tone: low (200 Hz) when it clears a bit, high (2000 Hz) when it
// sets one, 50 ms either way.
struct BitTone {
  unsigned frequencyHz;
  unsigned durationMs;
};

// The state of one button and the effect of a click on it.
struct BitField {
  int bitCount = 8;
  uint32_t value = 0;
  uint32_t mask = 0xFFFFFFFFu;

  struct Toggle {
    uint32_t bit;
    BitTone tone;
  };
  // Flips the bit under x; returns it with the tone to sound (taken before
  // the flip).
  Toggle ToggleAt(int x);
  std::string Text() const { return FormatBitValue(value, bitCount); }
};
