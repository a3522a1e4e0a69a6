// The front panel's clock radio: the sleep timer ticked with the status
// timer, the alarm acting through the panel while it stands, the
// notification area, the media keys and the global hot keys.
#include <string>

#include "common/Settings.h"
#include "panel/ClockRadioShell.h"
#include "panel/win/FrontPanel.h"
#include "radio/CommandIds.h"

namespace {

constexpr const char* kTrayKey = "Tray";

// The system's beep holds its thread for its length: never the panel's.
DWORD WINAPI BeepWork(void* packed) {
  auto value = reinterpret_cast<uintptr_t>(packed);
  Beep(static_cast<DWORD>(value >> 16), static_cast<DWORD>(value & 0xFFFF));
  return 0;
}

}  // namespace

// The slider holds what was last written to the mixer or reported by it,
// as the mixer module keeps them in step.
int FrontPanel::ClockSide::Volume() {
  return panel_.volume_.GetSafeHwnd() && ProgramMixer().ControlOf(kVolumeSliderId) ? panel_.volume_.pos : 0;
}

int FrontPanel::ClockSide::MaxVolume() {
  return panel_.volume_.GetSafeHwnd() ? panel_.volume_.range.maximum : 0;
}

void FrontPanel::ClockSide::SetVolume(int value) {
  Mixer& mixer = ProgramMixer();
  uint32_t control = mixer.ControlOf(kVolumeSliderId);
  if (!control) return;
  mixer.SetMixerValue(mixer.Handle(), control, value);
  if (panel_.volume_.GetSafeHwnd()) panel_.volume_.setPos(value);
}

void FrontPanel::ClockSide::SetMute(bool on) {
  panel_.radio_.SetMute(on ? 1 : 0);
}

bool FrontPanel::ClockSide::SelectChannel(int n) {
  if (!panel_.store_.FindChannelName(n).found) return false;
  panel_.SelectChannelOnPanel(n, 1);
  return true;
}

void FrontPanel::ClockSide::Beep(unsigned frequencyHz, unsigned durationMs) {
  auto packed = static_cast<uintptr_t>((frequencyHz & 0xFFFF) << 16 | (durationMs & 0xFFFF));
  QueueUserWorkItem(BeepWork, reinterpret_cast<void*>(packed), WT_EXECUTEDEFAULT);
}

void FrontPanel::ClockSide::Close() {
  // As by Escape: the list closes first, the card is left as it is. A scan
  // is stopped here, or the Escape would stop only the scan.
  ProcessPanelCounters().scanning = 0;
  panel_.PostCommand(kCmdEscape);
}

