#include "radio/StationAddress.h"

#include <gtest/gtest.h>

#include <cstring>

#include "plugin/PlayerEntries.h"  // the player's title buffer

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
    const char* title;
  } cases[] = {
      {"fm://10290 Europa+", 10290, "Europa+ (102.90 MHz)"},
      {"fm://10290", 10290, "102.90 MHz"},
      {"fm://", 0, "0.00 MHz"},
      {"fm://10290Europa+", 10290, "102.90 MHz"},  // digits run into the name
      {"fm://10290 Radio Maximum FM", 10290, "Radio Maximum FM (102.90 MHz)"},
      {"fm://99999", 99999, "999.99 MHz"},  // above the band: the card clamps
      {"fm:// 10290", 0, "10290 (0.00 MHz)"},
      {"FM://10290", 10290, "102.90 MHz"},  // the first five characters are passed over
      {"fm", 0, "0.00 MHz"},
      {"", 0, "0.00 MHz"},
      {nullptr, 0, "0.00 MHz"},
      {"fm://-5", 0, "0.00 MHz"},
      {"fm://99999999999999999999 Big", 2147483647, "Big (21474836.47 MHz)"},
      {"fm://10290 ", 10290, " (102.90 MHz)"},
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
  EXPECT_EQ(std::strlen(title), kTitleBufferSize - 1);
  EXPECT_EQ(std::string(title, 4), "xxxx");

  char small[6];
  AddressTitle("fm://10290 Europa+", small, sizeof small);
  EXPECT_STREQ(small, "Europ");
  char one[1] = {'#'};
  AddressTitle("fm://10290", one, sizeof one);
  EXPECT_EQ(one[0], '\0');
  AddressTitle("fm://10290", one, 0);  // nothing written
  AddressTitle("fm://10290", nullptr, 10);
}

// The one grammar of the lists, the playlists and the command line.
TEST(StationAddress, ReadsWhatThePeersWrite) {
  struct Case {
    const char* address;
    bool read;
    Frequency frequency;
    const char* label;
  } cases[] = {
      {"fm://10290 Europa+", true, 10290, "Europa+"},
      {"fm://10290", true, 10290, ""},
      {"fm://10290/", true, 10290, ""},                     // as a browser hands a link over
      {"fm://10290/%20Europa+", true, 10290, "Europa+"},    // the space escaped
      {"fm://10290%20Radio Jazz", true, 10290, "Radio Jazz"},
      {"fm://10290  two spaces ", true, 10290, " two spaces "},  // the label as it stands
      {"fm://999999", true, 999999, ""},
      {"fm://0", true, 0, ""},                              // the ranges refuse it, not the grammar
      {"fm://1234567", false, 0, ""},                       // more digits than any frequency needs
      {"fm://99999999999999999999 Big", false, 0, ""},
      {"fm://", false, 0, ""},
      {"fm:// 10290", false, 0, ""},
      {"fm://10290x", false, 0, ""},
      {"fm://1029O", false, 0, ""},
      {"fm://10290//", false, 0, ""},
      {"fm://-5", false, 0, ""},
      {"FM://10290 A", true, 10290, "A"},                   // a scheme in any case (the player's claim stays exact)
      {"fm:10290", false, 0, ""},
      {"http://radio", false, 0, ""},
      {"", false, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    Frequency f = -1;
    std::string label = "unchanged";
    EXPECT_EQ(ReadStationAddress(c.address, f, label), c.read);
    if (!c.read) continue;
    EXPECT_EQ(f, c.frequency);
    EXPECT_EQ(label, c.label);
  }
}

TEST(StationAddress, WrittenAddressesReadBack) {
  EXPECT_EQ(StationAddress(10290, "Europa+"), "fm://10290 Europa+");
  EXPECT_EQ(StationAddress(7010), "fm://7010");
  EXPECT_EQ(StationAddress(7010, " \t "), "fm://7010");
  // A label stays on the address's line; code page bytes stay as they are.
  EXPECT_EQ(StationAddress(9850, "Line\r\nbreak\tand tab "), "fm://9850 Line  break and tab");
  EXPECT_EQ(StationAddress(10290, "Radio \xC5\xE2"), "fm://10290 Radio \xC5\xE2");
  Frequency f = 0;
  std::string label;
  ASSERT_TRUE(ReadStationAddress(StationAddress(8910, "Radio Jazz"), f, label));
  EXPECT_EQ(f, 8910);
  EXPECT_EQ(label, "Radio Jazz");
}

}  // namespace
