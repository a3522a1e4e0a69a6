#pragma once
// The panel in the notification area: the icon while the panel lives (when
// the settings' "Tray" allows it), its tip after the tuned station, its
// menu, a minimised panel hidden behind it, and the icon added again when
// Explorer restarts. A sweep holds the tip back until its pump is due.

#include <windows.h>

#include "panel/win/TrayIcon.h"
#include "session/RadioSession.h"

// Restored from the taskbar or the notification area, in front; where
// Windows refuses the foreground, its taskbar button flashes.
void RestoreWindow(HWND window);

class PanelTray : public RadioEvents {
 public:
  explicit PanelTray(RadioSession& session);
  // Also the system menu's Sleep and Alarm items; before anything can
  // fail, so that the icon goes with the window whatever ends it.
  void SetUp(HWND panel, HICON icon);
  void End();
  // Its messages; false for any other.
  bool Handle(UINT msg, LPARAM lParam);
  // A minimised panel hides where the icon stands: it must have a way back.
  void Minimised();
  // While a sweep runs, the tip waits for Flush.
  void Hold(bool held) { held_ = held; }
  void Flush();

 private:
  void FrequencyChanged(Frequency) override { TipChanged(); }
  void ChannelChanged(int n, const ChannelEntry& entry, bool syncList) override;
  void StationNamed(const std::string& name, const std::string& radioText, bool onStoredChannel) override;
  void TipChanged();

  RadioSession& session_;
  TrayIcon tray_;
  HWND panel_ = nullptr;
  bool toTray_ = false;
  UINT taskbarCreated_ = 0;
  bool held_ = false;
  bool due_ = false;
  ChannelEntry tipChannel_;
  std::string tipStation_;
};
