/*
 * Turns the radio's state into the tray's tip and menu, and turns media keys and written hot keys
 * into command ids. The work is done by constant tables and plain functions that keep no state of
 * their own, so the channels and settings are read afresh at each call. LoadHotKeys reads one text
 * per command and gives it to ParseHotKey, which strips the modifiers from the front and leaves
 * the last part to KeyOf.
 */
#include "panel/ClockRadioShell.h"

#include <cctype>
#include <cstdio>

#include "radio/CommandIds.h"

namespace {

// WM_APPCOMMAND's values, named as the system's headers name them.
constexpr int kAppVolumeMute = 8;
constexpr int kAppVolumeDown = 9;
constexpr int kAppVolumeUp = 10;
constexpr int kAppNextTrack = 11;
constexpr int kAppPreviousTrack = 12;
constexpr int kAppStop = 13;
constexpr int kAppPlayPause = 14;
constexpr int kAppPlay = 46;
constexpr int kAppPause = 47;

// On and Off are needed because kCmdMute itself toggles: MediaKeyCommand passes it on only when
// the radio is not yet in the wanted state. Toggle and Any both pass the command unconditionally.
enum class Mute { Toggle, On, Off, Any };
struct MediaKey {
  int appCommand;
  int command;
  Mute when;  // for the mute command: which change it asks for
};
constexpr MediaKey kMediaKeys[] = {
    {kAppNextTrack, kCmdNextChannel, Mute::Any},     {kAppPreviousTrack, kCmdPreviousChannel, Mute::Any},
    {kAppPlayPause, kCmdMute, Mute::Toggle},         {kAppPlay, kCmdMute, Mute::Off},
    {kAppPause, kCmdMute, Mute::On},                 {kAppStop, kCmdMute, Mute::On},
    {kAppVolumeUp, kCmdVolumeUp, Mute::Any},         {kAppVolumeDown, kCmdVolumeDown, Mute::Any},
    {kAppVolumeMute, kCmdMute, Mute::Toggle},
};

struct KeyName {
  const char* name;
  unsigned virtualKey;
};
constexpr KeyName kKeyNames[] = {
    {"LEFT", 0x25},  {"UP", 0x26},      {"RIGHT", 0x27},    {"DOWN", 0x28},   {"SPACE", 0x20},
    {"HOME", 0x24},  {"END", 0x23},     {"PAGEUP", 0x21},   {"PAGEDOWN", 0x22}, {"INSERT", 0x2D},
    {"DELETE", 0x2E}, {"PAUSE", 0x13},  {"ADD", 0x6B},      {"SUBTRACT", 0x6D},
};
struct ModifierName {
  const char* name;
  unsigned bit;
};
constexpr ModifierName kModifiers[] = {{"ALT", 1}, {"CTRL", 2}, {"SHIFT", 4}, {"WIN", 8}};

struct HotKeyCommand {
  const char* name;
  int command;
};
constexpr HotKeyCommand kHotKeyCommands[] = {
    {"NextChannel", kCmdNextChannel}, {"PreviousChannel", kCmdPreviousChannel},
    {"Mute", kCmdMute},               {"VolumeUp", kCmdVolumeUp},
    {"VolumeDown", kCmdVolumeDown},   {"Sleep", kCmdSleep},
    {"Snooze", kCmdSnooze},           {"Restore", kCmdRestore},
};

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Expects upper case, which ParseHotKey provides. A letter's or digit's virtual key is its
// upper-case character code, so "S" gives 0x53, while "s" would give 0x73, the code of F4. "F"
// alone is the letter, since function keys need two characters.
std::optional<unsigned> KeyOf(const std::string& name) {
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) return name[0];
  if (name.size() >= 2 && name[0] == 'F') {
    int n = 0;
    for (size_t i = 1; i < name.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
      n = n * 10 + (name[i] - '0');
      // Tested at each digit, so that a long number cannot overflow n. F24 passes and F25 does
      // not; F0 gets through here but then matches no name.
      if (n > 24) return std::nullopt;
    }
    if (n >= 1) return 0x6F + n;  // VK_F1 is 0x70
  }
  for (const KeyName& k : kKeyNames)
    if (name == k.name) return k.virtualKey;
  return std::nullopt;
}

}  // namespace

