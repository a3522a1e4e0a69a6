#include "rds/RdsDecoder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/CodePage.h"
#include "rds/RdsBlock.h"
#include "rds/RdsProgramme.h"
#include "rds/RdsText.h"

namespace {

using namespace rds;

constexpr uint16_t kPi = 0xC201;
constexpr int kPty = 10;

std::vector<Block> Group(uint16_t a, uint16_t b, uint16_t c, uint16_t d, bool cPrime = false) {
  return {{kBlockA, a, 0, true},
          {kBlockB, b, 0, true},
          {static_cast<uint8_t>(cPrime ? kBlockCPrime : kBlockC), c, 0, true},
          {kBlockD, d, 0, true}};
}

uint16_t Pair(const std::string& text, size_t at) {
  return static_cast<uint16_t>((static_cast<uint8_t>(text[at]) << 8) | static_cast<uint8_t>(text[at + 1]));
}

std::vector<Block> PsGroup(const std::string& ps, int segment, uint16_t pi = kPi) {
  return Group(pi, static_cast<uint16_t>((kPty << 5) | (1 << 3) | segment), 0xE0CD, Pair(ps, 2 * segment));
}

std::vector<Block> TextGroup(const std::string& text, int flag, int segment) {
  std::string padded = text + std::string(64, ' ');
  return Group(kPi, static_cast<uint16_t>((2 << 12) | (kPty << 5) | (flag << 4) | segment), Pair(padded, 4 * segment),
               Pair(padded, 4 * segment + 2));
}

class Decoding : public ::testing::Test {
 protected:
  unsigned Feed(const std::vector<Block>& blocks) {
    unsigned change = 0;
    for (const Block& block : blocks) change |= decoder.Take(block);
    return change;
  }
  // Every segment of a name once, in turn.
  unsigned SendPs(const std::string& ps, uint16_t pi = kPi) {
    unsigned change = 0;
    for (int segment = 0; segment < 4; ++segment) change |= Feed(PsGroup(ps, segment, pi));
    return change;
  }
  const Station& Now() const { return decoder.Current(); }

