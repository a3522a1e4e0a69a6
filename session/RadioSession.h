#pragma once
// The radio of the whole program: one object for the process, made by app/
// before the first panel and kept across skin changes. It owns what is
// tuned, recorded and muted, the sweeps, the sleep timer, the alarm and the
// timers, and it is the one place that decides who may change them
// (docs/ARCHITECTURE.md, "Who may tune, record and mute"). Every source of
// commands calls Execute or one of the typed calls; the windows only listen
// (RadioEvents).

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "alarm/Alarm.h"
#include "alarm/SleepTimer.h"
#include "audio/LivePause.h"
#include "common/Scheduler.h"
#include "record/TimerSchedule.h"
#include "rds/RdsDecoder.h"
#include "session/RadioEvents.h"
#include "session/RecordCommand.h"
#include "survey/SurveyCommand.h"

// The program's sound as the sleep timer and the alarm use it: the mixer's
// volume (the Volume slider's control) and the beep.
class SessionSound {
 public:
  virtual int Volume() = 0;
  virtual int MaxVolume() = 0;
  virtual void SetVolume(int value) = 0;
  virtual void Beep(unsigned frequencyHz, unsigned durationMs) = 0;

 protected:
  ~SessionSound() = default;
};

// Whether a command the user gives ends a sounding alarm: any but the
// snooze, or those that only show the panel or the alarm's dialog.
bool DismissesAlarm(int command);

