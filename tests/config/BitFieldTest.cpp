// The bit-field button's arithmetic: cells and groups, hits, looks, the
// value's text both ways.
#include "config/BitField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<BitLed> Row(uint32_t value, uint32_t mask, int bitCount) {
  std::vector<BitLed> row;
  for (int cell = 0; cell < bitCount; ++cell) row.push_back(LedFor(value, mask, BitOfCell(cell, bitCount)));
  return row;
}

TEST(BitField, CellsStandInGroupsOfFour) {
  EXPECT_EQ(BitCellLeft(0), 0);
  EXPECT_EQ(BitCellLeft(3), 24);
  EXPECT_EQ(BitCellLeft(4), 36);  // 4 pixels after the fourth cell
  EXPECT_EQ(BitCellLeft(7), 60);
  EXPECT_EQ(BitCellLeft(8), 72);
  EXPECT_EQ(BitCellLeft(23), 204);
  EXPECT_EQ(BitOfCell(0, 8), 0x80u);
  EXPECT_EQ(BitOfCell(7, 8), 0x01u);
  EXPECT_EQ(BitOfCell(0, 24), 0x800000u);
}

TEST(BitField, ClickHitsTheCellWhoseSpanHoldsIt) {
  struct Case {
    int x, bitCount, cell;
  } cases[] = {
      {0, 8, 0},      // the left edge: most significant
      {-3, 8, 0},     //
      {7, 8, 0},      //
      {8, 8, 1},      //
      {31, 8, 3},     // the gap after the fourth cell belongs to it
      {35, 8, 3},     //
      {36, 8, 4},     //
      {67, 8, 7},     //
      {500, 8, 7},    // right of every cell: the least significant
      {211, 24, 23},  //
      {72, 24, 8},    //
      {71, 24, 7},    //
  };
  for (const Case& c : cases) EXPECT_EQ(BitCellAt(c.x, c.bitCount), c.cell) << c.x << " of " << c.bitCount;
}

TEST(BitField, LedsShowValueThenMask) {
  using L = BitLed;
  EXPECT_EQ(Row(0xA5, 0xFFFFFFFF, 8),
            (std::vector<L>{L::Lit, L::Unlit, L::Lit, L::Unlit, L::Unlit, L::Lit, L::Unlit, L::Lit}));
  // Outside a mask of 0x0F a clear bit is a cross, a set bit still lit.
  EXPECT_EQ(Row(0x45, 0x0F, 8),
            (std::vector<L>{L::Unused, L::Lit, L::Unused, L::Unused, L::Unlit, L::Lit, L::Unlit, L::Lit}));
}

TEST(BitField, ToggleFlipsTheBitWithItsTone) {
  BitField bits;
  bits.value = 0xA5;
  BitField::Toggle t = bits.ToggleAt(0);
  EXPECT_EQ(t.bit, 0x80u);
  EXPECT_EQ(t.tone.frequencyHz, 200u) << "switching off sounds low";
  EXPECT_EQ(t.tone.durationMs, 50u);
  EXPECT_EQ(bits.Text(), "25");
  t = bits.ToggleAt(33);  // in the gap: the fourth cell, bit 4
  EXPECT_EQ(t.bit, 0x10u);
  EXPECT_EQ(t.tone.frequencyHz, 2000u) << "switching on sounds high";
  EXPECT_EQ(bits.Text(), "35");
  bits.ToggleAt(33);  // a double click toggles back
  EXPECT_EQ(bits.Text(), "25");

  BitField word;
  word.bitCount = 24;
  word.ToggleAt(1000);
  EXPECT_EQ(word.Text(), "0001");
  word.ToggleAt(0);
  EXPECT_EQ(word.Text(), "800001");
}

TEST(BitField, EditTextReadsAsStrtoulBase16) {
  struct Case {
    const char* text;
    uint32_t value;
  } cases[] = {
      {"1f", 0x1F},
      {"0x1F", 0x1F},
      {"0XfF", 0xFF},
      {"  a5", 0xA5},
      {"zz", 0},
      {"", 0},
      {"0x", 0},
      {"0xzz", 0},
      {"12z4", 0x12},
      {"FFFFFFFF", 0xFFFFFFFF},
      {"100000000", 0xFFFFFFFF},
      {"-1", 0xFFFFFFFF},
      {"+7", 7},
      {"\t\n3", 3},
      {"00000000000000000000000000000001", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadHexText(c.text), c.value) << '"' << c.text << '"';
  // Only the first 99 characters are read.
  EXPECT_EQ(ReadHexText(std::string(98, '0') + "1"), 1u);
  EXPECT_EQ(ReadHexText(std::string(99, '0') + "1"), 0u);
}

TEST(BitField, ValueTextHasTwoOrFourDigitsAtLeast) {
  EXPECT_EQ(FormatBitValue(0x4, 8), "04");
  EXPECT_EQ(FormatBitValue(0x1C2, 8), "1C2");
  EXPECT_EQ(FormatBitValue(0x4, 24), "0004");
  EXPECT_EQ(FormatBitValue(0x7FC2, 24), "7FC2");
  EXPECT_EQ(FormatBitValue(0xABCDEF, 24), "ABCDEF");
}

}  // namespace
