#pragma once
// The wake-up alarm: its settings (section "Alarm" of the settings file) and
// its event on the program's schedule. At its time it tunes to the channel,
// unmutes and fades the volume in from 0; without a card or with a channel
// no longer stored it beeps and says why. A snooze keeps it quiet for 9
// minutes.

#include <cstdint>
#include <string>
#include <vector>

#include "alarm/ClockRadioPanel.h"
#include "common/Calendar.h"
#include "common/ProfileFile.h"
#include "common/Scheduler.h"
#include "common/Settings.h"

enum class AlarmDays { Once, EveryDay, Weekdays, Chosen };

struct AlarmSettings {
  bool on = false;
  int minuteOfDay = 7 * 60;
  AlarmDays days = AlarmDays::Once;
  uint8_t chosenDays = 0;  // when Chosen: bit 0 Monday .. bit 6 Sunday
  int channel = 1;
  int volumePercent = 50;
  int fadeInSeconds = 30;

  bool operator==(const AlarmSettings& o) const {
    return on == o.on && minuteOfDay == o.minuteOfDay && days == o.days && chosenDays == o.chosenDays &&
           channel == o.channel && volumePercent == o.volumePercent && fadeInSeconds == o.fadeInSeconds;
  }
};

// A damaged key reads as its default and is named in `damaged`; the file
// keeps it until the alarm is saved.
AlarmSettings LoadAlarm(ProfileFile& settings, std::vector<std::string>* damaged = nullptr);
bool SaveAlarm(ProfileFile& settings, const AlarmSettings& alarm);

// A client of the program's one schedule; it acts through `panel`, none
// until one is set (it keeps time then, and sounds for nobody).
class AlarmClock : private ScheduleClient {
 public:
  static constexpr int64_t kSnoozeMs = 9 * 60000;
  // Beeps stop after this long without a snooze or a dismissal.
  static constexpr int64_t kBeepLimitMs = 30 * 60000;
  // The alarm's window: found later than this (the computer was asleep), it
  // does not sound.
  static constexpr int64_t kLateLimitSeconds = 3600;

  AlarmClock(ProfileFile& settings, Scheduler& schedule, ClockRadioPanel* panel = nullptr);
  ~AlarmClock() override;
  AlarmClock(const AlarmClock&) = delete;
  AlarmClock& operator=(const AlarmClock&) = delete;

  void SetPanel(ClockRadioPanel* panel) { panel_ = panel; }
  // The snooze key: quiet for 9 minutes, then it sounds again.
  void Snooze();
  // Ends the alarm, sounding or snoozed; the radio plays on at the chosen
  // volume.
  void Dismiss();
  // The section was saved (the dialog's OK): switched off, the alarm ends,
  // a snooze too.
  void SettingsSaved();
  bool Sounding() const { return state_ == State::Radio || state_ == State::Beeping; }
  bool Snoozed() const { return state_ == State::Snoozed; }

 private:
  enum class State { Idle, Radio, Beeping, Snoozed };
  void Advance(int64_t tickMs) override;
  std::vector<PlannedEvent> Plans() override;
  void Due(const Occurrence& occurrence) override;
  void Sound();
  void Beeps(int64_t now);

  ProfileFile& settings_;
  Scheduler& schedule_;
  ClockRadioPanel* panel_;
  AlarmSettings alarm_;    // the settings it last sounded with
  AlarmSettings planned_;  // as read for this tick's plan
  State state_ = State::Idle;
  int64_t soundingSinceMs_ = 0;
  int64_t snoozeEndMs_ = 0;
  int targetVolume_ = 0;
  bool snoozedRadio_ = false;  // the snooze muted the radio, not beeps
  int64_t nextBeep_ = 0;  // index of the next beep since soundingSinceMs_
};
