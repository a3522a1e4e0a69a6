#include "panel/FrontPanelCore.h"

#include <utility>

#include "common/Settings.h"
#include "panel/StatusTimer.h"
#include "prop/PropProfile.h"
#include "radio/CommandIds.h"
#include "session/Tuning.h"

namespace {
constexpr const char* kPanelSection = "Etheron";
constexpr const char* kListSection = "Channels";  // the channel list's section of the skin file
constexpr size_t kSkinNameChars = 300;            // "nextSkin" holds at most 299
}  // namespace

FrontPanelCore::FrontPanelCore(RadioSession& session, PanelView& view, bool reopenList)
    : session_(session), view_(view), reopenList_(reopenList) {
  session_.Listen(this);
}

FrontPanelCore::~FrontPanelCore() {
  session_.StopListening(this);
}

void FrontPanelCore::Start() {
  session_.OpenCard();
  if (ReportMissingCard()) {
    // The clock radio runs without a card: the clock, the alarm's beeps,
    // the sleep timer and the timers.
    view_.StartStatusTimer();
    return;
  }
  const PanelRadio& radio = session_.Radio();
  session_.TuneAtStart();
  view_.SetStereoButtonLit(radio.Stereo() == 0);
  bool listAcrossSkins = std::exchange(reopenList_, false);
  if (SkinIniFile::Profile().GetInt(kListSection, "Hide", 1) == 0 || listAcrossSkins)
    view_.PostCommand(kCmdChannelList);
  view_.StartStatusTimer();
}

Frequency FrontPanelCore::StartFrequency() {
  if (session_.TunedAtStart()) return session_.Radio().CurrentFrequency();
  int n = static_cast<int>(SettingsFile().GetInt(kMainSection, "Channel", 1));
  return session_.Channels().ReadChannelFrequency(n, kDefaultChannelFrequency);
}

void FrontPanelCore::ShowCardState(bool sayMissing) {
  if (!session_.Radio().Ready()) {
    if (sayMissing) view_.ShowMessage(kNoCardText);
    return;
  }
  session_.ShowTunedState();
  view_.SetStereoButtonLit(session_.Radio().Stereo() == 0);
  view_.StartStatusTimer();
}

bool FrontPanelCore::ReportMissingCard() {
  if (session_.Radio().Ready()) return false;
  view_.ShowMessage(kNoCardText);
  return true;
}

bool FrontPanelCore::OnCommand(int id) {
  if (session_.Execute(id)) return true;
  if (id >= kCmdDigitFirst && id <= kCmdDigitLast) {
    Digit(id - kCmdDigitFirst);
    return true;
  }
  const Frequency tuned = session_.Radio().CurrentFrequency();
  switch (id) {
    case kCmdArrowUp:
      if (view_.ChannelListOpen())
        view_.PostCommand(kCmdPreviousChannel);
      else
        session_.Tune(OffsetFrequency(tuned, kArrowStep));
      return true;
    case kCmdArrowDown:
      if (view_.ChannelListOpen())
        view_.PostCommand(kCmdNextChannel);
      else
        session_.Tune(OffsetFrequency(tuned, -kArrowStep));
      return true;
    case kCmdStereo:
      // The button has lit or gone dark with the click: it says mono.
      session_.SetStereo(!view_.StereoButtonLit());
      return true;
    case kCmdPressStereo:
      view_.PressControl(kCmdStereo);
      return true;
    case kCmdEscape:
      Escape();
      return true;
    case kCmdClose:
      if (view_.ChannelListOpen()) view_.SendToChannelList(kCmdCancel);
      view_.PostCommand(kCmdCancel);
      return true;
    case kCmdNextSkin:
      NextSkin();
      return true;
    case kCmdOk:
      Leave();
      view_.EndPanel(kCmdOk);
      return true;
    case kCmdCancel:
      OnPanelCancel();
      return true;
    default:
      return false;
  }
}

void FrontPanelCore::Digit(int digit) {
  int preset = kCmdPresetFirst + digit;
  // A preset button the skin shows is pressed, so that its click is seen.
  if (view_.HasControl(preset) && view_.ControlVisible(preset)) {
    view_.PressControl(preset);
    return;
  }
  session_.SelectChannel(digit, true);
  view_.FocusPanel();
}

// A running sweep took the Escape already (the session's command).
void FrontPanelCore::Escape() {
  if (view_.ChannelListOpen()) {
    // The list closes itself and posts Escape back, which closes the panel.
    view_.SendToChannelList(kCmdEscape);
    return;
  }
  Leave();
  view_.EndPanel(kCmdCancel);
}

void FrontPanelCore::OnPanelCancel() {
  Leave();
  if (view_.ChannelListOpen()) view_.SendToChannelList(kCmdCancel);
  session_.SetMute(true);
  view_.EndPanel(kCmdCancel);
}

void FrontPanelCore::OnEndSession() {
  Leave();
  session_.SetMute(true);
}

void FrontPanelCore::Leave() {
  // A sweep would otherwise keep the ended panel's handler running.
  session_.StopSweep();
  session_.Shutdown();
}

void FrontPanelCore::NextSkin() {
  ProfileFile& skin = SkinIniFile::Profile();
  std::string next = skin.GetString(kPanelSection, "nextSkin", "", kSkinNameChars);
  StoredPlace place = GetPrivateProfilePlace(kPanelSection, {kUnsetCoordinate, kUnsetCoordinate}, skin);
  if (next.empty()) return;
  SettingsFile().WriteString(kMainSection, "Skin", next.c_str());
  SetPrivateProfilePlace(kMainSection, place, SettingsFile());
  session_.StopSweep();
  listAcrossSkins_ = view_.ChannelListOpen();
  if (view_.ChannelListOpen()) view_.SendToChannelList(kCmdCancel);
  view_.EndPanel(4);
}

void FrontPanelCore::OnTimer() {
  ShowClock();
  session_.Tick();
}

void FrontPanelCore::ShowStatus() {
  ShowClock();
  session_.ReadCard();
}

void FrontPanelCore::ShowClock() {
  if (session_.Ticks() % 10 != 0) return;
  view_.ShowClock(ClockValue(view_.LocalTime()));
  view_.SetClockSeparator(NextClockSeparator(view_.ClockSeparator()));
}

void FrontPanelCore::StatusRead(int status) {
  view_.ShowStatusGlyph(StatusGlyph(status));
}

void FrontPanelCore::RemoteCommand(int command) {
  if (view_.HasControl(command))
    view_.PressControl(command);
  else
    view_.PostCommand(command);
}
