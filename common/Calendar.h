#pragma once
// Planned moments on the wall clock: days of the week, times of day and dates
// as the settings file writes them, and which planned moments the clock
// passed between two readings. The timer schedule and the alarm share them.

#include <cstdint>
#include <optional>
#include <string>

#include "common/Clock.h"

// Days of the week as a mask: bit 0 Monday .. bit 6 Sunday.
constexpr uint8_t kMonday = 0x01;
constexpr uint8_t kWeekdays = 0x1F;
constexpr uint8_t kEveryDay = 0x7F;

// "Mon Wed Fri", Monday first; "" for no day.
std::string DayListText(uint8_t days);
// Day names (any case) separated by blanks or commas; false for an unknown
// name or no day at all.
bool ParseDayList(const std::string& text, uint8_t& days);

// "07:05" for minute 425 of the day.
std::string TimeOfDayText(int minuteOfDay);
// "H:MM" or "HH:MM" within 00:00 .. 23:59.
bool ParseTimeOfDay(const std::string& text, int& minuteOfDay);
// "2026-12-25"; parsing refuses a date that does not exist.
std::string DateText(int64_t days);
bool ParseDate(const std::string& text, int64_t& days);
// "2026-12-25 13:50".
std::string WallMinuteText(int64_t wallSeconds);
// "2026-12-25 13:50:07", and back.
std::string WallStampText(int64_t wallSeconds);
std::optional<int64_t> ParseWallStamp(const std::string& text);

// A time of day on one date, or on chosen days of every week.
struct WallPlan {
  bool once = false;
  int64_t date = 0;  // days since 1970-01-01, when once
  uint8_t days = 0;  // when weekly
  int minuteOfDay = 0;
};

// The latest moment of the plan within (after, upTo] in wall seconds.
std::optional<int64_t> LatestOccurrence(const WallPlan& plan, int64_t after, int64_t upTo);
// The first moment of the plan after `after`.
std::optional<int64_t> NextOccurrence(const WallPlan& plan, int64_t after);

// The clock between two readings: the wall clock moved from `fromWall` to
// `toWall`, and of that move `jumpSeconds` were not time passing (a
// daylight-saving change forward, a clock set by hand).
struct ClockStep {
  int64_t fromWall = 0;
  int64_t toWall = 0;
  int64_t jumpSeconds = 0;
};

class ClockWatch {
 public:
  explicit ClockWatch(Clock& clock);
  ClockStep Step();
  int64_t Wall() const { return wall_; }
  Clock& Source() { return clock_; }

 private:
  Clock& clock_;
  int64_t wall_;
  int64_t tickMs_;
};

// How long ago in real time the moment `at`, passed in the step, was; a
// moment skipped by a clock change forward counts as now.
int64_t RealLatenessSeconds(const ClockStep& step, int64_t at);
