#include "app/PlaybackWiring.h"

#include <windows.h>

#include <optional>

#include "app/PanelWiring.h"
#include "audio/LivePause.h"
#include "audio/win/AudioWin.h"
#include "audio/win/Playback_win.h"
#include "audio/win/WaveIn_win.h"
#include "common/Settings.h"
#include "panel/win/AboutDialog.h"
#include "panel/win/FrontPanel.h"
#include "radio/CommandIds.h"

namespace {

// The playback's news reach the hint line from the panel's own thread.
constexpr UINT_PTR kPlaybackNoticeTimer = 0x5042;
constexpr UINT kPlaybackNoticeMs = 200;

FrontPanel* noticePanel = nullptr;
void (*panelStarted)(FrontPanel& panel) = nullptr;

// The playback's choice arrives a moment after it was asked for: said only
// when nothing newer took the hint line meanwhile (a tune's hint, the
// alarm's, a command's outcome). The station's RadioText, which arrives
// when it will, is no such hint: over it the choice is a short note, so
// that the text comes back.
class HintWatch : public RadioEvents {
 public:
  enum class Since { Nothing, RadioText, Newer };
  void Expect(HWND window) {
    shown_ = HintLine(window);
    said_ = false;
  }
  Since Look(HWND window) const {
    if (said_) return Since::Newer;
    std::string text = HintLine(window);
    if (!radioText_.empty() && text.rfind(radioText_, 0) == 0) return Since::RadioText;
    return text == shown_ ? Since::Nothing : Since::Newer;
  }
  void HintChanged(const std::string& shown) override {
    if (shown.empty() || shown != radioText_) said_ = true;
  }
  void ShortHint(const std::string&, unsigned) override { said_ = true; }
  void MuteChanged(bool) override { said_ = true; }
  void StationNamed(const std::string&, const std::string& radioText, bool) override { radioText_ = radioText; }

 private:
  static std::string HintLine(HWND window) {
    char text[256] = {};
    GetDlgItemTextA(window, kHintLineId, text, sizeof text);
    return text;
  }
  std::string shown_;
  std::string radioText_;
  bool said_ = false;
};
HintWatch hintWatch;

void ShowPlaybackState(HWND window) {
  if (HMENU system = GetSystemMenu(window, FALSE))
    CheckMenuItem(system, kCmdMonitor, MF_BYCOMMAND | (ProgramPlayback().Playing() ? MF_CHECKED : MF_UNCHECKED));
}

// The playback's thread decides whether the stream plays; the mixer, the
// panel's sliders with it, follows here on the panel's thread.
void FollowWhoServesTheSliders() {
  if (std::optional<bool> byStream = ProgramPlayback().TakeServingChange())
    ProgramMixer().ServeByStream(*byStream ? &ProgramStreamSound() : nullptr);
}

SoundPathFigures ReadSoundPathFigures() {
  WinPlayback& playback = ProgramPlayback();
  SoundPathFigures figures;
  figures.output = playback.OutputKind();
  figures.playing = playback.Playing() && *figures.output;
  figures.device = playback.DeviceName();
  figures.latencyMs = playback.LatencyMs();
  figures.underruns = playback.Underruns();
  figures.droppedBlocks = ProgramLineIn().DroppedBlocks();
  return figures;
}

void CALLBACK ShowPlaybackNotice(HWND window, UINT, UINT_PTR, DWORD) {
  if (!noticePanel || noticePanel->GetSafeHwnd() != window) return;
  FollowWhoServesTheSliders();
  std::string text = ProgramPlayback().TakeNotice();
  if (text.empty()) return;
  switch (hintWatch.Look(window)) {
    case HintWatch::Since::Nothing: noticePanel->ShowNote(text); break;
    case HintWatch::Since::RadioText: ProgramSession().Note(text); break;
    case HintWatch::Since::Newer: break;
  }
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
    hintWatch.Expect(window);
    ProgramPlayback().Apply(ParseMonitor(SettingsFile().GetString(kMainSection, kMonitorKey, "auto")));
  }
  ShowPlaybackState(window);
  if (panelStarted) panelStarted(panel);
}

void ToggleMonitor(FrontPanel& panel) {
  MonitorSetting setting = ProgramPlayback().Playing() ? MonitorSetting::Off : MonitorSetting::On;
  SettingsFile().WriteString(kMainSection, kMonitorKey, MonitorText(setting));
  hintWatch.Expect(panel.GetSafeHwnd());
  ProgramPlayback().Apply(setting);
}

}  // namespace

SharedLineIn& ProgramLineIn() {
  static WinWaveIn waveIn;
  static SharedLineIn line(waveIn, LineInCapture::kPlayedBlockSize);
  return line;
}

WinPlayback& ProgramPlayback() {
  // The sliders' tone, reverb and volume and the level meter act on what it plays.
  static WinPlayback playback(ProgramLineIn());
  // The live pause first, so that the sliders act on what is heard now;
  // then the sliders' tone, reverb and volume and the level meter.
  static LivePauseStage livePause(ProgramSession().LiveSound());
  [[maybe_unused]] static const bool staged = [] {
    std::vector<SoundStage*> stages{&livePause};
    for (SoundStage* stage : ProgramSoundStages()) stages.push_back(stage);
    playback.SetStages(stages);
    return true;
  }();
  return playback;
}

void WirePlayback() {
  PanelWindows& windows = ThePanelWindows();
  panelStarted = windows.started;
  windows.started = &StartPlayback;
  windows.toggleMonitor = &ToggleMonitor;
  SetSoundPathFigures(&ReadSoundPathFigures);
  ProgramSession().Listen(&hintWatch);
}

void EndPlayback() {
  ProgramPlayback().End();
  ProgramSession().LiveSound().End();
}
