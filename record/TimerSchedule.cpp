#include "record/TimerSchedule.h"

#include <cstdio>

#include "common/Settings.h"
#include "common/Text.h"

namespace {

constexpr int kWeekMinutes = 7 * 1440;

std::string WhenText(const WallPlan& plan) {
  std::string time = TimeOfDayText(plan.minuteOfDay);
  return plan.once ? DateText(plan.date) + " " + time : DayListText(plan.days) + " " + time;
}

bool ParseWhen(const std::string& text, WallPlan& plan) {
  size_t space = text.rfind(' ');
  if (space == std::string::npos) return false;
  std::string head = TrimSpaces(text.substr(0, space));
  if (!ParseTimeOfDay(text.substr(space + 1), plan.minuteOfDay)) return false;
  plan.once = ParseDate(head, plan.date);
  return plan.once || ParseDayList(head, plan.days);
}

// Unsigned decimal digits only, within 1 .. limit.
bool ParseCount(const std::string& text, int limit, int& value) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = TextToNumber(text);
  return value >= 1 && value <= limit;
}

// The start minutes within a week of each of the entry's recordings.
std::vector<int> WeekPositions(const WallPlan& plan) {
  std::vector<int> positions;
  for (int d = 0; d < 7; ++d) {
    bool on = plan.once ? WeekdayOf(plan.date) == d : (plan.days & (1 << d)) != 0;
    if (on) positions.push_back(d * 1440 + plan.minuteOfDay);
  }
  return positions;
}

std::string KeyNumbered(int n) {
  return "T" + std::to_string(n);
}

}  // namespace

std::string TimerEntryText(const TimerEntry& entry) {
  std::string station = entry.channel > 0 ? "K" + std::to_string(entry.channel) : std::to_string(entry.frequency);
  return WhenText(entry.start) + " ; " + std::to_string(entry.durationMinutes) + " ; " + station;
}

bool ParseTimerEntry(const std::string& text, TimerEntry& entry) {
  size_t first = text.find(';');
  size_t second = first == std::string::npos ? first : text.find(';', first + 1);
  if (second == std::string::npos) return false;
  TimerEntry e;
  std::string station = TrimSpaces(text.substr(second + 1));
  if (!ParseWhen(TrimSpaces(text.substr(0, first)), e.start) ||
      !ParseCount(TrimSpaces(text.substr(first + 1, second - first - 1)), kMaxTimerMinutes, e.durationMinutes))
    return false;
  if (!station.empty() && (station[0] == 'K' || station[0] == 'k')) {
    if (!ParseCount(station.substr(1), 1 << 30, e.channel)) return false;
  } else if (!ParseCount(station, kMaxFrequency, e.frequency)) {
    return false;
  }
  entry = e;
  return true;
}

bool TimersOverlap(const TimerEntry& a, const TimerEntry& b) {
  if (a.start.once && b.start.once) {
    int64_t sa = a.start.date * 1440 + a.start.minuteOfDay;
    int64_t sb = b.start.date * 1440 + b.start.minuteOfDay;
    return sa < sb + b.durationMinutes && sb < sa + a.durationMinutes;
  }
  // A weekly entry comes back every week: compare positions on the week's circle.
  for (int pa : WeekPositions(a.start)) {
    for (int pb : WeekPositions(b.start)) {
      int ab = ((pb - pa) % kWeekMinutes + kWeekMinutes) % kWeekMinutes;
      int ba = ((pa - pb) % kWeekMinutes + kWeekMinutes) % kWeekMinutes;
      if (ab < a.durationMinutes || ba < b.durationMinutes) return true;
    }
  }
  return false;
}

TimerSchedule::Contents TimerSchedule::Load() {
  Contents contents;
  for (const std::string& line : settings_.GetSection(kTimersSection)) {
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    StoredTimer timer{TrimSpaces(line.substr(0, eq)), {}};
    // Read as the profile functions read a value: trimmed, outer quotes gone.
    std::string value = settings_.GetString(kTimersSection, timer.key.c_str(), "");
    if (ParseTimerEntry(value, timer.entry))
      contents.entries.push_back(timer);
    else
      contents.damaged.push_back(timer.key + "=" + value + ": not a timer entry");
  }
  return contents;
}

std::string TimerSchedule::Save(const std::string& key, const TimerEntry& entry, std::string* savedKey) {
  TimerEntry check;
  if (!ParseTimerEntry(TimerEntryText(entry), check))
    return "A timer needs a start, 1 to 1440 minutes and a channel or a frequency.";
  Contents contents = Load();
  for (const StoredTimer& other : contents.entries) {
    if (other.key == key) continue;
    if (TimersOverlap(entry, other.entry))
      return "This timer overlaps " + other.key + " (" + TimerEntryText(other.entry) +
             "): one tuner records one station at a time.";
  }
  std::string target = key;
  for (int n = 1; target.empty(); ++n) {
    target = KeyNumbered(n);
    if (!settings_.GetString(kTimersSection, target.c_str(), "").empty()) target.clear();
  }
  if (!settings_.WriteString(kTimersSection, target.c_str(), TimerEntryText(entry).c_str()))
    return "The timer could not be written to the settings file.";
  if (savedKey) *savedKey = target;
  return "";
}

bool TimerSchedule::Delete(const std::string& key) {
  return settings_.WriteString(kTimersSection, key.c_str(), nullptr);
}

TimerRunner::TimerRunner(ProfileFile& settings, Scheduler& schedule, TimerRadio& radio)
    : settings_(settings), schedule_(schedule), radio_(radio), entries_(settings) {
  schedule_.Add(*this);
}

