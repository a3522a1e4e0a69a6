#include "alarm/Alarm.h"

#include <algorithm>

#include "common/Text.h"

namespace {

struct DaysName {
  AlarmDays days;
  const char* text;
};
const DaysName kDaysNames[] = {
    {AlarmDays::Once, "Once"}, {AlarmDays::EveryDay, "Every day"}, {AlarmDays::Weekdays, "Weekdays"}};

// Three short beeps every two seconds.
constexpr int64_t kBeepCycleMs = 2000;
constexpr int64_t kBeepOffsetsMs[] = {0, 250, 500};
constexpr int kBeepsPerCycle = 3;
constexpr unsigned kBeepHz = 880;
constexpr unsigned kBeepMs = 120;

std::string DaysText(const AlarmSettings& a) {
  for (const DaysName& d : kDaysNames) {
    if (d.days == a.days) return d.text;
  }
  return DayListText(a.chosenDays);
}

bool ParseDays(const std::string& text, AlarmSettings& a) {
  for (const DaysName& d : kDaysNames) {
    if (text == d.text) {
      a.days = d.days;
      return true;
    }
  }
  uint8_t mask;
  if (!ParseDayList(text, mask)) return false;
  a.days = AlarmDays::Chosen;
  a.chosenDays = mask;
  return true;
}

// A key of plain decimal digits within the range, else the default.
int ReadNumber(ProfileFile& s, const char* key, int def, int low, int high, std::vector<std::string>* damaged) {
  std::string text = s.GetString(kAlarmSection, key, "");
  if (text.empty()) return def;
  if (text.find_first_not_of("0123456789") == std::string::npos && text.size() <= 9) {
    int v = TextToNumber(text);
    if (v >= low && v <= high) return v;
  }
  if (damaged) damaged->push_back(std::string(key) + "=" + text);
  return def;
}

WallPlan PlanOf(const AlarmSettings& a) {
  static const uint8_t kMasks[] = {kEveryDay, kEveryDay, kWeekdays, 0};
  WallPlan plan;
  plan.minuteOfDay = a.minuteOfDay;
  plan.days = a.days == AlarmDays::Chosen ? a.chosenDays : kMasks[static_cast<int>(a.days)];
  return plan;
}

}  // namespace

AlarmSettings LoadAlarm(ProfileFile& s, std::vector<std::string>* damaged) {
  AlarmSettings a;
  a.on = ReadNumber(s, "On", 0, 0, 1, damaged) == 1;
  std::string time = s.GetString(kAlarmSection, "Time", "");
  if (!time.empty() && !ParseTimeOfDay(time, a.minuteOfDay) && damaged) damaged->push_back("Time=" + time);
  std::string days = s.GetString(kAlarmSection, "Days", "");
  if (!days.empty() && !ParseDays(days, a) && damaged) damaged->push_back("Days=" + days);
  a.channel = ReadNumber(s, "Channel", a.channel, 1, 1 << 30, damaged);
  a.volumePercent = ReadNumber(s, "Volume", a.volumePercent, 0, 100, damaged);
  a.fadeInSeconds = ReadNumber(s, "FadeIn", a.fadeInSeconds, 0, 3600, damaged);
  return a;
}

bool SaveAlarm(ProfileFile& s, const AlarmSettings& a) {
  bool ok = s.WriteString(kAlarmSection, "On", a.on ? "1" : "0");
  ok = s.WriteString(kAlarmSection, "Time", TimeOfDayText(a.minuteOfDay).c_str()) && ok;
  ok = s.WriteString(kAlarmSection, "Days", DaysText(a).c_str()) && ok;
  ok = s.WriteInt(kAlarmSection, "Channel", a.channel) && ok;
  ok = s.WriteInt(kAlarmSection, "Volume", a.volumePercent) && ok;
  return s.WriteInt(kAlarmSection, "FadeIn", a.fadeInSeconds) && ok;
}

