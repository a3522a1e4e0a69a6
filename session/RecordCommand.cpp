#include "session/RecordCommand.h"

#include "common/Settings.h"
#include "common/SettingsPath.h"

void RecordCommand::SetRecorder(PanelRecorder* recorder) {
  recorder_ = recorder;
  // A recording that runs across a skin change lights the new panel's button.
  Show(Recording());
}

Station RecordCommand::OnAir() const {
  int n = radio_.CurrentChannel();
  // 0 for a channel not stored: no tuned frequency matches it.
  Frequency channel = channels_.ReadChannelFrequency(n, 0);
  return StationOf(radio_.CurrentFrequency(), channel, channels_.FindChannelName(n).name);
}

void RecordCommand::Show(bool lit) {
  if (lit != lit_) view_.SetRecordLit(lit);
  lit_ = lit;
}

void RecordCommand::Toggle() {
  if (Recording()) {
    Stop();
    return;
  }
  std::string why = Start();
  if (!why.empty()) view_.ShowRecordMessage(why);
}

std::string RecordCommand::Start() {
  if (!recorder_) return kNoRecorderText;
  if (recorder_->Recording()) return "";
  cued_ = OnAir();
  std::string why = recorder_->Start(CurrentRecordingsFolder(), cued_);
  Show(why.empty());
  if (why.empty()) Follow();
  return why;
}

void RecordCommand::Stop() {
  if (!Recording()) return;
  std::string remark = recorder_->Stop();
  Show(false);
  hint_.clear();
  view_.ShowRecordHint("");
  if (!remark.empty()) view_.ShowRecordMessage(remark);
}

void RecordCommand::Follow(bool scanning) {
  if (!recorder_) return;
  recorder_->ExpectSound(radio_.Ready() && !radio_.Muted());
  if (recorder_->Recording() && !scanning) {
    Station now = OnAir();
    if (now.frequency != cued_.frequency || now.name != cued_.name) {
      recorder_->Retune(now);
      cued_ = now;
    }
  }
  std::string ended = recorder_->Tick();
  if (!ended.empty()) {
    // Left to the view: a timer's becomes its one box ("Timer T1: ..."), a
    // hand recording's a message of its own. The file is valid to its end.
    Show(false);
    hint_ = ended;
    view_.RecordingEnded(ended);
    return;
  }
  std::string notice = recorder_->TakeNotice();
  if (!notice.empty()) view_.ShowRecordMessage(notice);
  if (!recorder_->Recording()) {
    Show(false);
    return;
  }
  Show(true);
  std::string hint = recorder_->HintText();
  // The tick runs 20 times a second; the text changes once a second.
  if (hint != hint_) view_.ShowRecordHint(hint);
  hint_ = hint;
}

void RecordCommand::StationNamed(const std::string& name) {
  if (Recording() && !name.empty()) recorder_->StationNamed({radio_.CurrentFrequency(), name});
}
