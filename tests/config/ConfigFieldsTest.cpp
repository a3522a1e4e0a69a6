// The pages' fields as text: what each kind shows and which texts it takes
// back, with the message of a refusal; the remote buttons, the slider tone.
#include "config/ConfigFields.h"

#include <gtest/gtest.h>

namespace {

// The same text can pass for one kind and fail for another: "100" is 256 as a HexByte, above FF
// and refused, but decimal 100 as a DelayMs, the highest delay taken.
TEST(ConfigFields, ReadOrRefuse) {
  // The marker must differ from every value an accepted row expects; 0xFFFFFFFF could not serve,
  // since HexWord accepts it.
  constexpr uint32_t kRefused = 0xDEADBEEF;
  struct Case {
    FieldKind kind;
    const char* text;
    uint32_t value;  // kRefused: refused
  } cases[] = {
      {FieldKind::HexByte, "FF", 0xFF},
      {FieldKind::HexByte, "0xff", 0xFF},
      {FieldKind::HexByte, "c2", 0xC2},
      {FieldKind::HexByte, "0", 0},
      {FieldKind::HexByte, "1fz", 0x1F},  // reading stops at the first other character
      {FieldKind::HexByte, "100", kRefused},
      {FieldKind::HexByte, "zz", kRefused},
      {FieldKind::HexByte, "", kRefused},
      {FieldKind::HexByte, "-1", kRefused},
      {FieldKind::HexWord, "7FC2", 0x7FC2},
      {FieldKind::HexWord, "0xFFFFFFFF", 0xFFFFFFFF},
      {FieldKind::HexWord, "100000000", kRefused},  // more than 32 bits
      {FieldKind::HexWord, "x", kRefused},
      {FieldKind::BandLimit, "6400", 6400},
      {FieldKind::BandLimit, "-5", static_cast<uint32_t>(-5)},
      {FieldKind::BandLimit, "64.00", kRefused},
      {FieldKind::BandLimit, "", kRefused},
      {FieldKind::DelayMs, "0", 0},
      {FieldKind::DelayMs, "100", 100},
      {FieldKind::DelayMs, "101", kRefused},
      {FieldKind::DelayMs, "-1", kRefused},
      {FieldKind::DelayMs, "ten", kRefused},
  };
  for (const Case& c : cases) {
    FieldRead read = ReadField(c.kind, c.text);
    SCOPED_TRACE(c.text);
    if (c.value == kRefused) {
      EXPECT_FALSE(read.value);
      EXPECT_FALSE(read.message.empty());
    } else {
      // An empty value has to end the test here, because the next line dereferences it.
      ASSERT_TRUE(read.value);
      EXPECT_EQ(*read.value, c.value);
    }
  }
}

TEST(ConfigFields, RefusalsSayWhatIsAsked) {
  EXPECT_EQ(ReadField(FieldKind::HexByte, "100").message,
            "Please enter a whole number from 0 to 255, in hexadecimal (0 to FF).");
  EXPECT_EQ(ReadField(FieldKind::BandLimit, "x").message, "Please enter an integer.");
  // A delay can be refused in two ways: text that is no number gets the plain integer message,
  // while a number out of range, such as 101, gets the one that names the limits.
  EXPECT_EQ(ReadField(FieldKind::DelayMs, "x").message, "Please enter an integer.");
  EXPECT_EQ(ReadField(FieldKind::DelayMs, "101").message, "Please enter an integer between 0 and 100.");
}

TEST(ConfigFields, Shown) {
  EXPECT_EQ(FormatField(FieldKind::HexByte, 0xC2), "C2");
  // Hex is padded with zeros to two digits for a byte and four for a word; longer words are shown
  // whole.
  EXPECT_EQ(FormatField(FieldKind::HexByte, 0x4), "04");
  EXPECT_EQ(FormatField(FieldKind::HexWord, 0x7FC2), "7FC2");
  EXPECT_EQ(FormatField(FieldKind::HexWord, 0x4), "0004");
  EXPECT_EQ(FormatField(FieldKind::HexWord, 0xFFFFFFFF), "FFFFFFFF");
  // Band limits are shown signed, so the -5 that ReadField returns as its unsigned 32-bit pattern
  // appears as "-5" again.
  EXPECT_EQ(FormatField(FieldKind::BandLimit, -5), "-5");
  EXPECT_EQ(FormatField(FieldKind::DelayMs, 10), "10");
}

TEST(ConfigFields, RemoteButtonsAndSliderTone) {
  EXPECT_EQ(RemoteButtonFor(0), 0);
  EXPECT_EQ(RemoteButtonFor(2), 2);
  // Numbers on either side of the buttons' range, 3 and -1 here, select no button.
  EXPECT_EQ(RemoteButtonFor(3), kNoRemoteChoice);
  EXPECT_EQ(RemoteButtonFor(-1), kNoRemoteChoice);
  // The pitch follows the second argument: 0 gives 1000 Hz and 2 gives 1400 Hz. The result is
  // empty when no tone is due, as for kSliderEndMove.
  EXPECT_EQ(SliderToneFor(5, 0)->frequencyHz, 1000u);  // TB_THUMBTRACK
  EXPECT_EQ(SliderToneFor(0, 2)->frequencyHz, 1400u);
  EXPECT_EQ(SliderToneFor(0, 2)->durationMs, 30u);
  EXPECT_FALSE(SliderToneFor(kSliderEndMove, 2)) << "the end of a move is silent";
}

}  // namespace
