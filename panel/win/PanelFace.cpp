#include "panel/win/PanelFace.h"

#include "common/Host.h"
#include "panel/PanelTexts.h"
#include "panel/StatusTimer.h"
#include "panel/win/FrontPanel.h"
#include "radio/CommandIds.h"
#include "ui/MessageBox.h"

namespace {
constexpr unsigned kPressMs = 150;
}  // namespace

HWND PanelFace::Window() const {
  return panel_.GetSafeHwnd();
}

bool PanelFace::ChannelListOpen() const {
  return panel_.channelList_ != nullptr;
}

void PanelFace::ShowChannelList() {
  if (!panel_.channelList_) panel_.OnChannels();
}

void PanelFace::SendToChannelList(int command) {
  if (panel_.channelList_)
    SendMessageA(panel_.channelList_->Window(), WM_COMMAND, static_cast<WPARAM>(command), 0);
}

bool PanelFace::HasControl(int id) const {
  return GetDlgItem(Window(), id) != nullptr;
}

bool PanelFace::ControlVisible(int id) const {
  RECT r{};
  HWND item = GetDlgItem(Window(), id);
  return item && GetWindowRect(item, &r) && r.right != r.left;
}

void PanelFace::PressControl(int id) {
  HWND item = GetDlgItem(Window(), id);
  if (!item) return;
  SendMessageA(item, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  // Drawn now, since the pause below runs no message loop that would paint
  // it; the look at the queue (which takes nothing from it) hands what was
  // drawn to the screen where the system keeps window drawing aside until
  // then.
  UpdateWindow(item);
  MSG none;
  PeekMessageA(&none, item, WM_NULL, WM_NULL, PM_NOREMOVE);
  CurrentHost().Pause(kPressMs);
  SendMessageA(item, WM_LBUTTONUP, 0, 0);
  // The click may have ended the panel.
  if (Window()) SetFocus(Window());
}

void PanelFace::PostCommand(int id) {
  PostMessageA(Window(), WM_COMMAND, static_cast<WPARAM>(id), 0);
}

void PanelFace::FocusPanel() {
  SetFocus(Window());
}

bool PanelFace::StereoButtonLit() const {
  return panel_.controls_.stereo.lit;
}

void PanelFace::SetStereoButtonLit(bool lit) {
  panel_.controls_.stereo.lit = lit;
  panel_.controls_.stereo.Invalidate();
}

void PanelFace::ShowMessage(const std::string& text) {
  if (panel_.started_) panel_.MarkStarted();
  ShowAppMessage(text);
}

void PanelFace::StartStatusTimer() {
  if (panel_.timer_) return;
  panel_.timer_ = SetTimer(Window(), kStatusTimerId, kStatusTimerPeriodMs, nullptr);
  SetTimer(Window(), kRdsTimerId, kRdsTimerPeriodMs, nullptr);
  panel_.core_.ShowStatus();
}

void PanelFace::EndPanel(int code) {
  panel_.EndDialog(code);
}

ClockTime PanelFace::LocalTime() const {
  ::LocalTime now = panel_.session_.SessionClock().Now();
  return {now.hour, now.minute};
}

void PanelFace::ShowClock(int value) {
  panel_.controls_.clock.setValue(value);
}

char PanelFace::ClockSeparator() const {
  return panel_.controls_.clock.separator;
}

void PanelFace::SetClockSeparator(char separator) {
  panel_.controls_.clock.separator = separator;
}

// The timer gives the glyph 20 times a second; only a change is painted.
void PanelFace::ShowStatusGlyph(char glyph) {
  CLcd& status = panel_.controls_.status;
  std::string shown(1, glyph);
  if (status.text == shown) return;
  status.text = shown;
  status.Invalidate(true);
}

void PanelFace::FrequencyChanged(Frequency f) {
  if (frequencyHeld_) return;
  PanelControls& c = panel_.controls_;
  c.frequency.setValue(f * 10);
  shownFrequency_ = f;
  int n = panel_.session_.Radio().CurrentChannel();
  if (n != namedChannel_) {
    namedChannel_ = n;
    namedFrequency_ = panel_.session_.Channels().ReadChannelFrequency(n, 0);
    namedEntry_ = panel_.session_.Channels().FindChannelName(n);
  }
  Speak();
  c.frequencySlider.setPos(f);
}

void PanelFace::Speak() {
  panel_.controls_.frequency.setAccessibleName(
      FrequencyDisplayName(shownFrequency_, namedFrequency_, namedEntry_, muted_, stationName_));
}

void PanelFace::ShowChannelLine() {
  panel_.controls_.channelLine.setText(ChannelLineText(lineChannel_, lineEntry_, stationName_));
}

void PanelFace::StationNamed(const std::string& name, const std::string&, bool onStoredChannel) {
  std::string station = onStoredChannel ? "" : name;
  if (station == stationName_) return;
  stationName_ = station;
  ShowChannelLine();
  if (shownFrequency_) Speak();
}

void PanelFace::ChannelChanged(int n, const ChannelEntry& entry, bool) {
  lineChannel_ = n;
  lineEntry_ = entry;
  ShowChannelLine();
  // A tune that lands on a channel's frequency is told before the channel.
  namedChannel_ = n;
  namedFrequency_ = panel_.session_.Channels().ReadChannelFrequency(n, 0);
  namedEntry_ = entry;
  if (shownFrequency_) Speak();
}

void PanelFace::HintChanged(const std::string& text) {
  hint_ = text;
  ShowHintLine();
}

void PanelFace::ShowHintLine() {
  panel_.controls_.hint.setText(HintLineText(hint_, muted_));
}

void PanelFace::MuteChanged(bool muted) {
  muted_ = muted;
  ShowHintLine();
  if (shownFrequency_) Speak();
}

void PanelFace::ShortHint(const std::string& text, unsigned durationMs) {
  panel_.controls_.hint.showHint(text, static_cast<int>(durationMs));
}

// The REC button is the skin's (placed there, not in the template).
void PanelFace::RecordingChanged(bool recording) {
  SendDlgItemMessageA(Window(), kCmdRecord, BM_SETCHECK, recording ? BST_CHECKED : BST_UNCHECKED, 0);
}

void PanelFace::AlarmSounds() {
  RestoreWindow(Window());
}
