#include "app/PlaybackWiring.h"

#include <windows.h>

#include "audio/win/Playback_win.h"
#include "audio/win/WaveIn_win.h"
#include "common/Settings.h"
#include "panel/win/FrontPanel.h"
#include "radio/CommandIds.h"

namespace {

// The playback's news reach the hint line from the panel's own thread.
constexpr UINT_PTR kPlaybackNoticeTimer = 0x5042;
constexpr UINT kPlaybackNoticeMs = 200;

FrontPanel* noticePanel = nullptr;
void (*panelStarted)(FrontPanel& panel) = nullptr;

void ShowPlaybackState(HWND window) {
  if (HMENU system = GetSystemMenu(window, FALSE))
    CheckMenuItem(system, kCmdMonitor, MF_BYCOMMAND | (ProgramPlayback().Playing() ? MF_CHECKED : MF_UNCHECKED));
}

void CALLBACK ShowPlaybackNotice(HWND window, UINT, UINT_PTR, DWORD) {
  if (!noticePanel || noticePanel->GetSafeHwnd() != window) return;
  std::string text = ProgramPlayback().TakeNotice();
  if (text.empty()) return;
  noticePanel->ShowNote(text);
  ShowPlaybackState(window);
}

void StartPlayback(FrontPanel& panel) {
  static bool applied = false;
  noticePanel = &panel;
  HWND window = panel.GetSafeHwnd();
  if (HMENU system = GetSystemMenu(window, FALSE)) AppendMenuA(system, MF_STRING, kCmdMonitor, kMonitorMenuText);
  SetTimer(window, kPlaybackNoticeTimer, kPlaybackNoticeMs, &ShowPlaybackNotice);
  if (!applied) {
    applied = true;
    ProgramPlayback().Apply(ParseMonitor(SettingsFile().GetString(kMainSection, kMonitorKey, "auto")));
  }
  ShowPlaybackState(window);
  if (panelStarted) panelStarted(panel);
}

void ToggleMonitor(FrontPanel& panel) {
  MonitorSetting setting = ProgramPlayback().Playing() ? MonitorSetting::Off : MonitorSetting::On;
  SettingsFile().WriteString(kMainSection, kMonitorKey, MonitorText(setting));
  ProgramPlayback().Apply(setting);
  (void)panel;
}

}  // namespace

SharedLineIn& ProgramLineIn() {
  static WinWaveIn waveIn;
  static SharedLineIn line(waveIn, LineInCapture::kPlayedBlockSize);
  return line;
}

WinPlayback& ProgramPlayback() {
  static WinPlayback playback(ProgramLineIn());
  return playback;
}

void WirePlayback() {
  PanelWindows& windows = ThePanelWindows();
  panelStarted = windows.started;
  windows.started = &StartPlayback;
  windows.toggleMonitor = &ToggleMonitor;
}

void EndPlayback() {
  ProgramPlayback().End();
}
