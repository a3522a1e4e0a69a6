#include "panel/TrayMenu.h"

#include <cstdio>

#include "radio/CommandIds.h"

std::string TrayTip(const ChannelEntry& channel, Frequency tuned, const std::string& stationName) {
  std::string mhz = MhzText(tuned) + " MHz";
  // The em dash of code pages 1251 and 1252.
  if (!stationName.empty()) return stationName + " \x97 " + mhz;
  if (!channel.found || !channel.name || channel.name->empty()) return mhz;
  return *channel.name + " \x97 " + mhz;
}

std::vector<TrayItem> TrayMenuItems(ChannelLookup& channels, const TrayState& state) {
  std::vector<TrayItem> items;
  for (int n = 0; n <= kCmdPresetLast - kCmdPresetFirst; ++n) {
    ChannelEntry entry = channels.FindChannelName(n);
    if (!entry.found) continue;
    std::string text = std::to_string(n) + "." + (entry.name && !entry.name->empty() ? " " + *entry.name : "");
    items.push_back({kCmdPresetFirst + n, text, n == state.currentChannel});
  }
  if (!items.empty()) items.push_back({});
  items.push_back({kCmdMute, "Mute", state.muted});
  if (state.livePaused) {
    items.push_back({kCmdLivePause, "Pause", *state.livePaused});
    items.push_back({kCmdLiveBack, "Back 10 s", false});
    items.push_back({kCmdLive, "Live", false});
  }
  std::string sleep = state.sleepMinutes ? "Sleep (" + std::to_string(*state.sleepMinutes) + " min)" : "Sleep";
  items.push_back({kCmdSleep, sleep, state.sleepMinutes.has_value()});
  if (state.alarmSounding) items.push_back({kCmdSnooze, "Snooze", false});
  items.push_back({kCmdAlarm, "Alarm...", false});
  items.push_back({});
  items.push_back({kCmdRestore, "Restore", false});
  items.push_back({kCmdClose, "Exit", false});
  return items;
}

std::string TrayMenuText(const std::vector<TrayItem>& items) {
  std::string text;
  for (const TrayItem& item : items) {
    if (!text.empty()) text += "\r\n";
    text += item.command == 0 ? std::string("-") : (item.checked ? "* " : "") + item.text;
  }
  return text;
}
