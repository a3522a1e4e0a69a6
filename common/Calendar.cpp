#include "common/Calendar.h"

#include <cctype>
#include <cstdio>

#include "common/Text.h"

namespace {

const char* const kDayNames[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// Exactly `count` decimal digits from text[pos].
bool Digits(const std::string& text, size_t pos, size_t count, int& value) {
  if (pos + count > text.size()) return false;
  value = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

int64_t FloorDays(int64_t seconds) {
  return seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
}

}  // namespace

std::string DayListText(uint8_t days) {
  std::string text;
  for (int d = 0; d < 7; ++d) {
    if (!(days & (1 << d))) continue;
    if (!text.empty()) text += ' ';
    text += kDayNames[d];
  }
  return text;
}

bool ParseDayList(const std::string& text, uint8_t& days) {
  uint8_t mask = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ' || text[i] == ',' || text[i] == '\t') {
      ++i;
      continue;
    }
    size_t end = text.find_first_of(" ,\t", i);
    std::string word = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
    int found = -1;
    for (int d = 0; d < 7; ++d) {
      if (EqualNoCase(word, kDayNames[d])) found = d;
    }
    if (found < 0) return false;
    mask |= static_cast<uint8_t>(1 << found);
    i = end == std::string::npos ? text.size() : end;
  }
  if (!mask) return false;
  days = mask;
  return true;
}

std::string TimeOfDayText(int minuteOfDay) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", minuteOfDay / 60 % 24, minuteOfDay % 60);
  return buf;
}

bool ParseTimeOfDay(const std::string& text, int& minuteOfDay) {
  size_t colon = text.find(':');
  if (colon != 1 && colon != 2) return false;
  int h, m;
  if (!Digits(text, 0, colon, h) || !Digits(text, colon + 1, 2, m) || text.size() != colon + 3) return false;
  if (h > 23 || m > 59) return false;
  minuteOfDay = h * 60 + m;
  return true;
}

std::string DateText(int64_t days) {
  LocalTime t = FromWallSeconds(days * 86400);
  char buf[24];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.year, t.month, t.day);
  return buf;
}

bool ParseDate(const std::string& text, int64_t& days) {
  LocalTime t;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  if (!Digits(text, 0, 4, t.year) || !Digits(text, 5, 2, t.month) || !Digits(text, 8, 2, t.day)) return false;
  if (!ValidLocalTime(t)) return false;
  days = DaysFromCivil(t.year, t.month, t.day);
  return true;
}

std::string WallMinuteText(int64_t wallSeconds) {
  int64_t days = FloorDays(wallSeconds);
  return DateText(days) + " " + TimeOfDayText(static_cast<int>((wallSeconds - days * 86400) / 60));
}

std::string WallStampText(int64_t wallSeconds) {
  char buf[8];
  std::snprintf(buf, sizeof buf, ":%02d", static_cast<int>(((wallSeconds % 60) + 60) % 60));
  return WallMinuteText(wallSeconds) + buf;
}

std::optional<int64_t> ParseWallStamp(const std::string& text) {
  int64_t days;
  int minute, second;
  if (text.size() != 19 || text[10] != ' ' || text[16] != ':') return std::nullopt;
  if (!ParseDate(text.substr(0, 10), days) || !ParseTimeOfDay(text.substr(11, 5), minute) ||
      !Digits(text, 17, 2, second) || second > 59)
    return std::nullopt;
  return days * 86400 + minute * 60 + second;
}

std::optional<int64_t> LatestOccurrence(const WallPlan& plan, int64_t after, int64_t upTo) {
  if (upTo <= after) return std::nullopt;
  if (plan.once) {
    int64_t at = plan.date * 86400 + plan.minuteOfDay * 60;
    if (after < at && at <= upTo) return at;
    return std::nullopt;
  }
  // Only the last week can hold the latest moment of a weekly plan.
  int64_t first = FloorDays(after);
  int64_t last = FloorDays(upTo);
  if (last - first > 7) first = last - 7;
  for (int64_t day = last; day >= first; --day) {
    int64_t at = day * 86400 + plan.minuteOfDay * 60;
    if ((plan.days & (1 << WeekdayOf(day))) && after < at && at <= upTo) return at;
  }
  return std::nullopt;
}

std::optional<int64_t> NextOccurrence(const WallPlan& plan, int64_t after) {
  if (plan.once) return LatestOccurrence(plan, after, plan.date * 86400 + 86400);
  int64_t day = FloorDays(after);
  for (int64_t d = day; d <= day + 8; ++d) {
    int64_t at = d * 86400 + plan.minuteOfDay * 60;
    if ((plan.days & (1 << WeekdayOf(d))) && at > after) return at;
  }
  return std::nullopt;
}

ClockWatch::ClockWatch(Clock& clock)
    : clock_(clock), wall_(WallSeconds(clock.Now())), tickMs_(clock.TickMs()) {}

ClockStep ClockWatch::Step() {
  ClockStep step;
  step.fromWall = wall_;
  int64_t tick = clock_.TickMs();
  wall_ = WallSeconds(clock_.Now());
  step.toWall = wall_;
  int64_t passed = (tick - tickMs_) / 1000;
  // The tick's milliseconds left over count toward the next step.
  tickMs_ += passed * 1000;
  int64_t moved = step.toWall - step.fromWall;
  step.jumpSeconds = moved > passed + 1 ? moved - passed : 0;
  return step;
}

int64_t RealLatenessSeconds(const ClockStep& step, int64_t at) {
  int64_t late = step.toWall - at - step.jumpSeconds;
  return late < 0 ? 0 : late;
}
