/*
 * Checks how a stream address is recognised, split into frequency and title, and copied into a
 * caller's buffer. Recognition and parsing are separate: parsing passes over five characters
 * without comparing them, so a caller that cares about the scheme has to ask IsStreamAddress
 * first.
 */
#include "plugin/StreamAddress.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(StreamAddress, OnlyTheLowerCasePrefixIsClaimed) {
  struct Case {
    const char* address;
    bool ours;
  } cases[] = {
      {"fm://10290 Europa+", true}, {"fm://", true}, {"FM://10290", false}, {"fm:/10290", false},
      {"http://radio", false},      {"", false},     {"fm:", false},        {nullptr, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsStreamAddress(c.address), c.ours) << (c.address ? c.address : "null");
}

TEST(StreamAddress, FrequencyAndTitle) {
  struct Case {
    const char* address;
    int frequency;
    // The name starts after a single space that follows the digits. With no space there is no
    // name, and with nothing after the space the name is empty but the brackets remain. A number
    // too large for an int stops at 2147483647.
    const char* title;
  } cases[] = {
      {"fm://10290 Europa+", 10290, "Europa+ (10290 MHz)"},
      {"fm://10290", 10290, "10290 MHz"},
      {"fm://", 0, "0 MHz"},
      {"fm://10290Europa+", 10290, "10290 MHz"},  // digits run into the name
      {"fm://10290 Radio Maximum FM", 10290, "Radio Maximum FM (10290 MHz)"},
      {"fm://99999", 99999, "99999 MHz"},  // above the band: the card clamps
      {"fm:// 10290", 0, "10290 (0 MHz)"},
      {"FM://10290", 10290, "10290 MHz"},  // the first five characters are passed over
      {"fm", 0, "0 MHz"},
      {"", 0, "0 MHz"},
      {nullptr, 0, "0 MHz"},
      {"fm://-5", 0, "0 MHz"},
      {"fm://99999999999999999999 Big", 2147483647, "Big (2147483647 MHz)"},
      {"fm://10290 ", 10290, " (10290 MHz)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address ? c.address : "null");
    EXPECT_EQ(AddressFrequency(c.address), c.frequency);
    EXPECT_EQ(AddressTitle(c.address), c.title);
  }
}

TEST(StreamAddress, TitleIsCutToTheCallersBuffer) {
  std::string address = "fm://10290 " + std::string(5000, 'x');
  char title[kTitleBufferSize];
  std::memset(title, '#', sizeof title);
  char guard[8];
  std::memset(guard, '#', sizeof guard);
  AddressTitle(address.c_str(), title, sizeof title);
  // One byte is kept for the terminator, so the 5000-character name is cut there and the frequency
  // suffix is lost.
  EXPECT_EQ(std::strlen(title), kTitleBufferSize - 1);
  EXPECT_EQ(std::string(title, 4), "xxxx");

  // Six bytes hold five characters and the terminator.
  char small[6];
  AddressTitle("fm://10290 Europa+", small, sizeof small);
  EXPECT_STREQ(small, "Europ");
  // Room for the terminator alone.
  char one[1] = {'#'};
  AddressTitle("fm://10290", one, sizeof one);
  EXPECT_EQ(one[0], '\0');
  AddressTitle("fm://10290", one, 0);  // nothing written
  AddressTitle("fm://10290", nullptr, 10);
}

}  // namespace
