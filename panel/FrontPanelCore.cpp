#include "panel/FrontPanelCore.h"

#include <utility>

#include "common/Settings.h"
#include "panel/PanelTexts.h"
#include "panel/StatusTimer.h"
#include "panel/Tuning.h"
#include "prop/PropProfile.h"
#include "radio/CommandIds.h"
#include "survey/StationScan.h"
#include "survey/SurveyCommand.h"

namespace {
constexpr const char* kPanelSection = "Etheron";
constexpr const char* kListSection = "Channels";  // the channel list's section of the skin file
constexpr size_t kSkinNameChars = 300;            // "nextSkin" holds at most 299
}  // namespace

void FrontPanelCore::Start() {
  radio_.OpenCard();
  if (ReportMissingCard()) return;
  SelectChannelOnPanel(radio_.CurrentChannel(), 1);
  view_.SetStereoButtonLit(radio_.Stereo() == 0);
  bool listAcrossSkins = std::exchange(counters_.listAcrossSkins, 0) != 0;
  if (SkinIniFile::Profile().GetInt(kListSection, "Hide", 1) == 0 || listAcrossSkins)
    view_.PostCommand(kCmdChannelList);
  view_.StartStatusTimer();
}

void FrontPanelCore::ShowCardState(bool sayMissing) {
  if (!radio_.Ready()) {
    if (sayMissing) view_.ShowMessage(kNoCardText);
    return;
  }
  ShowTunedState();
  view_.SetStereoButtonLit(radio_.Stereo() == 0);
  // A panel that started without a card has no timer yet.
  view_.StartStatusTimer();
}

bool FrontPanelCore::ReportMissingCard() {
  if (radio_.Ready()) return false;
  view_.ShowMessage(kNoCardText);
  return true;
}

void FrontPanelCore::SelectChannelOnPanel(int n, int syncList) {
  radio_.SelectChannel(n);
  view_.SetHintLine("");
  if (syncList && view_.ChannelListOpen()) view_.SelectChannelRow(n);
  view_.SetChannelLine(ChannelLineText(n, channels_.FindChannelName(n)));
}

void FrontPanelCore::SetFrequencyOnPanel(Frequency f) {
  radio_.SetFrequency(f);
  ShowOffsetHint();
}

void FrontPanelCore::ShowOffsetHint() {
  Frequency stored = channels_.ReadChannelFrequency(radio_.CurrentChannel(), kDefaultChannelFrequency);
  // The offset of what was tuned: at the ends of the range the request is
  // clamped, and the hint must agree with the frequency display.
  view_.SetHintLine(OffsetHint(radio_.CurrentFrequency(), stored));
}

void FrontPanelCore::ShowTunedState() {
  int n = radio_.CurrentChannel();
  view_.SetChannelLine(ChannelLineText(n, channels_.FindChannelName(n)));
  ShowOffsetHint();
}

void FrontPanelCore::OnFrequencySlider(int position) {
  SetFrequencyOnPanel(position);
}

bool FrontPanelCore::OnCommand(int id) {
  if (id >= kCmdPresetFirst && id <= kCmdPresetLast) {
    SelectChannelOnPanel(id - kCmdPresetFirst, 1);
    return true;
  }
  if (id >= kCmdDigitFirst && id <= kCmdDigitLast) {
    Digit(id - kCmdDigitFirst);
    return true;
  }
  switch (id) {
    case kCmdPreviousChannel:
      ChannelStep(false);
      return true;
    case kCmdNextChannel:
      ChannelStep(true);
      return true;
    case kCmdArrowUp:
      if (view_.ChannelListOpen())
        view_.PostCommand(kCmdPreviousChannel);
      else
        SetFrequencyOnPanel(OffsetFrequency(radio_.CurrentFrequency(), kArrowStep));
      return true;
    case kCmdArrowDown:
      if (view_.ChannelListOpen())
        view_.PostCommand(kCmdNextChannel);
      else
        SetFrequencyOnPanel(OffsetFrequency(radio_.CurrentFrequency(), -kArrowStep));
      return true;
    case kCmdGridUp:
    case kCmdGridDown:
      SetFrequencyOnPanel(GridStep(radio_.CurrentFrequency(), radio_.StepIndex(), id == kCmdGridUp));
      return true;
    case kCmdStereo:
      radio_.SetStereo(view_.StereoButtonLit() ? 0 : 1);
      return true;
    case kCmdPressStereo:
      view_.PressControl(kCmdStereo);
      return true;
    case kCmdMute:
      radio_.SetMute(radio_.Muted() ? 0 : 1);
      return true;
    case kCmdScanDown:
    case kCmdScanUp:
      ScanCommand(id, radio_, pump_, counters_);
      return true;
    case kCmdEscape:
      Escape();
      return true;
    case kCmdFindStations:
      SurveyCommand(radio_, channels_, view_, pump_, counters_,
                    [this](Frequency f) { SetFrequencyOnPanel(f); });
      return true;
    case kCmdClose:
      if (view_.ChannelListOpen()) view_.SendToChannelList(kCmdCancel);
      view_.PostCommand(kCmdCancel);
      return true;
    case kCmdNextSkin:
      NextSkin();
      return true;
    case kCmdOk:
      StopAnyScan();
      view_.EndPanel(kCmdOk);
      return true;
    case kCmdCancel:
      OnPanelCancel();
      return true;
    default:
      return false;
  }
}

void FrontPanelCore::ChannelStep(bool next) {
  SelectChannelOnPanel(ChannelStepTarget(radio_.CurrentChannel(), next, channels_), 1);
}

void FrontPanelCore::Digit(int digit) {
  int preset = kCmdPresetFirst + digit;
  // A preset button the skin shows is pressed, so that its click is seen.
  if (view_.HasControl(preset) && view_.ControlVisible(preset)) {
    view_.PressControl(preset);
    return;
  }
  SelectChannelOnPanel(digit, 1);
  view_.FocusPanel();
}

void FrontPanelCore::Escape() {
  if (StopScan(counters_)) return;
  if (view_.ChannelListOpen()) {
    // The list closes itself and posts Escape back, which closes the panel.
    view_.SendToChannelList(kCmdEscape);
    return;
  }
  view_.EndPanel(kCmdCancel);
}

void FrontPanelCore::OnPanelCancel() {
  // A scan would otherwise keep the ended panel's handler running.
  StopAnyScan();
  if (view_.ChannelListOpen()) view_.SendToChannelList(kCmdCancel);
  radio_.SetMute(1);
  view_.EndPanel(kCmdCancel);
}

void FrontPanelCore::NextSkin() {
  ProfileFile& skin = SkinIniFile::Profile();
  std::string next = skin.GetString(kPanelSection, "nextSkin", "", kSkinNameChars);
  SkinPoint xy = GetPrivateProfilePoint(kPanelSection, "xy", {kUnsetCoordinate, kUnsetCoordinate}, skin);
  if (next.empty()) return;
  SettingsFile().WriteString(kMainSection, "Skin", next.c_str());
  SetPrivateProfilePoint(kMainSection, "xy", xy, SettingsFile());
  StopAnyScan();
  counters_.listAcrossSkins = view_.ChannelListOpen() ? 1 : 0;
  if (view_.ChannelListOpen()) view_.SendToChannelList(kCmdCancel);
  view_.EndPanel(4);
}

void FrontPanelCore::OnTimer() {
  StatusTimerTick(radio_, view_, counters_);
}
