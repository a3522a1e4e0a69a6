#pragma once
// The keyboard beyond the panel's own keys: the global hot keys of section
// "HotKeys" (registered while the panel lives) and the media keys, each
// turned into one of the panel's commands.

#include <windows.h>

#include <string>
#include <vector>

class PanelKeys {
 public:
  // The hint line's word on a key another program holds or one that does
  // not read; "" when every key was registered.
  std::string Register(HWND panel);
  void Unregister();
  // WM_HOTKEY and WM_APPCOMMAND; false for any other message, or a media
  // key the panel leaves to the system.
  bool Handle(UINT msg, WPARAM wParam, LPARAM lParam, bool muted);

 private:
  HWND panel_ = nullptr;
  std::vector<int> hotKeys_;
};
