#include "session/RadioSession.h"

#include <algorithm>
#include <utility>

#include "radio/CommandIds.h"
#include "common/Text.h"
#include "rds/RdsProgramme.h"
#include "rds/RdsText.h"
#include "session/Tuning.h"
#include "survey/StationScan.h"

namespace {

constexpr int kNoRemoteKeyCode = 0xFF;

// Between two panels: a sweep has nothing to keep alive.
class NoPump : public ScanPump {
 public:
  void ProcessMessages() override {}
};
NoPump noPump;

}  // namespace

// Long enough to read a date and a time.
constexpr unsigned kStationClockHintMs = 5000;

bool DismissesAlarm(int command) {
  return command != kCmdSnooze && command != kCmdRestore && command != kCmdAlarm;
}

RadioSession::RadioSession(PanelRadio& radio, ChannelLookup& channels, ProfileFile& settings, Clock& clock)
    : radio_(radio),
      channels_(channels),
      clock_(clock),
      record_(radio, channels, *this),
      sleep_(clock),
      schedule_(clock),
      timers_(settings, schedule_, *this),
      alarm_(settings, schedule_, this) {
  radio_.SetTuneListener(this);
}

RadioSession::~RadioSession() {
  radio_.SetTuneListener(nullptr);
}

void RadioSession::Listen(RadioEvents* events) {
  if (std::find(listeners_.begin(), listeners_.end(), events) == listeners_.end()) listeners_.push_back(events);
}

void RadioSession::StopListening(RadioEvents* events) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), events), listeners_.end());
}

bool RadioSession::OpenCard() {
  // A skin change's panel finds the card open: opening it again would set
  // it up anew under a running recording.
  if (!tunedAtStart_ || !radio_.Ready()) radio_.OpenCard();
  // A new panel says the sleep timer's minutes again at its first tick.
  sleepShown_.reset();
  return radio_.Ready();
}

bool RadioSession::Execute(int id) {
  if ((alarm_.Sounding() || alarm_.Snoozed()) && DismissesAlarm(id)) alarm_.Dismiss();
  if (id >= kCmdPresetFirst && id <= kCmdPresetLast) {
    SelectChannel(id - kCmdPresetFirst, true);
    return true;
  }
  switch (id) {
    case kCmdPreviousChannel:
    case kCmdNextChannel:
      SelectChannel(ChannelStepTarget(radio_.CurrentChannel(), id == kCmdNextChannel, channels_), true);
      return true;
    case kCmdGridUp:
    case kCmdGridDown:
      Tune(GridStep(radio_.CurrentFrequency(), radio_.StepIndex(), id == kCmdGridUp));
      return true;
    case kCmdMute:
      SetMute(!radio_.Muted());
      return true;
    case kCmdScanDown:
    case kCmdScanUp:
      ScanCommand(id, radio_, pump_ ? *pump_ : noPump, sweeps_);
      if (!sweeps_.scanning) ShowTunedChannel();
      record_.Follow(sweeps_.scanning != 0);
      return true;
    case kCmdFindStations:
      SurveyCommand(radio_, channels_, *this, pump_ ? *pump_ : noPump, sweeps_, [this](Frequency f) { Tune(f); });
      record_.Follow();
      return true;
    case kCmdEscape:
      return StopSweep();
    case kCmdRecord:
      if (record_.Recording())
        StopRecording();
      else
        record_.Toggle();
      return true;
    case kCmdStationClock: {
      const rds::Station& station = rds_.Current();
      std::string text =
          rds::StationTimeText(station.timeKnown ? &station.time : nullptr, clock_.TickMs() - timeTickMs_);
      Tell([&](RadioEvents& e) { e.ShortHint(text, kStationClockHintMs); });
      return true;
    }
    case kCmdSleep:
      Hint(sleep_.Cycle(*this));
      sleepShown_ = sleep_.MinutesLeft();
      return true;
    case kCmdSnooze:
      alarm_.Snooze();
      return true;
    case kCmdLivePause:
    case kCmdLiveBack:
    case kCmdLive:
      LivePauseCommand(id);
      return true;
    default:
      return false;
  }
}

void RadioSession::Tune(Frequency f) {
  GoLive();
  radio_.SetFrequency(f);
  ShowTunedChannel();
  record_.Follow(sweeps_.scanning != 0);
}

void RadioSession::SelectChannel(int n, bool syncList) {
  GoLive();
  radio_.SelectChannel(n);
  Hint("");
  ChannelEntry entry = channels_.FindChannelName(n);
  Tell([&](RadioEvents& e) { e.ChannelChanged(n, entry, syncList); });
  ShowMuted();
  record_.Follow(sweeps_.scanning != 0);
}

// A timer or the alarm tunes: a sweep under way stops first, so that it
// neither goes on from the new station nor tunes back over it; what it
// found stays.
bool RadioSession::SelectChannel(int n) {
  if (!channels_.FindChannelName(n).found) return false;
  StopSweep();
  SelectChannel(n, true);
  return true;
}

