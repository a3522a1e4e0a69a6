#pragma once
// The global hot keys as the settings name them (section "HotKeys"); the
// panel window registers them.

#include <optional>
#include <string>
#include <vector>

#include "common/ProfileFile.h"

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