class RadioSession : private TuneListener,
                     private RecordView,
                     private SurveyView,
                     private ClockRadioPanel,
                     private TimerRadio {
 public:
  RadioSession(PanelRadio& radio, ChannelLookup& channels, ProfileFile& settings, Clock& clock);
  ~RadioSession() override;
  RadioSession(const RadioSession&) = delete;
  RadioSession& operator=(const RadioSession&) = delete;

  void Listen(RadioEvents* events);
  void StopListening(RadioEvents* events);
  // The window's pump while a sweep runs, the sound, the recorder: each
  // null for none (between two panels there is no pump; a sweep never
  // starts then).
  void SetPump(ScanPump* pump) { pump_ = pump; }
  void SetSound(SessionSound* sound) { sound_ = sound; }
  void SetRecorder(PanelRecorder* recorder) { record_.SetRecorder(recorder); }

  // Opens the card with the profiles the settings name; false when it did
  // not open. Each panel's start opens it again.
  bool OpenCard();
  // A command from any source: true when it is the radio's and ran, false
  // when it is the caller's own (the panel's windows, the mixer). Every
  // command first ends a sounding alarm, unless DismissesAlarm says no.
  bool Execute(int command);
  // Tunes; a stored channel's frequency makes that channel current, any
  // other shows its offset from the current channel's.
  void Tune(Frequency f);
  // Makes stored channel n current; syncList selects its row in the list.
  void SelectChannel(int n, bool syncList);
  void SetStereo(bool stereo);
  void SetMute(bool on) override;
  // "" when it records (also when it already did), else why not. The
  // timers record through these too; a stop of a timer's recording by any
  // other hand ends that timer.
  std::string StartRecording() override { return record_.Start(); }
  void StopRecording() override;
  // The card's channel and the offset of its frequency, without tuning.
  void ShowTunedState();
  // A panel's start: the first tunes the card to its channel; a later one
  // (a skin change) shows what is tuned, so a frequency found off the
  // channels stays.
  void TuneAtStart();
  // Channels came in from a list file: the windows read them again.
  void ChannelsImported();
  // Stops a running sweep at its next check; true when one ran.
  bool StopSweep();
  // The status timer's run: ReadCard, then the recording's cues, the
  // timers, the sleep timer and the alarm.
  void Tick();
  // The RDS timer's run, more often than the status timer's: a block
  // comes every 21.9 ms and the chip holds two. One transaction, none
  // while a sweep runs.
  void PollRds();
  // A note from outside the session (the playback's choice) is shown over
  // the hint line for a few seconds, which then shows what it would have
  // (the RadioText among it): neither hides the other for good.
  void Note(const std::string& text) {
    Tell([&](RadioEvents& e) { e.ShortHint(text, kNoteMs); });
  }
  static constexpr unsigned kNoteMs = 5000;
  // The station's RDS name and RadioText as told in StationNamed.
  const std::string& StationName() const { return stationName_; }
  const std::string& RadioText() const { return radioText_; }
  // The programme type last confirmed on the frequency while the program
  // runs, by a visit or the survey's naming pass (-1 none): the band view
  // names them.
  int LearntPty(Frequency f) const;
  // The card's part of it alone (the timer's first run, at its start): the
  // remote's key and the status reading.
  void ReadCard();
  // The alarm's settings were saved: an alarm switched off ends its snooze.
  void AlarmSaved();
  // At every way out of the program, while the panel's sound is still
  // there, and again at exit: the recording ends before anything mutes, a
  // timer tunes back, the sleep timer's fade gives the volume back.
  void Shutdown();

  const PanelRadio& Radio() const { return radio_; }
  ChannelLookup& Channels() { return channels_; }
  Clock& SessionClock() { return clock_; }
  SweepState& Sweeps() { return sweeps_; }
  bool Recording() const { return record_.Recording(); }
  std::optional<int> SleepMinutesLeft() { return sleep_.MinutesLeft(); }
  bool AlarmSounding() const { return alarm_.Sounding(); }
  bool AlarmSnoozed() const { return alarm_.Snoozed(); }
  bool TimerWaiting() const { return timers_.Waiting(); }
  // Status timer runs so far, never reset.
  uint32_t Ticks() const { return ticks_; }
  // The live pause between the capture (Write, from its Begin to its End)
  // and the sound through Etheron (Read); the session runs its commands and
  // shows on the hint line how far behind live it is. A recording takes
  // the capture itself: it records live, whatever is heard.
  LivePause& LiveSound() { return livePause_; }

 private:
  template <typename Event>
  void Tell(Event&& event) {
    // A listener may stop listening from inside its event.
    std::vector<RadioEvents*> listeners = listeners_;
    for (RadioEvents* listener : listeners) event(*listener);
  }
  // A standing hint (the offset) gives way to the RadioText.
  void Hint(const std::string& text, bool standing = false);
  // The channel a tune landed on, then the offset from it.
  void ShowTunedChannel();
  void ShowOffsetHint();
  // Tells a change of the card's mute since it was last told.
  void ShowMuted();
  // Boxes wait for the one before them to close: its loop runs the status
  // timer, whose news would otherwise open a box inside the box.
  void Say(const std::string& text);
  void TickSleepTimer();
  void LivePauseCommand(int id);
  // "Paused −0:42", "−0:42" behind live, "Live" once caught up; the disk's failure.
  void GoLive();
  void ShowBehindLive();

  // TuneListener.
  void FrequencyChosen(Frequency f) override;
  void CardFailed(const std::string& text) override;
  // RecordView.
  void SetRecordLit(bool lit) override;
  void ShowRecordHint(const std::string& text) override { Hint(text); }
  void ShowRecordMessage(const std::string& text) override { Say(text); }
  void RecordingEnded(const std::string& why) override;
  // SurveyView.
  void ShowHint(const std::string& text) override { Hint(text); }
  void ShowChannelList() override;
  void ShowSurveyProgress(const SurveyProgress& progress) override;
  void ChannelStored(int n) override;
  void ChannelsNamed() override { ChannelsImported(); }
  void StationTyped(Frequency f, int pty) override { ptys_[f] = pty; }
  // ClockRadioPanel.
  int Volume() override { return sound_ ? sound_->Volume() : 0; }
  int MaxVolume() override { return sound_ ? sound_->MaxVolume() : 0; }
  void SetVolume(int value) override;
  bool CardReady() override { return radio_.Ready(); }
  bool RecordingRuns() override { return record_.Recording(); }
  // The alarm's and the timers' choice: false, and nothing tuned, when
  // the channel is not stored.
  bool SelectChannel(int n) override;
  void BringForward() override;
  void Beep(unsigned frequencyHz, unsigned durationMs) override;
  void Close() override;
  // TimerRadio.
  int CurrentChannel() override { return radio_.CurrentChannel(); }
  Frequency CurrentFrequency() override { return radio_.CurrentFrequency(); }
  void SetFrequency(Frequency f) override;
  void ShowTimerMessage(const std::string& text) override { Say(text); }

  PanelRadio& radio_;
  ChannelLookup& channels_;
  Clock& clock_;
  std::vector<RadioEvents*> listeners_;
  ScanPump* pump_ = nullptr;
  SessionSound* sound_ = nullptr;
  SweepState sweeps_;
  RecordCommand record_;
  SleepTimer sleep_;
  // The timers join the schedule before the alarm: at a minute they share,
  // the alarm acts after the timer.
  Scheduler schedule_;
  TimerRunner timers_;
  AlarmClock alarm_;
  bool timersStarted_ = false;
  bool tunedAtStart_ = false;
  std::optional<int> sleepShown_;
  std::optional<bool> mutedShown_;
  std::deque<std::string> pending_;
  bool saying_ = false;
  uint32_t ticks_ = 0;
  LivePause livePause_;
  std::string behindShown_;
  std::string hint_;
  bool hintStanding_ = false;
  rds::Decoder rds_;
  std::string stationName_;
  std::string radioText_;
  std::map<Frequency, int> ptys_;
  int64_t timeTickMs_ = 0;  // when the station's time was last received
};
