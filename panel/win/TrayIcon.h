#pragma once
// The panel's icon in the notification area (Shell_NotifyIcon), its tip and
// its menu. What the shell was last given is kept in a hidden window of
// class "EtheronTray", as automation reads every window of the program: its
// text is the tip, its child 1 the menu's lines (panel/TrayMenu.h), its
// child 2 the last balloon's title and text.

#include <windows.h>

#include <string>
#include <vector>

#include "panel/TrayMenu.h"

class TrayIcon {
 public:
  TrayIcon() = default;
  ~TrayIcon() { Remove(); }
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // Adds the icon; its clicks reach `owner` as kTrayCallbackMessage.
  void Show(HWND owner, HICON icon, const std::string& tip);
  bool Shown() const { return owner_ != nullptr; }
  void SetTip(const std::string& tip);
  // A balloon by the icon; false when the shell did not take it.
  bool ShowNotice(const std::string& title, const std::string& text);
  // The shell started again ("TaskbarCreated"): the icon is added anew.
  void AddAgain();
  void Remove();
  // The menu at the cursor; the chosen command, 0 for none.
  int RunMenu(const std::vector<TrayItem>& items);

 private:
  bool Notify(DWORD message);

  HWND owner_ = nullptr;
  HWND record_ = nullptr;
  HICON icon_ = nullptr;
  std::string tip_;
};