AlarmClock::AlarmClock(ProfileFile& settings, Scheduler& schedule, ClockRadioPanel* panel)
    : settings_(settings), schedule_(schedule), panel_(panel) {
  schedule_.Add(*this);
}

AlarmClock::~AlarmClock() {
  schedule_.Remove(*this);
}

void AlarmClock::Sound() {
  ClockRadioPanel& panel = *panel_;
  soundingSinceMs_ = schedule_.Source().TickMs();
  nextBeep_ = 0;
  panel.BringForward();
  std::string why;
  if (!panel.CardReady()) {
    why = "Alarm: the card did not open";
  } else {
    int found = panel.Volume();
    panel.SetVolume(0);
    if (panel.SelectChannel(alarm_.channel)) {
      panel.SetMute(false);
      targetVolume_ = alarm_.volumePercent * panel.MaxVolume() / 100;
      state_ = State::Radio;
      panel.ShowHint("Alarm " + TimeOfDayText(alarm_.minuteOfDay));
      return;
    }
    // The beeps must be heard, and the radio's next start not be silent.
    panel.SetVolume(found);
    why = "Alarm: channel " + std::to_string(alarm_.channel) + " no longer exists";
  }
  state_ = State::Beeping;
  panel.ShowHint(why);
  Beeps(soundingSinceMs_);
}

void AlarmClock::Beeps(int64_t now) {
  int64_t since = now - soundingSinceMs_;
  if (since >= kBeepLimitMs) {
    state_ = State::Idle;
    return;
  }
  // A late tick sounds only the beep due now, never a burst of missed ones.
  for (;;) {
    int64_t at = nextBeep_ / kBeepsPerCycle * kBeepCycleMs + kBeepOffsetsMs[nextBeep_ % kBeepsPerCycle];
    if (at > since) return;
    ++nextBeep_;
    int64_t following = nextBeep_ / kBeepsPerCycle * kBeepCycleMs + kBeepOffsetsMs[nextBeep_ % kBeepsPerCycle];
    if (following > since) panel_->Beep(kBeepHz, kBeepMs);
  }
}

void AlarmClock::Advance(int64_t now) {
  if (!panel_) return;
  if (state_ == State::Snoozed && now >= snoozeEndMs_) Sound();
  if (state_ == State::Beeping) Beeps(now);
  if (state_ == State::Radio) {
    int64_t fadeMs = alarm_.fadeInSeconds * 1000LL;
    // The sound's start was read after this tick's: another client's tune
    // may lie between them.
    int64_t since = std::max<int64_t>(0, now - soundingSinceMs_);
    if (since <= fadeMs + 1000) {
      panel_->SetVolume(since >= fadeMs ? targetVolume_ : static_cast<int>(targetVolume_ * since / fadeMs));
    }
  }
}

std::vector<PlannedEvent> AlarmClock::Plans() {
  planned_ = LoadAlarm(settings_);
  if (!planned_.on) return {};
  return {{kAlarmSection, PlanOf(planned_), kLateLimitSeconds}};
}

void AlarmClock::Due(const Occurrence& occurrence) {
  if (occurrence.missed || !panel_) return;
  alarm_ = planned_;
  if (alarm_.days == AlarmDays::Once) settings_.WriteString(kAlarmSection, "On", "0");
  Sound();
}

void AlarmClock::Snooze() {
  if (!Sounding() || !panel_) return;
  if (state_ == State::Radio) panel_->SetMute(true);
  snoozedRadio_ = state_ == State::Radio;
  state_ = State::Snoozed;
  snoozeEndMs_ = schedule_.Source().TickMs() + kSnoozeMs;
  panel_->ShowHint("Snooze: 9 min");
}

void AlarmClock::Dismiss() {
  bool radio = state_ == State::Radio || (state_ == State::Snoozed && snoozedRadio_);
  if (radio && panel_) panel_->SetVolume(targetVolume_);
  state_ = State::Idle;
}

void AlarmClock::SettingsSaved() {
  if ((Sounding() || Snoozed()) && !LoadAlarm(settings_).on) Dismiss();
}