TimerRunner::~TimerRunner() {
  schedule_.Remove(*this);
}

// Only a schedule with entries has anything to miss: without one, a start
// and an exit leave the settings file as they found it.
void TimerRunner::WriteSeen(int64_t wall) {
  if (entries_.Load().entries.empty()) return;
  settings_.WriteString(kMainSection, kTimersSeenKey, WallStampText(wall).c_str());
}

std::string TimerRunner::Start() {
  int64_t now = WallSeconds(schedule_.Source().Now());
  std::optional<int64_t> seen = ParseWallStamp(settings_.GetString(kMainSection, kTimersSeenKey, ""));
  std::string missed;
  if (seen) {
    for (const StoredTimer& timer : entries_.Load().entries) {
      std::optional<int64_t> at = LatestOccurrence(timer.entry.start, *seen, now);
      if (!at) continue;
      schedule_.Handled(*this, timer.key, *at);
      missed += "\n" + WallMinuteText(*at) + "  " + timer.key + " = " + TimerEntryText(timer.entry);
    }
  }
  WriteSeen(now);
  return missed.empty() ? "" : "Timer recordings missed while Etheron was closed:" + missed;
}

void TimerRunner::Begin(const Planned& planned) {
  const StoredTimer& timer = planned.timer;
  Run run{timer.key, planned.endTickMs, planned.endWall, radio_.CurrentChannel(), radio_.CurrentFrequency()};
  if (timer.entry.channel > 0) {
    if (!radio_.SelectChannel(timer.entry.channel)) {
      radio_.ShowTimerMessage("Timer " + timer.key + ": channel " + std::to_string(timer.entry.channel) +
                              " is not stored; nothing was recorded.");
      return;
    }
  } else {
    radio_.SetFrequency(timer.entry.frequency);
  }
  std::string refused = radio_.StartRecording();
  if (!refused.empty()) {
    radio_.ShowTimerMessage("Timer " + timer.key + ": " + refused);
    running_ = run;
    End();
    return;
  }
  running_ = run;
  WriteSeen(schedule_.Wall());
}

void TimerRunner::End() {
  if (!running_) return;
  Run run = *running_;
  running_.reset();
  radio_.StopRecording();
  if (run.channelBefore > 0) radio_.SelectChannel(run.channelBefore);
  if (radio_.CurrentFrequency() != run.frequencyBefore) radio_.SetFrequency(run.frequencyBefore);
  WriteSeen(schedule_.Wall());
}

void TimerRunner::RecordingStopped() {
  if (running_) running_.reset();
}

bool TimerRunner::RecordingEnded(const std::string& why) {
  if (!running_) return false;
  radio_.ShowTimerMessage("Timer " + running_->key + ": " + why);
  End();
  return true;
}

void TimerRunner::GiveUpWaiting() {
  Planned planned = *waiting_;
  waiting_.reset();
  radio_.ShowTimerMessage("Timer not recorded, a recording you started ran through its time: " + planned.timer.key +
                          " = " + TimerEntryText(planned.timer.entry));
}

void TimerRunner::Advance(int64_t tickMs) {
  tickMs_ = tickMs;
  // A stop the runner was not told of: whatever records now is not its own.
  if (running_ && !radio_.RecordingRuns()) running_.reset();
  if (running_ && tickMs >= running_->endTickMs) End();
  if (!waiting_) return;
  if (tickMs >= waiting_->endTickMs) {
    GiveUpWaiting();
  } else if (!radio_.RecordingRuns()) {
    Planned planned = *waiting_;
    waiting_.reset();
    Begin(planned);
  }
}

std::vector<PlannedEvent> TimerRunner::Plans() {
  planned_ = entries_.Load().entries;
  std::vector<PlannedEvent> plans;
  for (const StoredTimer& timer : planned_) plans.push_back({timer.key, timer.entry.start, kGraceSeconds});
  return plans;
}

void TimerRunner::Due(const Occurrence& occurrence) {
  for (const StoredTimer& found : planned_) {
    if (found.key != occurrence.key) continue;
    // A copy: a box shown while the timer tunes runs ticks that read the plans again.
    StoredTimer timer = found;
    std::string text = timer.key + " = " + TimerEntryText(timer.entry);
    if (occurrence.missed) {
      radio_.ShowTimerMessage("Timer missed, not recorded late: " + text);
      return;
    }
    // Back to back: the wall clock's whole seconds find this start a few
    // milliseconds before the tick reaches the earlier entry's end.
    if (running_ && running_->endWall <= occurrence.at) End();
    if (waiting_ && waiting_->endWall <= occurrence.at) GiveUpWaiting();
    if (running_) {
      radio_.ShowTimerMessage("Timer skipped while " + running_->key + " records: " + text);
      return;
    }
    if (waiting_) {
      radio_.ShowTimerMessage("Timer skipped while " + waiting_->timer.key + " waits for your recording: " + text);
      return;
    }
    // The end is the entry's: a late start, or a slow start of the
    // recording, takes from its length and never runs into the next entry.
    // The duration runs on the tick, so a clock change does not stretch it.
    int64_t seconds = timer.entry.durationMinutes * 60LL;
    Planned planned{timer, tickMs_ + (seconds - occurrence.lateSeconds) * 1000, occurrence.at + seconds};
    // A recording the user started is never taken over nor stopped.
    if (radio_.RecordingRuns())
      waiting_ = planned;
    else
      Begin(planned);
    return;
  }
}

void TimerRunner::Shutdown() {
  waiting_.reset();
  End();
  WriteSeen(schedule_.Wall());
}
