#pragma once
// The window side of the clock radio without its window: the notification
// area's tip and menu, the keyboard's media keys and the global hot keys as
// the settings name them. The panel window draws them; tests read them here.

#include <optional>
#include <string>
#include <vector>

#include "common/ProfileFile.h"
#include "radio/Frequency.h"
#include "radio/PanelInterfaces.h"

// "Europa+ — 102.90 MHz" (the dash in the settings' code page); the
// frequency alone for a channel without a name.
std::string TrayTip(const ChannelEntry& channel, Frequency tuned);

struct TrayItem {
  int command = 0;  // 0: a separator
  std::string text;
  bool checked = false;
};

// What the tray's menu offers now: the stored channels (the current one
// checked), mute, sleep, snooze while the alarm sounds, alarm, restore, exit.
struct TrayState {
  int currentChannel = 0;
  bool muted = false;
  std::optional<int> sleepMinutes;
  bool alarmSounding = false;
};
std::vector<TrayItem> TrayMenuItems(ChannelLookup& channels, const TrayState& state);
// The menu as lines, the record a test reads: "text" or "* text" when checked, "-" a separator.
std::string TrayMenuText(const std::vector<TrayItem>& items);

// The command of a WM_APPCOMMAND (its GET_APPCOMMAND_LPARAM value): none for
// a key the panel leaves to the system, 0 for one of its keys that would
// change nothing (stop while muted).
std::optional<int> MediaKeyCommand(int appCommand, bool muted);

// Whether a command the user gives ends a sounding alarm (AlarmClock::Dismiss):
// any but the snooze, or those that only show the panel or the alarm's dialog.
bool DismissesAlarm(int command);

// A hot key as written in the settings: "Ctrl+Alt+Right", "Win+F9", "Shift+Ctrl+S".
struct HotKey {
  unsigned modifiers = 0;  // MOD_ALT 1, MOD_CONTROL 2, MOD_SHIFT 4, MOD_WIN 8
  unsigned virtualKey = 0;
};
std::optional<HotKey> ParseHotKey(const std::string& text);

// Section "HotKeys": "On" (0 by default) and a key per command.
constexpr const char* kHotKeySection = "HotKeys";
struct HotKeyBinding {
  int command = 0;
  std::string name;  // the settings key
  std::string text;  // as written
  HotKey key;
};
// The bindings to register; a written key that does not read as one is
// named in `damaged` ("Mute=Ctrl+Hyper") and left out.
std::vector<HotKeyBinding> LoadHotKeys(ProfileFile& settings, std::vector<std::string>* damaged = nullptr);
