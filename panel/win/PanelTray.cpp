#include "panel/win/PanelTray.h"

#include <utility>

#include "common/Settings.h"
#include "panel/ComeForward.h"
#include "panel/TrayMenu.h"
#include "panel/TrayNotice.h"
#include "radio/CommandIds.h"

namespace {
constexpr const char* kTrayKey = "Tray";
}  // namespace

namespace {
class PanelForward : public ForwardWindow {
 public:
  explicit PanelForward(HWND window) : window_(window) {}
  void Restore() override { ShowWindow(window_, IsIconic(window_) ? SW_RESTORE : SW_SHOW); }
  bool TakeForeground() override { return SetForegroundWindow(window_) && GetForegroundWindow() == window_; }
  void FlashUntilActive() override {
    FLASHWINFO flash{sizeof flash, window_, FLASHW_ALL | FLASHW_TIMERNOFG, 0, 0};
    FlashWindowEx(&flash);
  }

 private:
  HWND window_;
};
}  // namespace

void RestoreWindow(HWND window) {
  PanelForward forward(window);
  ComeForward(forward);
}

PanelTray::PanelTray(RadioSession& session)
    : session_(session), taskbarCreated_(RegisterWindowMessageA("TaskbarCreated")) {}

void PanelTray::SetUp(HWND panel, HICON icon) {
  panel_ = panel;
  if (HMENU system = GetSystemMenu(panel, FALSE)) {
    AppendMenuA(system, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(system, MF_STRING, kCmdSleep, "Sleep\tS");
    AppendMenuA(system, MF_STRING, kCmdAlarm, "Alarm...");
    AppendMenuA(system, MF_STRING, kCmdStationClock, "Station's clock");
    AppendMenuA(system, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(system, MF_STRING, kCmdLivePause, "Pause\tP");
    AppendMenuA(system, MF_STRING, kCmdLiveBack, "Back 10 s\tB");
    AppendMenuA(system, MF_STRING, kCmdLive, "Live\tL");
  }
  toTray_ = SettingsFile().GetInt(kMainSection, kTrayKey, 1) != 0;
  if (toTray_) tray_.Show(panel, icon, "Etheron");
}

void PanelTray::End() {
  tray_.Remove();
  panel_ = nullptr;
}

bool PanelTray::Handle(UINT msg, LPARAM lParam) {
  if (taskbarCreated_ && msg == taskbarCreated_) {
    tray_.AddAgain();
    return true;
  }
  if (msg != kTrayCallbackMessage) return false;
  switch (LOWORD(lParam)) {
    case WM_LBUTTONUP:
      RestoreWindow(panel_);
      break;
    case WM_RBUTTONUP:
    case WM_CONTEXTMENU: {
      TrayState state;
      state.currentChannel = session_.Radio().CurrentChannel();
      state.muted = session_.Radio().Muted();
      state.sleepMinutes = session_.SleepMinutesLeft();
      state.alarmSounding = session_.AlarmSounding();
      if (session_.LiveSound().Running()) state.livePaused = session_.LiveSound().Paused();
      if (int chosen = tray_.RunMenu(TrayMenuItems(session_.Channels(), state)))
        PostMessageA(panel_, WM_COMMAND, static_cast<WPARAM>(chosen), 0);
      break;
    }
    default:
      break;
  }
  return true;
}

void PanelTray::Minimised() {
  if (!toTray_ || !tray_.Shown()) return;
  GiveTrayNoticeOnce(SettingsFile(), [this] { return tray_.ShowNotice(kTrayNoticeTitle, kTrayNoticeText); });
  ShowWindow(panel_, SW_HIDE);
}

// The channel's name comes with the channel line, read right after the
// tune; a tune reads no settings, so that a file another program holds for
// a moment delays only the tune's own write.
void PanelTray::ChannelChanged(int, const ChannelEntry& entry, bool) {
  if (!tray_.Shown()) return;
  tipChannel_ = entry;
  TipChanged();
}

void PanelTray::StationNamed(const std::string& name, const std::string&, bool onStoredChannel) {
  std::string station = onStoredChannel ? "" : name;
  if (station == tipStation_) return;
  tipStation_ = station;
  TipChanged();
}

void PanelTray::TipChanged() {
  due_ = true;
  if (!held_) Flush();
}

void PanelTray::Flush() {
  if (!std::exchange(due_, false)) return;
  if (tray_.Shown()) tray_.SetTip(TrayTip(tipChannel_, session_.Radio().CurrentFrequency(), tipStation_));
}
