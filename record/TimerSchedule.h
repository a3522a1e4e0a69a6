#pragma once
// Timer recordings: the entries of section "Timers" of the settings file
// (one key an entry, "T1" = "2026-12-25 13:50 ; 90 ; 10290" or
// "Mon Wed Fri 07:00 ; 60 ; K5": start, minutes, frequency or channel), the
// refusal of overlapping entries, and the runner that starts an entry when
// the program's schedule finds it due and reports the ones missed while the
// program was closed.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/Calendar.h"
#include "common/ProfileFile.h"
#include "common/Scheduler.h"
#include "common/Settings.h"
#include "radio/Frequency.h"

// Main-section key: the last moment the runner watched the clock.
constexpr const char* kTimersSeenKey = "TimersSeen";
constexpr int kMaxTimerMinutes = 24 * 60;

struct TimerEntry {
  WallPlan start;
  int durationMinutes = 60;
  int channel = 0;          // a stored channel when above 0
  Frequency frequency = 0;  // else this frequency
};

std::string TimerEntryText(const TimerEntry& entry);
// False for text that is not an entry (a hand-edited or damaged key).
bool ParseTimerEntry(const std::string& text, TimerEntry& entry);
// One tuner records one station at a time.
bool TimersOverlap(const TimerEntry& a, const TimerEntry& b);

struct StoredTimer {
  std::string key;
  TimerEntry entry;
};

class TimerSchedule {
 public:
  explicit TimerSchedule(ProfileFile& settings) : settings_(settings) {}

  struct Contents {
    std::vector<StoredTimer> entries;
    // "T3=text: not a timer entry" for each key left as it is.
    std::vector<std::string> damaged;
  };
  Contents Load();
  // Stores the entry under `key` ("" for a new key, returned in savedKey);
  // the refusal's text when it is invalid or overlaps another, "" when saved.
  std::string Save(const std::string& key, const TimerEntry& entry, std::string* savedKey = nullptr);
  bool Delete(const std::string& key);

 private:
  ProfileFile& settings_;
};

// What a timer does with the card and the recorder; the panel implements it.
class TimerRadio {
 public:
  virtual ~TimerRadio() = default;
  virtual int CurrentChannel() = 0;
  virtual Frequency CurrentFrequency() = 0;
  // False when the channel is not stored.
  virtual bool SelectChannel(int n) = 0;
  virtual void SetFrequency(Frequency f) = 0;
  // "" when the recording runs, else why not.
  virtual std::string StartRecording() = 0;
  virtual void StopRecording() = 0;
  // A recording runs, whoever started it.
  virtual bool RecordingRuns() = 0;
  virtual void ShowTimerMessage(const std::string& text) = 0;
};

// The timers' client of the program's one schedule; it acts through `radio`.
class TimerRunner : private ScheduleClient {
 public:
  // A timer's window: an entry found later than this after its start is
  // missed, not run late.
  static constexpr int64_t kGraceSeconds = 60;

  TimerRunner(ProfileFile& settings, Scheduler& schedule, TimerRadio& radio);
  ~TimerRunner() override;
  TimerRunner(const TimerRunner&) = delete;
  TimerRunner& operator=(const TimerRunner&) = delete;

  // At program start: the text that names the entries missed while the
  // program was closed, "" for none.
  std::string Start();
  // At exit: a running timer ends (and tunes back).
  void Shutdown();
  // The user stopped the timer's recording: the timer is over, and the
  // radio stays where the user hears it.
  void RecordingStopped();
  // The timer's recording ended by itself (a full disk, the size limit):
  // the reason is kept as the timer's message and the radio tunes back.
  // False when the recording was not the runner's own.
  bool RecordingEnded(const std::string& why);
  bool Running() const { return running_.has_value(); }
  // Due while the user recorded by hand: it starts when that recording ends.
  bool Waiting() const { return waiting_.has_value(); }

 private:
  // An entry's occurrence, its end on the tick and on the wall clock.
  struct Planned {
    StoredTimer timer;
    int64_t endTickMs;
    int64_t endWall;
  };
  struct Run {
    std::string key;
    int64_t endTickMs;
    int64_t endWall;
    int channelBefore;
    Frequency frequencyBefore;
  };
  void Advance(int64_t tickMs) override;
  std::vector<PlannedEvent> Plans() override;
  void Due(const Occurrence& occurrence) override;
  void Begin(const Planned& planned);
  void End();
  // A waiting entry whose time passed under the user's recording.
  void GiveUpWaiting();
  void WriteSeen(int64_t wall);

  ProfileFile& settings_;
  Scheduler& schedule_;
  TimerRadio& radio_;
  TimerSchedule entries_;
  std::vector<StoredTimer> planned_;  // as read for this tick's plans
  std::optional<Run> running_;
  std::optional<Planned> waiting_;
  int64_t tickMs_ = 0;  // the tick this schedule step was served at
};
