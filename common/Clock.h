#pragma once
// The program's clock: the local wall time, with the zone's daylight-saving
// rules applied by the platform, and a monotonic tick. Timers, the alarm and
// the sleep timer take it as an interface, so that tests move a clock of
// their own through a day or a week in steps.

#include <cstdint>

// A wall-clock moment, as the user reads it.
struct LocalTime {
  int year = 1970;
  int month = 1;  // 1 .. 12
  int day = 1;    // 1 .. 31
  int hour = 0;
  int minute = 0;
  int second = 0;

  bool operator==(const LocalTime& o) const {
    return year == o.year && month == o.month && day == o.day && hour == o.hour &&
           minute == o.minute && second == o.second;
  }
  bool operator!=(const LocalTime& o) const { return !(*this == o); }
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime Now() = 0;
  // Milliseconds on a counter that never goes back, whatever the wall clock does.
  virtual int64_t TickMs() = 0;
};

// The platform's clock (local time from the system, the tick from the
// high-resolution counter of Host.h).
Clock& SystemClock();

// Wall-clock arithmetic on a proleptic Gregorian calendar with no zone: the
// seconds since 1970-01-01 00:00:00 as the wall clock reads them. Two wall
// times an hour apart across a clock change differ here by an hour's
// seconds less or more than the time that passed; durations belong on the tick.
int64_t DaysFromCivil(int year, int month, int day);
int64_t WallSeconds(const LocalTime& t);
LocalTime FromWallSeconds(int64_t seconds);
// 0 Monday .. 6 Sunday.
int WeekdayOf(int64_t days);
int DaysInMonth(int year, int month);
// A real date and a time of day within 00:00:00 .. 23:59:59.
bool ValidLocalTime(const LocalTime& t);