std::string TrayTip(const ChannelEntry& channel, Frequency tuned) {
  char mhz[32];
  // The frequency counts hundredths of a MHz: 10205 gives "102.05 MHz", where %02d keeps the zero.
  std::snprintf(mhz, sizeof mhz, "%d.%02d MHz", tuned / 100, tuned % 100);
  if (!channel.found || !channel.name || channel.name->empty()) return mhz;
  // The em dash of code pages 1251 and 1252.
  return *channel.name + " \x97 " + mhz;
}

std::vector<TrayItem> TrayMenuItems(ChannelLookup& channels, const TrayState& state) {
  std::vector<TrayItem> items;
  for (int n = 0; n <= kCmdPresetLast - kCmdPresetFirst; ++n) {
    ChannelEntry entry = channels.FindChannelName(n);
    // Gaps in the store are skipped without renumbering, because the item's command carries n as
    // its distance from kCmdPresetFirst and FrontPanelCore::OnCommand subtracts that again.
    if (!entry.found) continue;
    std::string text = std::to_string(n) + "." + (entry.name && !entry.name->empty() ? " " + *entry.name : "");
    items.push_back({kCmdPresetFirst + n, text, n == state.currentChannel});
  }
  // Only after at least one channel, so that an empty store does not make the menu begin with a
  // separator.
  if (!items.empty()) items.push_back({});
  items.push_back({kCmdMute, "Mute", state.muted});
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

std::optional<int> MediaKeyCommand(int appCommand, bool muted) {
  for (const MediaKey& key : kMediaKeys) {
    if (key.appCommand != appCommand) continue;
    // Pause while muted gives 0, since the toggle would bring the sound back; pause while it plays
    // gives kCmdMute.
    if ((key.when == Mute::On && muted) || (key.when == Mute::Off && !muted)) return 0;
    return key.command;
  }
  return std::nullopt;
}

bool DismissesAlarm(int command) {
  return command != kCmdSnooze && command != kCmdRestore && command != kCmdAlarm;
}

// Each turn takes the part before the next plus sign as a modifier; the part after the last one
// must be a key. "Ctrl+Alt+Right" collects 2 | 1 = 3 and then finds 0x27. Modifiers may come in
// any order or twice, or be absent, but "Ctrl" alone or "Ctrl+" gives none.
std::optional<HotKey> ParseHotKey(const std::string& text) {
  HotKey key;
  std::string rest = Upper(text);
  for (;;) {
    size_t plus = rest.find('+', 1);
    std::string part = rest.substr(0, plus);
    while (!part.empty() && part.front() == ' ') part.erase(0, 1);
    while (!part.empty() && part.back() == ' ') part.pop_back();
    if (plus == std::string::npos) {
      std::optional<unsigned> vk = KeyOf(part);
      if (!vk) return std::nullopt;
      key.virtualKey = *vk;
      return key;
    }
    bool known = false;
    for (const ModifierName& m : kModifiers)
      if (part == m.name) {
        key.modifiers |= m.bit;
        known = true;
      }
    if (!known) return std::nullopt;
    rest = rest.substr(plus + 1);
  }
}

std::vector<HotKeyBinding> LoadHotKeys(ProfileFile& settings, std::vector<std::string>* damaged) {
  std::vector<HotKeyBinding> bindings;
  // Exactly 1 switches the hot keys on; with another value nothing is parsed and `damaged` stays
  // as it was.
  if (settings.GetInt(kHotKeySection, "On", 0) != 1) return bindings;
  for (const HotKeyCommand& c : kHotKeyCommands) {
    std::string text = settings.GetString(kHotKeySection, c.name, "");
    // An absent or empty entry means that the command has no hot key, so it is not reported as
    // damaged.
    if (text.empty()) continue;
    std::optional<HotKey> key = ParseHotKey(text);
    if (!key) {
      if (damaged) damaged->push_back(std::string(c.name) + "=" + text);
      continue;
    }
    bindings.push_back({c.command, c.name, text, *key});
  }
  return bindings;
}