  Decoder decoder;
};

TEST(RdsBlockTest, CheckWordsAreTheStandardsCrcWithOffsets) {
  // 0x0000 with offset A is the offset itself; a known block: PI 0xC201.
  EXPECT_EQ(EncodeBlock(0, kBlockA), 0x0FCu);
  EXPECT_EQ(CheckBits(0x0001), 0x1B9u);  // x^10 mod g(x): the generator's low bits
  for (uint16_t information : {0x0000, 0xC201, 0xFFFF, 0x1234}) {
    uint32_t block = EncodeBlock(information, kBlockCPrime);
    uint16_t syndrome = CheckBits(static_cast<uint16_t>(block >> 10)) ^ (block & 0x3FF);
    EXPECT_EQ(syndrome, kOffsetWord[kBlockCPrime]);
    // An error adds its own syndrome, whatever the information.
    uint32_t hit = block ^ (3u << 12);
    EXPECT_EQ(CheckBits(static_cast<uint16_t>(hit >> 10)) ^ (hit & 0x3FF), syndrome ^ ErrorSyndrome(3u << 12));
  }
}

TEST_F(Decoding, PsShowsOnlyOnceEveryCharacterCameTwice) {
  EXPECT_EQ(SendPs("EUROPA+ ") & kPsChanged, 0u);
  EXPECT_EQ(Now().ps, "");
  EXPECT_TRUE(Now().piKnown);  // four groups: the PI came four times
  EXPECT_EQ(Now().pi, kPi);
  EXPECT_EQ(Now().pty, kPty);
  EXPECT_NE(SendPs("EUROPA+ ") & kPsChanged, 0u);
  EXPECT_EQ(Now().ps, "EUROPA+ ");
}

TEST_F(Decoding, ANameChangedMidCycleIsNeverShownAsABlend) {
  SendPs("EUROPA+ ");
  SendPs("EUROPA+ ");
  // The new name begins in the middle of the cycle, segment 2.
  std::vector<std::string> shown;
  for (int round = 0; round < 3; ++round) {
    for (int segment : {2, 3, 0, 1}) {
      if (Feed(PsGroup("RADIO 7 ", segment)) & kPsChanged) shown.push_back(Now().ps);
      EXPECT_TRUE(Now().ps == "EUROPA+ " || Now().ps == "RADIO 7 ") << Now().ps;
    }
  }
  EXPECT_EQ(shown, std::vector<std::string>{"RADIO 7 "});
}

TEST_F(Decoding, ABadBlockOrAReadWithoutSyncDropsItsGroup) {
  struct Case {
    const char* what;
    int at;
    Block replaced;
  };
  const Case cases[] = {
      {"uncorrectable D", 3, {kBlockD, 0x4142, 2, true}},
      {"uncorrectable C", 2, {kBlockC, 0, 3, true}},
      {"no sync", 3, {kBlockD, 0x4142, 0, false}},
      {"C' in a version A group", 2, {kBlockCPrime, 0, 0, true}},
      {"out of order", 2, {kBlockD, 0x4142, 0, true}},
  };
  for (const Case& c : cases) {
    Decoder fresh;
    decoder = fresh;
    SendPs("EUROPA+ ");
    // Segment 0 comes twice more, but each time with one block bad: the
    // letters "EU" are never confirmed a second way.
    for (int i = 0; i < 2; ++i) {
      SendPs("XXROPA+ ");
      std::vector<Block> group = PsGroup("EUROPA+ ", 0);
      group[c.at] = c.replaced;
      Feed(group);
    }
    SendPs("XXROPA+ ");
    EXPECT_EQ(Now().ps, "XXROPA+ ") << c.what;
  }
  // A corrected block counts as good.
  decoder = Decoder();
  for (int i = 0; i < 2; ++i) {
    for (int segment = 0; segment < 4; ++segment) {
      std::vector<Block> group = PsGroup("EUROPA+ ", segment);
      group[3].error = 1;
      Feed(group);
    }
  }
  EXPECT_EQ(Now().ps, "EUROPA+ ");
}

TEST_F(Decoding, OneStrayPiClearsNothingAConfirmedNewOneClearsAll) {
  SendPs("EUROPA+ ");
  SendPs("EUROPA+ ");
  Feed(PsGroup("XXXXXXXX", 0, 0x1234));  // one group of another PI
  EXPECT_EQ(Now().pi, kPi);
  EXPECT_EQ(Now().ps, "EUROPA+ ");
  Feed(PsGroup("EUROPA+ ", 1));
  Feed(PsGroup("XXXXXXXX", 0, 0x1234));  // not twice in a row
  EXPECT_EQ(Now().pi, kPi);

  unsigned change = Feed(PsGroup("XXXXXXXX", 0, 0x1234)) | Feed(PsGroup("XXXXXXXX", 0, 0x1234));
  EXPECT_NE(change & kCleared, 0u);
  EXPECT_EQ(Now().pi, 0x1234);
  EXPECT_EQ(Now().ps, "");
  EXPECT_EQ(Now().radioText, "");
}

TEST_F(Decoding, ClearForgetsEverything) {
  SendPs("EUROPA+ ");
  SendPs("EUROPA+ ");
  decoder.Clear();
  EXPECT_FALSE(Now().piKnown);
  EXPECT_EQ(Now().ps, "");
  EXPECT_EQ(Now().pty, -1);
  SendPs("EUROPA+ ");  // and the old receptions count no more
  EXPECT_EQ(Now().ps, "");
}

TEST_F(Decoding, RadioTextIsCompleteAtItsEndOrItsLastSegment) {
  std::string text = "Hello world\r";  // three segments up to the carriage return
  Feed(TextGroup(text, 0, 0));
  Feed(TextGroup(text, 0, 2));
  EXPECT_EQ(Now().radioText, "");  // segment 1 is missing
  EXPECT_NE(Feed(TextGroup(text, 0, 1)) & kRadioTextChanged, 0u);
  EXPECT_EQ(Now().radioText, "Hello world");

  std::string full(64, 'x');
  full.replace(0, 4, "Full");
  for (int segment = 15; segment >= 0; --segment) Feed(TextGroup(full, 1, segment));
  EXPECT_EQ(Now().radioText, full);
}

TEST_F(Decoding, RadioTextNeverMixesAcrossItsFlag) {
  std::string first = "AAAABBBBCCCC\r";
  for (int segment = 0; segment < 4; ++segment) Feed(TextGroup(first, 0, segment));
  EXPECT_EQ(Now().radioText, "AAAABBBBCCCC");
  // The flag toggles: a new text, whose segment 1 and 2 were heard only
  // under the old flag.
  std::string second = "XXXXYYYYZZZZ\r";
  Feed(TextGroup(second, 1, 0));
  Feed(TextGroup(second, 1, 3));
  EXPECT_EQ(Now().radioText, "AAAABBBBCCCC");
  Feed(TextGroup(second, 1, 1));
  Feed(TextGroup(second, 1, 2));
  EXPECT_EQ(Now().radioText, "XXXXYYYYZZZZ");
}

TEST_F(Decoding, VersionBGroupsTakeThePiFromCPrime) {
  uint16_t b = static_cast<uint16_t>((1 << 11) | (kPty << 5));
  for (int round = 0; round < 2; ++round)
    for (int segment = 0; segment < 4; ++segment)
      Feed(Group(kPi, static_cast<uint16_t>(b | segment), kPi, Pair("RADIO 7 ", 2 * segment), true));
  EXPECT_EQ(Now().ps, "RADIO 7 ");
}

TEST(RdsProgrammeTest, TypesAreNamedInEitherTable) {
  struct Case {
    int pty;
    const char* rds;
    const char* rbds;
  };
  const Case cases[] = {
      {1, "News", "News"},         {5, "Education", "Rock"},    {10, "Pop Music", "Country"},
      {18, "Children's Progs", "Language"}, {27, "Oldies Music", ""},  // unassigned in RBDS
      {29, "Documentary", "Weather"}, {31, "Alarm", "Emergency"}, {0, "", ""},
      {-1, "", ""},                {32, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PtyName(c.pty, false), c.rds) << c.pty;
    EXPECT_EQ(PtyName(c.pty, true), c.rbds) << c.pty;
  }
}

// A 4A group: the day as MJD, the hour and minute in UTC, the offset.
std::vector<Block> ClockGroup(uint32_t mjd, int hour, int minute, int halfHours, uint16_t pi = kPi) {
  int sign = halfHours < 0 ? 1 : 0;
  uint16_t b = static_cast<uint16_t>((4 << 12) | (kPty << 5) | ((mjd >> 15) & 3));
  uint16_t c = static_cast<uint16_t>(((mjd & 0x7FFF) << 1) | (hour >> 4));
  uint16_t d = static_cast<uint16_t>(((hour & 0xF) << 12) | (minute << 6) | (sign << 5) |
                                     (halfHours < 0 ? -halfHours : halfHours));
  return Group(pi, b, c, d);
}

std::string TimeShown(const Station& s) {
  return s.timeKnown ? StationTimeText(&s.time, 0) : "";
}

TEST_F(Decoding, TheClockIsOfferedAfterTwoMinutesInARow) {
  struct Case {
    uint32_t mjd;
    int hour, minute, halfHours;  // of the first group; the second a minute later
    const char* shown;
  };
  const Case cases[] = {
      {51544, 0, 0, 0, "Station's time: 2000-01-01 00:01 (UTC+00:00)"},
      {51603, 12, 0, 0, "Station's time: 2000-02-29 12:01 (UTC+00:00)"},      // a leap day
      {60000, 23, 59, 2, "Station's time: 2023-02-26 01:00 (UTC+01:00)"},     // the second on the next day
      {58849, 2, 10, -7, "Station's time: 2019-12-31 22:41 (UTC-03:30)"},     // west, half an hour
      {60675, 20, 30, 11, "Station's time: 2025-01-01 02:01 (UTC+05:30)"},
  };
  for (const Case& c : cases) {
    decoder.Clear();
    EXPECT_EQ(Feed(ClockGroup(c.mjd, c.hour, c.minute, c.halfHours)) & kTimeChanged, 0u);
    EXPECT_FALSE(Now().timeKnown) << c.shown;
    int minute = c.minute + 1, hour = c.hour;
    uint32_t mjd = c.mjd;
    if (minute == 60) minute = 0, ++hour;
    if (hour == 24) hour = 0, ++mjd;
    EXPECT_NE(Feed(ClockGroup(mjd, hour, minute, c.halfHours)) & kTimeChanged, 0u);
    EXPECT_EQ(TimeShown(Now()), c.shown);
  }
  // Asked later, the time has gone on from the last group.
  EXPECT_EQ(StationTimeText(&Now().time, 125000), "Station's time: 2025-01-01 02:03 (UTC+05:30)");
  EXPECT_EQ(StationTimeText(nullptr, 0), "No time from the station yet");
}

TEST_F(Decoding, ClockGroupsThatDisagreeOfferNoTime) {
  struct Case {
    const char* what;
    std::vector<Block> first, second;
  };
  const Case cases[] = {
      {"two minutes apart", ClockGroup(60000, 10, 0, 2), ClockGroup(60000, 10, 2, 2)},
      {"the same minute twice", ClockGroup(60000, 10, 0, 2), ClockGroup(60000, 10, 0, 2)},
      {"a minute back", ClockGroup(60000, 10, 1, 2), ClockGroup(60000, 10, 0, 2)},
      {"another offset", ClockGroup(60000, 10, 0, 2), ClockGroup(60000, 10, 1, 3)},
      {"another day", ClockGroup(60000, 10, 0, 2), ClockGroup(60001, 10, 1, 2)},
      {"an hour that cannot be", ClockGroup(60000, 24, 0, 2), ClockGroup(60001, 0, 1, 2)},
      {"a minute that cannot be", ClockGroup(60000, 10, 60, 2), ClockGroup(60000, 11, 1, 2)},
      {"a stray station's", ClockGroup(60000, 10, 0, 2, 0x1234), ClockGroup(60000, 10, 1, 2)},
  };
  for (const Case& c : cases) {
    decoder.Clear();
    SendPs("EUROPA+ ");  // the station's PI is known: a stray one's clock counts not
    Feed(c.first);
    Feed(c.second);
    EXPECT_FALSE(Now().timeKnown) << c.what << ": " << TimeShown(Now());
  }

  // An offered time that the next group contradicts is withdrawn, until two
  // agree again; a tune forgets it.
  decoder.Clear();
  Feed(ClockGroup(60000, 10, 0, 2));
  Feed(ClockGroup(60000, 10, 1, 2));
  ASSERT_TRUE(Now().timeKnown);
  EXPECT_NE(Feed(ClockGroup(60000, 15, 37, 2)) & kTimeChanged, 0u);
  EXPECT_FALSE(Now().timeKnown);
  Feed(ClockGroup(60000, 10, 2, 2));
  EXPECT_FALSE(Now().timeKnown);
  Feed(ClockGroup(60000, 10, 3, 2));
  EXPECT_EQ(TimeShown(Now()), "Station's time: 2023-02-25 11:03 (UTC+01:00)");
  decoder.Clear();
  EXPECT_FALSE(Now().timeKnown);
  Feed(ClockGroup(60000, 10, 4, 2));
  EXPECT_FALSE(Now().timeKnown);
}

TEST(RdsTextTest, TheTablesCharactersReachTheCodePage) {
  struct Case {
    std::string codes;
    std::string cp1252;
  };
  const Case cases[] = {
      {"EUROPA+", "EUROPA+"},
      {"M\x91nner", "M\xE4nner"},        // 0x91 is a-umlaut, not Latin-1's
      {"\x8D\xA9", "\xDF\x80"},           // sharp s, the euro sign
      {"\xAB 5", "$ 5"},                  // the dollar sign lives at 0xAB
      {"\xA1\xA8", "??"},                 // alpha and pi: not in 1252
      {std::string("\x01", 1), "?"},      // a control code names no letter
  };
  std::unique_ptr<CodePage> page = NumberedCodePage(1252);
  ASSERT_TRUE(page);
  CodePage* previous = SetCodePage(page.get());
  for (const Case& c : cases) EXPECT_EQ(TextOf(c.codes), c.cp1252) << c.codes;
  SetCodePage(previous);
  EXPECT_EQ(CodeOf(0xE4), 0x91);
  EXPECT_EQ(CodePoint(0x91), 0xE4u);
}

}  // namespace
