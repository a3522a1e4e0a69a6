/*
 * Checks the integer parser against a table of texts, and two refusal messages word for word.
 * Blanks around a number are dropped, while stray characters and overflow give no value.
 */
#include "ui/FieldText.h"

#include <gtest/gtest.h>

namespace {

TEST(FieldText, IntegerFields) {
  // The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int literal.
  struct Case {
    const char* text;
    std::optional<int> value;
  } cases[] = {
      {"0", 0},
      {"42", 42},
      {"  -7 ", -7},
      {"+15", 15},
      {"\t100\t", 100},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-", std::nullopt},
      {"12a", std::nullopt},
      {"1 2", std::nullopt},
      {"0x10", std::nullopt},
      {"1.5", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseIntegerField(c.text), c.value) << '"' << c.text << '"';
}

TEST(FieldText, MessagesNameTheLimits) {
  EXPECT_EQ(RangeFieldMessage(0, 100), "Please enter an integer between 0 and 100.");
  EXPECT_EQ(LengthFieldMessage(200), "Please enter no more than 200 characters.");
}

}  // namespace
