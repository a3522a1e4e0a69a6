#include "panel/win/PanelKeys.h"

#include "common/Settings.h"
#include "panel/HotKeys.h"
#include "panel/MediaKeys.h"

std::string PanelKeys::Register(HWND panel) {
  panel_ = panel;
  std::vector<std::string> damaged;
  std::string problem;
  for (const HotKeyBinding& binding : LoadHotKeys(SettingsFile(), &damaged)) {
    if (RegisterHotKey(panel, binding.command, binding.key.modifiers, binding.key.virtualKey))
      hotKeys_.push_back(binding.command);
    else
      problem = "Hot key " + binding.text + " is taken by another program";
  }
  if (!damaged.empty()) problem = "Hot key not understood: " + damaged.front();
  return problem;
}

void PanelKeys::Unregister() {
  for (int id : hotKeys_) UnregisterHotKey(panel_, id);
  hotKeys_.clear();
}

bool PanelKeys::Handle(UINT msg, WPARAM wParam, LPARAM lParam, bool muted) {
  if (msg == WM_HOTKEY) {
    PostMessageA(panel_, WM_COMMAND, wParam, 0);
    return true;
  }
  if (msg != WM_APPCOMMAND) return false;
  std::optional<int> command = MediaKeyCommand(GET_APPCOMMAND_LPARAM(lParam), muted);
  if (!command) return false;
  if (*command) SendMessageA(panel_, WM_COMMAND, static_cast<WPARAM>(*command), 0);
  return true;
}
