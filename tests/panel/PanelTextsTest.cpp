#include "panel/PanelTexts.h"

#include <gtest/gtest.h>

#include "PanelFakes.h"

TEST(ChannelLineText, NumberAndNameAsTheStoreHasThem) {
  struct {
    ChannelEntry entry;
    const char* text;
  } cases[] = {{{false, std::nullopt}, "* * *"},
               {{true, std::nullopt}, "5.  - -"},
               {{true, std::string("Europa+")}, "5. Europa+"},
               {{true, std::string()}, "5. "}};
  for (const auto& c : cases) EXPECT_EQ(ChannelLineText(5, c.entry), c.text);
  EXPECT_EQ(ChannelLineText(12, {true, std::string(600, 'x')}), "12. " + std::string(600, 'x'));
  // A frequency of no stored channel shows the station's RDS name.
  EXPECT_EQ(ChannelLineText(5, {true, std::string("Europa+")}, "ROCK"), "ROCK");
  EXPECT_EQ(ChannelLineText(5, {false, std::nullopt}, "ROCK"), "ROCK");
}

TEST(FrequencyDisplayName, TheChannelIsNamedOnlyOnItsOwnFrequency) {
  struct {
    Frequency tuned;
    ChannelEntry channel;
    const char* spoken;
  } cases[] = {{10290, {true, std::string("Europa+")}, "102.90 megahertz, Europa+"},
               {10295, {true, std::string("Europa+")}, "102.95 megahertz"},
               {10290, {true, std::nullopt}, "102.90 megahertz"},
               {10290, {false, std::nullopt}, "102.90 megahertz"}};
  for (const auto& c : cases)
    EXPECT_EQ(FrequencyDisplayName(c.tuned, 10290, c.channel), c.spoken) << c.spoken;
  EXPECT_EQ(FrequencyDisplayName(10290, 10290, {true, std::string("Europa+")}, true),
            "102.90 megahertz, Europa+, muted");
  // Off the channel the station's RDS name is heard.
  EXPECT_EQ(FrequencyDisplayName(10290, 10170, {true, std::string("Talk")}, false, "EUROPA+"),
            "102.90 megahertz, EUROPA+");
}

TEST(HintLineText, MarksTheMuteBesideTheHint) {
  EXPECT_EQ(HintLineText("", false), "");
  EXPECT_EQ(HintLineText("+0.15", false), "+0.15");
  EXPECT_EQ(HintLineText("", true), "Muted");
  EXPECT_EQ(HintLineText("Sleep: 15 min", true), "Sleep: 15 min  Muted");
}

TEST(ButtonHintFor, ColourCycleAndRestore) {
  struct {
    int id;
    SkinColor color;
    const char* text;
  } shows[] = {{1310, {255, 0, 0}, " #10 "},    {1311, {255, 255, 0}, " #11 "},
               {1315, {255, 0, 255}, " #15 "},  {1316, {255, 0, 0}, " #16 "},
               {1309, {255, 0, 255}, " #9 "},   {1300, {0, 255, 0}, " #0 "},
               {1201, {255, 0, 255}, " #-99 "}, {1312, {0, 255, 0}, " #12 "},
               {1313, {0, 255, 255}, " #13 "},  {1314, {0, 0, 255}, " #14 "}};
  for (const auto& c : shows) {
    auto hint = ButtonHintFor(c.id, kButtonSetFocus);
    ASSERT_TRUE(hint) << c.id;
    EXPECT_FALSE(hint->defaultColor);
    EXPECT_EQ(hint->color, c.color) << c.id;
    EXPECT_EQ(hint->text, c.text);
    EXPECT_EQ(hint->durationMs, 2000u);
  }
  auto restore = ButtonHintFor(1310, kButtonKillFocus);
  ASSERT_TRUE(restore);
  EXPECT_TRUE(restore->defaultColor);
  EXPECT_EQ(restore->text, " ");
  EXPECT_EQ(restore->durationMs, 500u);
  EXPECT_FALSE(ButtonHintFor(1310, 0));
}

TEST(CharacterBeep, TenTimesTheCharacterCode) {
  HostRecorder host;
  CharacterBeep('5');
  CharacterBeep('A');
  EXPECT_EQ(host.beeps, (std::vector<std::pair<unsigned, unsigned>>{{530, 100}, {650, 100}}));
}
