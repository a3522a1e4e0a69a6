#pragma once
// The notification area's tip and menu without a window: the tray icon of
// panel/win shows them; tests read them here.

#include <optional>
#include <string>
#include <vector>

#include "radio/Frequency.h"
#include "radio/PanelInterfaces.h"

// "Europa+ — 102.90 MHz" (the dash in the settings' code page); the
// frequency alone for a channel without a name. A station's RDS name, when
// given (the frequency belongs to no stored channel), stands for the channel's.
std::string TrayTip(const ChannelEntry& channel, Frequency tuned, const std::string& stationName = "");

struct TrayItem {
  int command = 0;  // 0: a separator
  std::string text;
  bool checked = false;
};

// What the tray's menu offers now: the stored channels (the current one
// checked), mute, the live pause while it runs, sleep, snooze while the alarm
// sounds, alarm, restore, exit.
struct TrayState {
  int currentChannel = 0;
  bool muted = false;
  std::optional<int> sleepMinutes;
  bool alarmSounding = false;
  // While the live pause runs: whether it holds the sound.
  std::optional<bool> livePaused;
};
std::vector<TrayItem> TrayMenuItems(ChannelLookup& channels, const TrayState& state);
// The menu as lines, the record a test reads: "text" or "* text" when checked, "-" a separator.
std::string TrayMenuText(const std::vector<TrayItem>& items);
