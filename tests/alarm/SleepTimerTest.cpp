#include <gtest/gtest.h>

#include "PanelLog.h"
#include "TestClock.h"
#include "alarm/SleepTimer.h"

TEST(SleepTimer, CyclesItsChoices) {
  TestClock clock({2026, 12, 25, 21, 0, 0});
  PanelLog panel(clock);
  SleepTimer sleep(clock);
  EXPECT_FALSE(sleep.MinutesLeft());
  for (const char* hint : {"Sleep: 15 min", "Sleep: 30 min", "Sleep: 60 min", "Sleep: 90 min", "Sleep: off",
                           "Sleep: 15 min"}) {
    EXPECT_EQ(sleep.Cycle(panel), hint);
  }
  EXPECT_EQ(sleep.MinutesLeft(), 15);
  clock.AdvanceSeconds(61);
  EXPECT_EQ(sleep.MinutesLeft(), 14);  // rounded up
}

TEST(SleepTimer, FadesMutesGivesTheVolumeBackAndCloses) {
  // Across a clock change: the sleep time is real time.
  TestClock clock({2026, 10, 25, 0, 50, 0}, CentralEurope2026());
  PanelLog panel(clock);
  SleepTimer sleep(clock);
  sleep.Cycle(panel);
  for (int ms = 0; ms < 15 * 60000 + 1000 && !panel.closed; ms += 50) {
    clock.AdvanceMs(50);
    sleep.Tick(panel);
  }
  ASSERT_TRUE(panel.closed);
  EXPECT_EQ(panel.events, std::vector<std::string>({"10-25 02:05:00 mute", "10-25 02:05:00 close"}));
  ASSERT_GT(panel.volumes.size(), 500u);  // a fade in 50 ms steps
  EXPECT_EQ(panel.volumes.front(), 48000);  // the fade begins at full volume
  for (size_t i = 1; i + 2 < panel.volumes.size(); ++i) EXPECT_LE(panel.volumes[i], panel.volumes[i - 1]);
  EXPECT_EQ(panel.volumes[panel.volumes.size() - 2], 0);
  EXPECT_EQ(panel.volume, 48000);  // given back, behind the mute
  EXPECT_FALSE(sleep.MinutesLeft());
}

TEST(SleepTimer, TurnedOffDuringTheFadeGivesTheVolumeBack) {
  TestClock clock({2026, 12, 25, 21, 0, 0});
  PanelLog panel(clock);
  SleepTimer sleep(clock);
  sleep.Cycle(panel);
  clock.AdvanceSeconds(15 * 60 - 10);
  sleep.Tick(panel);
  EXPECT_EQ(panel.volume, 16000);
  for (int i = 0; i < 4; ++i) sleep.Cycle(panel);  // 30, 60, 90, off
  EXPECT_EQ(panel.volume, 48000);
  clock.AdvanceSeconds(3600);
  sleep.Tick(panel);
  EXPECT_FALSE(panel.closed);
  EXPECT_TRUE(panel.events.empty());
}
