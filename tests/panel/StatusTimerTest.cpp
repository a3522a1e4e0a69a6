#include "panel/StatusTimer.h"

#include <gtest/gtest.h>

#include "PanelFakes.h"
#include "TempDir.h"
#include "TestClock.h"
#include "common/Settings.h"

TEST(StatusGlyph, ByGroupAndMember) {
  struct {
    int status;
    char glyph;
  } cases[] = {{0x44, '0'}, {0x51, 'a'}, {0x62, 'B'}, {0x03, '0'}, {0x00, '/'}, {0x40, '3'}, {0x41, '1'},
               {0x42, '2'}, {0x43, '4'}, {0x47, '4'}, {0x50, 'c'}, {0x53, 'd'}, {0x55, 'd'}, {0x60, 'C'},
               {0x61, 'A'}, {0x63, 'D'}, {0x66, 'D'}, {0x01, '-'}, {0x02, '.'}, {0x07, '0'}, {0x70, '/'},
               {0x30, '/'}, {0xC4, '0'}, {0xD1, 'a'}, {0x48, '3'}};  // bits 7 and 3 play no part
  for (const auto& c : cases) EXPECT_EQ(StatusGlyph(c.status), c.glyph) << std::hex << c.status;
}

TEST(ClockValue, HoursAndMinutesTimesTen) {
  EXPECT_EQ(ClockValue({0, 0}), 0);
  EXPECT_EQ(ClockValue({9, 15}), 9150);
  EXPECT_EQ(ClockValue({23, 59}), 23590);
}

namespace {
// The panel's timer runs through the panel's core and the session.
class StatusTimerTest : public testing::Test {
 protected:
  StatusTimerTest() { SettingsFile().SetPath(dir.File("Etheron.ini")); }
  ~StatusTimerTest() override { SettingsFile().SetPath(""); }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) panel.OnTimer();
  }
  TempDir dir;
  FakeRadio radio;
  FakeChannels channels;
  FakeView view;
  TestClock clock{LocalTime{2026, 12, 25, 12, 0, 0}};
  RadioSession session{radio, channels, SettingsFile(), clock};
  FrontPanelCore panel{session, view};
};
}  // namespace

TEST_F(StatusTimerTest, ClockEveryTenthRunWithABlinkingSeparator) {
  view.now = {0, 0};
  view.separator = 'x';
  std::string separators;
  for (int i = 0; i < 31; ++i) {
    Ticks(1);
    separators += view.separator;
  }
  EXPECT_EQ(view.clockValues, (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(separators.substr(0, 1), ":");  // shown at once on the first run
  EXPECT_EQ(separators, std::string(10, ':') + std::string(10, ';') + std::string(10, ':') + ";");
  EXPECT_EQ(session.Ticks(), 31u);
}

TEST_F(StatusTimerTest, TickCountOutlivesAPanel) {
  Ticks(8);
  FakeView nextPanel;  // a skin change builds a new panel; the counter stays
  FrontPanelCore next(session, nextPanel);
  for (int i = 0; i < 3; ++i) next.OnTimer();
  EXPECT_EQ(nextPanel.clockValues.size(), 1u);
}

TEST_F(StatusTimerTest, StatusGlyphFromTheCard) {
  radio.statusGroup = 0x50;
  radio.stations = {10300};  // 102.90 is on its lower flank: reading 3
  Ticks(2);
  EXPECT_EQ(view.glyphs, "dd");
  EXPECT_EQ(radio.statusReads, 2);
}

TEST_F(StatusTimerTest, CardMissingKeepsOnlyTheClock) {
  radio.ready = false;
  radio.remoteType = 1;
  Ticks(11);
  EXPECT_EQ(view.clockValues.size(), 2u);
  EXPECT_EQ(radio.statusReads, 0);
  EXPECT_EQ(radio.remoteReads, 0);
  EXPECT_TRUE(view.glyphs.empty());
}

TEST_F(StatusTimerTest, RemoteKeysReachTheCommands) {
  radio.remoteTable = {{14, 1001}, {22, 1200}, {27, 1204}, {9, 2}, {16, 40002}};
  view.controls = {{1001, true}, {1200, true}, {0, true}};
  struct {
    int remoteType;
    int code;
    std::vector<int> presses;
    std::vector<int> posted;
  } cases[] = {
      {1, 14, {1001}, {}},  {1, 22, {1200}, {}},          {1, 27, {}, {1204}}, {1, 9, {}, {2}},
      {1, 16, {}, {40002}}, {2, 14, {1001}, {}},          {1, 26, {}, {}},  // not in the table
      {1, 0xFF, {}, {}},    {1, 0x7F00 | 14, {1001}, {}}, {0, 14, {}, {}},  // no remote
  };
  for (const auto& c : cases) {
    radio.remoteType = c.remoteType;
    radio.remoteCode = c.code;
    radio.remoteReads = 0;
    view.presses.clear();
    view.posted.clear();
    Ticks(1);
    EXPECT_EQ(view.presses, c.presses) << c.remoteType << ":" << c.code;
    EXPECT_EQ(view.posted, c.posted) << c.remoteType << ":" << c.code;
    EXPECT_EQ(radio.remoteReads, c.remoteType ? 1 : 0) << c.remoteType << ":" << c.code;
  }
}