void RadioSession::SetFrequency(Frequency f) {
  StopSweep();
  Tune(f);
}

void RadioSession::StopRecording() {
  record_.Stop();
  timers_.RecordingStopped();
}

void RadioSession::RecordingEnded(const std::string& why) {
  Hint(why);
  if (!timers_.RecordingEnded(why)) Say(why);
}

void RadioSession::AlarmSaved() {
  alarm_.SettingsSaved();
}

void RadioSession::SetStereo(bool stereo) {
  radio_.SetStereo(stereo ? 1 : 0);
}

void RadioSession::SetMute(bool on) {
  radio_.SetMute(on ? 1 : 0);
  ShowMuted();
}

void RadioSession::ShowMuted() {
  bool muted = radio_.Ready() && radio_.Muted();
  if (mutedShown_ == muted) return;
  mutedShown_ = muted;
  Tell([&](RadioEvents& e) { e.MuteChanged(muted); });
}

void RadioSession::ShowTunedChannel() {
  int n = ChannelOfTune(radio_.CurrentFrequency(), radio_.CurrentChannel(), channels_);
  if (n != radio_.CurrentChannel()) {
    radio_.AdoptChannel(n);
    ChannelEntry entry = channels_.FindChannelName(n);
    Tell([&](RadioEvents& e) { e.ChannelChanged(n, entry, true); });
  }
  ShowOffsetHint();
  ShowMuted();
}

void RadioSession::ShowOffsetHint() {
  Frequency stored = channels_.ReadChannelFrequency(radio_.CurrentChannel(), kDefaultChannelFrequency);
  // The offset of what was tuned: at the ends of the range the request is
  // clamped, and the hint must agree with the frequency display.
  Hint(OffsetHint(radio_.CurrentFrequency(), stored), true);
}

void RadioSession::ShowTunedState() {
  int n = radio_.CurrentChannel();
  ChannelEntry entry = channels_.FindChannelName(n);
  Tell([&](RadioEvents& e) { e.ChannelChanged(n, entry, false); });
  ShowOffsetHint();
}

void RadioSession::TuneAtStart() {
  if (std::exchange(tunedAtStart_, true)) {
    ShowTunedState();
    return;
  }
  SelectChannel(radio_.CurrentChannel(), true);
}

void RadioSession::ChannelsImported() {
  Tell([](RadioEvents& e) { e.ChannelsReloaded(); });
}

bool RadioSession::StopSweep() {
  return StopScan(sweeps_);
}

void RadioSession::Tick() {
  ReadCard();
  // A sweep's steps reach the card without the session, and each unmutes it.
  ShowMuted();
  record_.Follow(sweeps_.scanning != 0);
  if (!std::exchange(timersStarted_, true)) {
    std::string missed = timers_.Start();
    if (!missed.empty()) pending_.push_back(missed);
  }
  // The one tick of the timers and the alarm.
  schedule_.Tick();
  Say("");
  TickSleepTimer();
  ShowBehindLive();
}

void RadioSession::LivePauseCommand(int id) {
  if (!livePause_.Running()) {
    Hint("Pause: only with the sound through Etheron");
    return;
  }
  bool done = true;
  if (id == kCmdLivePause)
    done = livePause_.Toggle();
  else if (id == kCmdLiveBack)
    done = livePause_.Back();
  else
    livePause_.Live();
  if (!done) {
    Hint("Pause: nothing can be kept, the disk failed");
    return;
  }
  behindShown_ = "?";  // said at once, also when it is what was shown
  ShowBehindLive();
}

// A tune is to hear the station tuned, and an alarm must be heard: neither
// stays held by a pause or behind live.
void RadioSession::GoLive() {
  if (!livePause_.Running() || (!livePause_.Paused() && livePause_.BehindMs() == 0)) return;
  livePause_.Live();
  ShowBehindLive();
}

void RadioSession::ShowBehindLive() {
  if (livePause_.TakeDiskFailure()) {
    behindShown_.clear();
    Hint("Live pause off: the disk is full, failed or too slow; the sound goes on live");
    return;
  }
  if (!livePause_.Running()) return;
  const bool paused = livePause_.Paused();
  const int64_t behind = livePause_.BehindMs();
  std::string text;
  if (paused)
    text = "Paused " + BehindLiveText(behind);
  else if (behind >= 1000)
    text = BehindLiveText(behind);
  if (text == behindShown_) return;
  // Back at live from behind: said once.
  if (text.empty() && behindShown_.empty()) return;
  behindShown_ = text;
  Hint(text.empty() ? "Live" : text);
}

