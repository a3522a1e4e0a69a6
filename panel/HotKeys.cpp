#include "panel/HotKeys.h"

#include <cctype>

#include "common/Text.h"
#include "radio/CommandIds.h"

namespace {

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
    {"Pause", kCmdLivePause},         {"Back", kCmdLiveBack},
    {"Live", kCmdLive},
};

std::optional<unsigned> KeyOf(const std::string& name) {
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) return name[0];
  if (name.size() >= 2 && name[0] == 'F') {
    int n = 0;
    for (size_t i = 1; i < name.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
      n = n * 10 + (name[i] - '0');
      if (n > 24) return std::nullopt;
    }
    if (n >= 1) return 0x6F + n;  // VK_F1 is 0x70
  }
  for (const KeyName& k : kKeyNames)
    if (name == k.name) return k.virtualKey;
  return std::nullopt;
}

}  // namespace

std::optional<HotKey> ParseHotKey(const std::string& text) {
  HotKey key;
  std::string rest = UpperAscii(text);
  for (;;) {
    size_t plus = rest.find('+', 1);
    std::string part = rest.substr(0, plus);
    part = TrimSpaces(part);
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
  if (settings.GetInt(kHotKeySection, "On", 0) != 1) return bindings;
  for (const HotKeyCommand& c : kHotKeyCommands) {
    std::string text = settings.GetString(kHotKeySection, c.name, "");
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
