#include "common/Text.h"

#include <gtest/gtest.h>

TEST(TrimSpaces, SpacesOnly) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {{"  a b  ", "a b"}, {"\ta\t", "\ta\t"}, {"   ", ""}, {"", ""}, {" \t x", "\t x"}};
  for (const auto& c : cases) EXPECT_EQ(TrimSpaces(c.in), c.out) << '[' << c.in << ']';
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