void RadioSession::ReadCard() {
  ++ticks_;
  if (radio_.Ready()) {
    if (radio_.RemoteType() != 0) {
      int code = radio_.ReadRemoteCode() & 0xFF;
      // A key without a command presses nothing.
      int command = code == kNoRemoteKeyCode ? 0 : radio_.RemoteCommandOf(code);
      if (command) Tell([&](RadioEvents& e) { e.RemoteCommand(command); });
    }
    int status = radio_.ReadStatus();
    Tell([&](RadioEvents& e) { e.StatusRead(status); });
  }
}

void RadioSession::TickSleepTimer() {
  sleep_.Tick(*this);
  std::optional<int> left = sleep_.MinutesLeft();
  if (left != sleepShown_ && left) Hint("Sleep: " + std::to_string(*left) + " min");
  sleepShown_ = left;
}

void RadioSession::Shutdown() {
  record_.Stop();
  timers_.Shutdown();
  sleep_.Cancel(*this);
  alarm_.Dismiss();
}

void RadioSession::Hint(const std::string& text, bool standing) {
  hint_ = text;
  hintStanding_ = standing;
  // The RadioText takes the hint line when no other hint is due: in the
  // place of none or of the offset, which the frequency display says too.
  std::string shown = (text.empty() || standing) && !radioText_.empty() ? radioText_ : text;
  Tell([&](RadioEvents& e) { e.HintChanged(shown); });
}

void RadioSession::Say(const std::string& text) {
  if (!text.empty()) pending_.push_back(text);
  if (saying_) return;
  saying_ = true;
  while (!pending_.empty()) {
    std::string next = pending_.front();
    pending_.pop_front();
    Tell([&](RadioEvents& e) { e.MessageDue(next); });
  }
  saying_ = false;
}

void RadioSession::FrequencyChosen(Frequency f) {
  // A sweep's steps come here too: what was decoded goes, told only once.
  rds_.Clear();
  if (!stationName_.empty() || !radioText_.empty()) {
    bool textShown = !radioText_.empty() && (hint_.empty() || hintStanding_);
    stationName_.clear();
    radioText_.clear();
    Tell([](RadioEvents& e) { e.StationNamed("", "", false); });
    if (textShown) Hint(hint_, hintStanding_);
  }
  Tell([&](RadioEvents& e) { e.FrequencyChanged(f); });
}

void RadioSession::PollRds() {
  if (sweeps_.scanning || !radio_.Ready()) return;
  RdsReading blocks[2];
  int count = radio_.ReadRds(blocks);
  unsigned change = rds_.Take(blocks, count);
  if (change & rds::kPtyChanged) ptys_[radio_.CurrentFrequency()] = rds_.Current().pty;
  if (change & rds::kTimeChanged) timeTickMs_ = clock_.TickMs();
  if (!(change & (rds::kPsChanged | rds::kRadioTextChanged | rds::kCleared))) return;
  std::string name = TrimSpaces(rds::TextOf(rds_.Current().ps));
  std::string text = TrimSpaces(rds::TextOf(rds_.Current().radioText));
  if (name == stationName_ && text == radioText_) return;
  bool textChanged = text != radioText_;
  bool nameChanged = name != stationName_;
  stationName_ = name;
  radioText_ = text;
  bool stored = channels_.ChannelOn(radio_.CurrentFrequency()) != 0;
  Tell([&](RadioEvents& e) { e.StationNamed(name, text, stored); });
  if (nameChanged) record_.StationNamed(name);
  if (textChanged && (hint_.empty() || hintStanding_)) Hint(hint_, hintStanding_);
}

int RadioSession::LearntPty(Frequency f) const {
  auto found = ptys_.find(f);
  return found == ptys_.end() ? -1 : found->second;
}

void RadioSession::CardFailed(const std::string& text) {
  Tell([&](RadioEvents& e) { e.ShortHint(text, 2000); });
}

void RadioSession::SetRecordLit(bool lit) {
  Tell([&](RadioEvents& e) { e.RecordingChanged(lit); });
}

void RadioSession::ShowChannelList() {
  Tell([](RadioEvents& e) { e.ChannelListWanted(); });
}

void RadioSession::ShowSurveyProgress(const SurveyProgress& progress) {
  Tell([&](RadioEvents& e) { e.SurveyProgressed(progress); });
}

void RadioSession::ChannelStored(int n) {
  Tell([&](RadioEvents& e) { e.ChannelStored(n); });
}

void RadioSession::SetVolume(int value) {
  if (sound_) sound_->SetVolume(value);
}

// The alarm sounds: the sleep timer would fade and close the program under it.
void RadioSession::BringForward() {
  sleep_.Cancel(*this);
  GoLive();
  Tell([](RadioEvents& e) { e.AlarmSounds(); });
}

void RadioSession::Beep(unsigned frequencyHz, unsigned durationMs) {
  if (sound_) sound_->Beep(frequencyHz, durationMs);
}

void RadioSession::Close() {
  // As by Escape: a sweep is stopped here, or the Escape would stop only it.
  StopSweep();
  Tell([](RadioEvents& e) { e.CloseWanted(); });
}
