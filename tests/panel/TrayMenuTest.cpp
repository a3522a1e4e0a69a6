// The tray's tip and menu without a window.
#include <gtest/gtest.h>

#include "PanelFakes.h"
#include "panel/TrayMenu.h"
#include "radio/CommandIds.h"

namespace {

TEST(TrayTip, NamesTheChannelAndTheTunedFrequency) {
  EXPECT_EQ(TrayTip({true, "Europa+"}, 10290), "Europa+ \x97 102.90 MHz");
  // Off the channel's frequency: the tuned one.
  EXPECT_EQ(TrayTip({true, "Europa+"}, 10295), "Europa+ \x97 102.95 MHz");
  EXPECT_EQ(TrayTip({true, std::nullopt}, 8750), "87.50 MHz");
  EXPECT_EQ(TrayTip({true, ""}, 10000), "100.00 MHz");
  EXPECT_EQ(TrayTip({}, 10801), "108.01 MHz");
  EXPECT_EQ(TrayTip({true, "Talk"}, 10290, "EUROPA+"), "EUROPA+ \x97 102.90 MHz");
}

TEST(TrayMenu, ListsTheStoredChannelsThenTheCommands) {
  FakeChannels channels;
  channels.Store(0, 8800, "Zero");
  channels.Store(2, 10290, "Europa+");
  channels.Store(100, 10800);  // the last channel, without a name
  TrayState state;
  state.currentChannel = 2;
  state.muted = true;
  state.sleepMinutes = 30;
  std::vector<TrayItem> items = TrayMenuItems(channels, state);
  EXPECT_EQ(TrayMenuText(items),
            "0. Zero\r\n* 2. Europa+\r\n100.\r\n-\r\n* Mute\r\n* Sleep (30 min)\r\nAlarm...\r\n-\r\nRestore\r\nExit");
  EXPECT_EQ(items[1].command, kCmdPresetFirst + 2);
  EXPECT_EQ(items[2].command, kCmdPresetLast);
  EXPECT_EQ(items.back().command, kCmdClose);

  // No channels, the alarm sounding: no leading separator, snooze offered.
  FakeChannels none;
  state = {};
  state.alarmSounding = true;
  EXPECT_EQ(TrayMenuText(TrayMenuItems(none, state)), "Mute\r\nSleep\r\nSnooze\r\nAlarm...\r\n-\r\nRestore\r\nExit");

  // The live pause running, holding the sound.
  state = {};
  state.livePaused = true;
  EXPECT_EQ(TrayMenuText(TrayMenuItems(none, state)),
            "Mute\r\n* Pause\r\nBack 10 s\r\nLive\r\nSleep\r\nAlarm...\r\n-\r\nRestore\r\nExit");
}

}  // namespace