void FrontPanel::SetUpClockRadio() {
  if (HMENU system = GetSystemMenu(hwnd_, FALSE)) {
    AppendMenuA(system, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(system, MF_STRING, kCmdSleep, "Sleep\tS");
    AppendMenuA(system, MF_STRING, kCmdAlarm, "Alarm...");
  }
  if (AlarmClock* alarm = ThePanelClockRadio().alarm) alarm->SetPanel(&clockSide_);
  toTray_ = SettingsFile().GetInt(kMainSection, kTrayKey, 1) != 0;
  if (toTray_) tray_.Show(hwnd_, icon_, "Etheron");
  sleepShown_.reset();
}

void FrontPanel::EndClockRadio() {
  if (AlarmClock* alarm = ThePanelClockRadio().alarm) alarm->SetPanel(nullptr);
  tray_.Remove();
  for (int id : hotKeys_) UnregisterHotKey(hwnd_, id);
  hotKeys_.clear();
}

// After the panel's start, whose channel display clears the hint line.
void FrontPanel::RegisterHotKeys() {
  std::vector<std::string> damaged;
  std::string problem;
  for (const HotKeyBinding& binding : LoadHotKeys(SettingsFile(), &damaged)) {
    if (RegisterHotKey(hwnd_, binding.command, binding.key.modifiers, binding.key.virtualKey))
      hotKeys_.push_back(binding.command);
    else
      problem = "Hot key " + binding.text + " is taken by another program";
  }
  if (!damaged.empty()) problem = "Hot key not understood: " + damaged.front();
  if (!problem.empty()) SetHintLine(problem);
}

void FrontPanel::TickClockRadio() {
  PanelClockRadio& clockRadio = ThePanelClockRadio();
  if (clockRadio.sleep) {
    clockRadio.sleep->Tick(clockSide_);
    std::optional<int> left = clockRadio.sleep->MinutesLeft();
    if (left != sleepShown_ && left) SetHintLine("Sleep: " + std::to_string(*left) + " min");
    sleepShown_ = left;
  }
}

// The channel's name is read when the channel line changes, right after the
// panel read it; a tune reads no settings, so that a file another program
// holds for a moment delays only the tune's own write.
void FrontPanel::ChannelChanged() {
  if (!tray_.Shown()) return;
  tipChannel_ = store_.FindChannelName(radio_.CurrentChannel());
  UpdateTrayTip();
}

void FrontPanel::UpdateTrayTip() {
  tipDue_ = true;
  if (!sweepChanges_) ShowSweepChanges();
}

void FrontPanel::OnSleep() {
  SleepTimer* sleep = ThePanelClockRadio().sleep;
  if (!sleep) return;
  SetHintLine(sleep->Cycle(clockSide_));
  sleepShown_ = sleep->MinutesLeft();
}

void FrontPanel::OnAlarm() {
  if (ThePanelWindows().runAlarmDialog) ThePanelWindows().runAlarmDialog(*this);
}

void FrontPanel::AlarmCommand(int id) {
  AlarmClock* alarm = ThePanelClockRadio().alarm;
  if (alarm && alarm->Sounding() && DismissesAlarm(id)) alarm->Dismiss();
}

void FrontPanel::OnSnooze() {
  if (AlarmClock* alarm = ThePanelClockRadio().alarm) alarm->Snooze();
}

void FrontPanel::Restore() {
  ShowWindow(hwnd_, IsIconic(hwnd_) ? SW_RESTORE : SW_SHOW);
  SetForegroundWindow(hwnd_);
}

void FrontPanel::OnSize(UINT type, int cx, int cy) {
  CSkinDlg::OnSize(type, cx, cy);
  // Only where the icon stands: a hidden panel must have a way back.
  if (type == SIZE_MINIMIZED && toTray_ && tray_.Shown()) ShowWindow(hwnd_, SW_HIDE);
}

LRESULT FrontPanel::OnSysCommand(WPARAM wParam, LPARAM) {
  int id = static_cast<int>(wParam & 0xFFF0);
  if (id != kCmdSleep && id != kCmdAlarm) return Default();
  PostCommand(id);
  return 0;
}

LRESULT FrontPanel::OnAppCommand(WPARAM, LPARAM lParam) {
  std::optional<int> command = MediaKeyCommand(GET_APPCOMMAND_LPARAM(lParam), radio_.Muted());
  if (!command) return Default();
  if (*command) OnCommand(static_cast<WPARAM>(*command), 0);
  return TRUE;
}

LRESULT FrontPanel::OnHotKey(WPARAM wParam, LPARAM) {
  PostCommand(static_cast<int>(wParam));
  return 0;
}

LRESULT FrontPanel::OnTrayNotify(WPARAM, LPARAM lParam) {
  switch (LOWORD(lParam)) {
    case WM_LBUTTONUP:
      Restore();
      break;
    case WM_RBUTTONUP:
    case WM_CONTEXTMENU: {
      PanelClockRadio& clockRadio = ThePanelClockRadio();
      TrayState state;
      state.currentChannel = radio_.CurrentChannel();
      state.muted = radio_.Muted();
      if (clockRadio.sleep) state.sleepMinutes = clockRadio.sleep->MinutesLeft();
      state.alarmSounding = clockRadio.alarm && clockRadio.alarm->Sounding();
      if (int chosen = tray_.RunMenu(TrayMenuItems(store_, state))) PostCommand(chosen);
      break;
    }
    default:
      break;
  }
  return 0;
}

LRESULT FrontPanel::OnTaskbarCreated(WPARAM, LPARAM) {
  tray_.AddAgain();
  return 0;
}
