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

TimerRunner::TimerRunner(ProfileFile& settings, Clock& clock)
    : settings_(settings), schedule_(settings), watch_(clock) {}

// Only with an entry to miss: a program with no timers leaves the settings
// file as it found it (or absent).
void TimerRunner::WriteSeen() {
  if (schedule_.Load().entries.empty()) return;
  settings_.WriteString(kMainSection, kTimersSeenKey, WallStampText(watch_.Wall()).c_str());
}

std::string TimerRunner::Start() {
  watch_.Step();
  std::optional<int64_t> seen = ParseWallStamp(settings_.GetString(kMainSection, kTimersSeenKey, ""));
  std::string missed;
  if (seen) {
    for (const StoredTimer& timer : schedule_.Load().entries) {
      std::optional<int64_t> at = LatestOccurrence(timer.entry.start, *seen, watch_.Wall());
      if (!at) continue;
      lastStarted_[timer.key] = *at;
      missed += "\n" + WallMinuteText(*at) + "  " + timer.key + " = " + TimerEntryText(timer.entry);
    }
  }
  WriteSeen();
  return missed.empty() ? "" : "Timer recordings missed while Etheron was closed:" + missed;
}

void TimerRunner::Begin(TimerRadio& radio, const StoredTimer& timer, int64_t lateSeconds) {
  Run run{timer.key, 0, radio.CurrentChannel(), radio.CurrentFrequency()};
  if (timer.entry.channel > 0) {
    if (!radio.SelectChannel(timer.entry.channel)) {
      radio.ShowTimerMessage("Timer " + timer.key + ": channel " + std::to_string(timer.entry.channel) +
                             " is not stored; nothing was recorded.");
      return;
    }
  } else {
    radio.SetFrequency(timer.entry.frequency);
  }
  std::string refused = radio.StartRecording();
  if (!refused.empty()) {
    radio.ShowTimerMessage("Timer " + timer.key + ": " + refused);
    running_ = run;
    End(radio);
    return;
  }
  // The duration runs on the tick, so a clock change does not stretch it.
  run.endTickMs = watch_.Source().TickMs() + (timer.entry.durationMinutes * 60 - lateSeconds) * 1000;
  running_ = run;
  WriteSeen();
}

void TimerRunner::End(TimerRadio& radio) {
  if (!running_) return;
  Run run = *running_;
  running_.reset();
  radio.StopRecording();
  if (run.channelBefore > 0) radio.SelectChannel(run.channelBefore);
  if (radio.CurrentFrequency() != run.frequencyBefore) radio.SetFrequency(run.frequencyBefore);
  WriteSeen();
}

void TimerRunner::Tick(TimerRadio& radio) {
  if (running_ && watch_.Source().TickMs() >= running_->endTickMs) End(radio);
  ClockStep step = watch_.Step();
  // Entries start on whole minutes: a step within one minute passes none.
  auto minute = [](int64_t wall) { return wall >= 0 ? wall / 60 : (wall - 59) / 60; };
  if (minute(step.toWall) <= minute(step.fromWall)) return;
  for (const StoredTimer& timer : schedule_.Load().entries) {
    std::optional<int64_t> at = LatestOccurrence(timer.entry.start, step.fromWall, step.toWall);
    // The hour a clock change back repeats brings a start round again: it runs once.
    if (!at || lastStarted_[timer.key] == *at) continue;
    lastStarted_[timer.key] = *at;
    int64_t late = RealLatenessSeconds(step, *at);
    std::string text = timer.key + " = " + TimerEntryText(timer.entry);
    if (late > kGraceSeconds)
      radio.ShowTimerMessage("Timer missed, not recorded late: " + text);
    else if (running_)
      radio.ShowTimerMessage("Timer skipped while " + running_->key + " records: " + text);
    else
      Begin(radio, timer, late);
  }
}

void TimerRunner::Shutdown(TimerRadio& radio) {
  End(radio);
  WriteSeen();
}
