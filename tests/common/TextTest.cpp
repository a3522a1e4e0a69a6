#include "common/Text.h"

#include <gtest/gtest.h>

TEST(TrimSpaces, SpacesOnly) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {{"  a b  ", "a b"}, {"\ta\t", "\ta\t"}, {"   ", ""}, {"", ""}, {" \t x", "\t x"}};
  for (const auto& c : cases) EXPECT_EQ(TrimSpaces(c.in), c.out) << '[' << c.in << ']';
}

TEST(NoCase, AsciiLettersFoldOthersStay) {
  struct {
    const char* a;
    const char* b;
    int compare;  // sign
    bool starts;  // a starts with b
  } cases[] = {
      {"Europa", "EUROPA", 0, true},   {"fm://10290", "FM://", 1, true}, {"abc", "abd", -1, false},
      {"ab", "abc", -1, false},        {"", "", 0, true},                {"[Playlist]", "[playlist]", 0, true},
      {"\xC4", "\xE4", -1, false},   // code page letters are not folded
      {"_", "a", -1, false},           // '_' stands between the cases: no upper-casing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " ~ " + c.b);
    int sign = CompareNoCase(c.a, c.b);
    EXPECT_EQ((sign > 0) - (sign < 0), c.compare);
    EXPECT_EQ(EqualNoCase(c.a, c.b), c.compare == 0);
    EXPECT_EQ(StartsWithNoCase(c.a, c.b), c.starts);
  }
  EXPECT_TRUE(EndsWithNoCase("C:\\x\\Radio.PLS", ".pls"));
  EXPECT_FALSE(EndsWithNoCase("pls", ".pls"));
  EXPECT_EQ(LowerAscii("Radio \xC5 FM"), "radio \xC5 fm");
}

TEST(AllDigits, DigitsAndNothingElse) {
  EXPECT_TRUE(AllDigits("0123456789"));
  for (const char* text : {"", " 1", "1 ", "-1", "+1", "1.5", "1a"}) EXPECT_FALSE(AllDigits(text)) << text;
}

TEST(OneLine, ControlCharactersAsSpacesAndTrimmed) {
  EXPECT_EQ(OneLine("  Line\r\nbreak\tand\x7F "), "Line  break and");
  EXPECT_EQ(OneLine("\n\t"), "");
  EXPECT_EQ(OneLine("Radio \xC5\xE2"), "Radio \xC5\xE2");  // code page bytes stay
  EXPECT_EQ(TrimChars("\t x \t", " \t"), "x");
}

TEST(TextToNumber, LikeAtol) {
  struct {
    const char* in;
    int out;
  } cases[] = {{"10290", 10290},
               {"  42", 42},
               {"-7", -7},
               {"+3", 3},
               {"5x", 5},
               {"x5", 0},
               {"", 0},
               {"07", 7},
               {"0x1F", 0},
               {"99999999999", 2147483647},
               {"-99999999999", -2147483647 - 1}};
  for (const auto& c : cases) EXPECT_EQ(TextToNumber(c.in), c.out) << c.in;
}

TEST(ZeroPad, PadsOnTheLeftToTheWidth) {
  EXPECT_EQ(ZeroPad("7", 2), "07");
  EXPECT_EQ(ZeroPad("", 2), "00");
  EXPECT_EQ(ZeroPad("123", 2), "123");
  EXPECT_EQ(ZeroPad("9975", 5), "09975");
}

TEST(FieldText, StopsAtTheTerminatorOrTheFieldsEnd) {
  struct Line {
    char name[8];
    char next[8];  // what follows in the structure
  };
  Line full = {{'L', 'i', 'n', 'e', ' ', 'I', 'n', '!'}, {'j', 'u', 'n', 'k', '\0'}};
  EXPECT_EQ(FieldText(full.name), "Line In!");
  Line shorter = {"Mic", "junk"};
  EXPECT_EQ(FieldText(shorter.name), "Mic");
  Line empty = {"", "junk"};
  EXPECT_EQ(FieldText(empty.name), "");
}
