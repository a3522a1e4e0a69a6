// The clock radio's window side without its window: the tray's tip and
// menu, the media keys and the hot keys as the settings name them.
#include <gtest/gtest.h>

#include "PanelFakes.h"
#include "TempDir.h"
#include "panel/ClockRadioShell.h"
#include "radio/CommandIds.h"

namespace {

// The byte \x97 is the dash of the Windows-1252 code page. The space after it also ends the hex
// escape, which would otherwise take in the digits that follow.
TEST(TrayTip, NamesTheChannelAndTheTunedFrequency) {
  EXPECT_EQ(TrayTip({true, "Europa+"}, 10290), "Europa+ \x97 102.90 MHz");
  // Off the channel's frequency: the tuned one.
  EXPECT_EQ(TrayTip({true, "Europa+"}, 10295), "Europa+ \x97 102.95 MHz");
  // A missing name and an empty one both leave the frequency alone, without a dash in front of it.
  EXPECT_EQ(TrayTip({true, std::nullopt}, 8750), "87.50 MHz");
  EXPECT_EQ(TrayTip({true, ""}, 10000), "100.00 MHz");
  EXPECT_EQ(TrayTip({}, 10801), "108.01 MHz");
}

// A leading "* " marks the current channel and each switch that is on. The sleep time appears only
// while it is set, and a channel without a name keeps just its number and dot.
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
  // The command comes from the channel's number, not its place in the menu: the second item is
  // channel 2 and sends kCmdPresetFirst + 2.
  EXPECT_EQ(items[1].command, kCmdPresetFirst + 2);
  EXPECT_EQ(items[2].command, kCmdPresetLast);
  EXPECT_EQ(items.back().command, kCmdClose);

  // No channels, the alarm sounding: no leading separator, snooze offered.
  FakeChannels none;
  state = {};
  state.alarmSounding = true;
  EXPECT_EQ(TrayMenuText(TrayMenuItems(none, state)), "Mute\r\nSleep\r\nSnooze\r\nAlarm...\r\n-\r\nRestore\r\nExit");
}

// The expected command has three outcomes: a command to run, 0 for a key that is taken but needs
// no action, and nullopt for a key left to the system. Since kCmdMute toggles, stop, play and
// pause must look at the muted state first, or pausing twice would bring the sound back.
TEST(MediaKeys, MapToThePanelsCommands) {
  struct Case {
    int appCommand;
    bool muted;
    std::optional<int> command;
  } cases[] = {
      {11, false, kCmdNextChannel},  {12, false, kCmdPreviousChannel},
      {14, false, kCmdMute},         {14, true, kCmdMute},  // play/pause toggles
      {13, false, kCmdMute},         {13, true, 0},         // stop only mutes
      {46, true, kCmdMute},          {46, false, 0},        // play unmutes
      {47, false, kCmdMute},         {47, true, 0},         // pause mutes
      {10, false, kCmdVolumeUp},     {9, false, kCmdVolumeDown},
      {8, true, kCmdMute},           {1, false, std::nullopt},  // browser back: the system's
      {0, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.appCommand) + (c.muted ? " muted" : ""));
    EXPECT_EQ(MediaKeyCommand(c.appCommand, c.muted), c.command);
  }
}

TEST(MediaKeys, AnyCommandButSnoozeRestoreAndAlarmEndsTheAlarm) {
  for (int command : {kCmdNextChannel, kCmdMute, kCmdVolumeUp, kCmdSleep, kCmdPresetFirst + 3, kCmdEscape})
    EXPECT_TRUE(DismissesAlarm(command)) << command;
  for (int command : {kCmdSnooze, kCmdRestore, kCmdAlarm}) EXPECT_FALSE(DismissesAlarm(command)) << command;
}

// The modifier bits add up: Alt 1, Ctrl 2, Shift 4, Win 8, so Ctrl+Alt gives 3 and Shift+Ctrl
// gives 6. Function keys run on from F1 at 0x70, which puts F9 at 0x78 and F24 at 0x87. Letter
// case and spaces around the plus do not matter, but exactly one known key must follow the
// modifiers.
TEST(HotKeys, ReadAsTheSettingsWriteThem) {
  struct Case {
    const char* text;
    bool valid;
    unsigned modifiers;
    unsigned virtualKey;
  } cases[] = {
      {"Ctrl+Alt+Right", true, 3, 0x27}, {"win+f9", true, 8, 0x78},  {"Shift + Ctrl + S", true, 6, 'S'},
      {"F24", true, 0, 0x87},            {"Ctrl+7", true, 2, '7'},    {"Ctrl+Add", true, 2, 0x6B},
      {"F25", false, 0, 0},              {"F0", false, 0, 0},         {"Hyper+S", false, 0, 0},
      {"Ctrl+", false, 0, 0},            {"", false, 0, 0},           {"Ctrl+Alt", false, 0, 0},
      {"Ctrl+SS", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<HotKey> key = ParseHotKey(c.text);
    ASSERT_EQ(key.has_value(), c.valid);
    if (!key) continue;
    EXPECT_EQ(key->modifiers, c.modifiers);
    EXPECT_EQ(key->virtualKey, c.virtualKey);
  }
}

TEST(HotKeys, OffUnlessTurnedOnAndADamagedKeyIsNamed) {
  TempDir dir;
  ProfileFile settings(dir.File("Etheron.ini"));
  dir.Write("Etheron.ini", "[HotKeys]\r\nNextChannel=Ctrl+Alt+Right\r\nMute=Ctrl+Hyper\r\nSleep=Win+F9\r\n");
  std::vector<std::string> damaged;
  // While hot keys are off the damaged entry is not reported either, so a user who never turned
  // them on gets no complaint.
  EXPECT_TRUE(LoadHotKeys(settings, &damaged).empty()) << "off by default";
  EXPECT_TRUE(damaged.empty());

  dir.Write("Etheron.ini",
            "[HotKeys]\r\nOn=1\r\nNextChannel=Ctrl+Alt+Right\r\nMute=Ctrl+Hyper\r\nSleep=Win+F9\r\n");
  // The same settings object must pick up the rewritten file. The entry that cannot be parsed is
  // left out and reported as its whole "name=value" text, without costing the valid ones their
  // bindings.
  std::vector<HotKeyBinding> bindings = LoadHotKeys(settings, &damaged);
  ASSERT_EQ(bindings.size(), 2u);
  EXPECT_EQ(bindings[0].command, kCmdNextChannel);
  EXPECT_EQ(bindings[0].text, "Ctrl+Alt+Right");
  EXPECT_EQ(bindings[1].command, kCmdSleep);
  EXPECT_EQ(damaged, std::vector<std::string>{"Mute=Ctrl+Hyper"});
}

}  // namespace
