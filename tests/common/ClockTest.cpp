/*
 * Checks calendar fields against counts of wall clock seconds, texts against parsed values, and
 * plans against the occurrences found for them. The calendar tests work on fixed dates, so the
 * machine's own clock plays no part. The last test drives a TestClock over a summer time change,
 * where ClockWatch has to split a wall clock step into time that passed and a jump, and lateness
 * is then counted from that step.
 */
#include <gtest/gtest.h>

#include "TestClock.h"
#include "common/Calendar.h"
#include "common/Clock.h"

TEST(WallClock, DatesRoundTripAndKnowTheirWeekday) {
  struct Case {
    LocalTime t;
    int weekday;
  } cases[] = {
      {{1970, 1, 1, 0, 0, 0}, 3},      {{2000, 2, 29, 12, 0, 0}, 1},  {{2026, 12, 25, 13, 50, 7}, 4},
      {{1969, 12, 31, 23, 59, 59}, 2}, {{2100, 3, 1, 0, 0, 0}, 0},     {{1601, 1, 1, 0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    int64_t s = WallSeconds(c.t);
    EXPECT_EQ(FromWallSeconds(s), c.t) << s;
    // Rounds down, also before 1970: one second before the epoch gives (-1 - 86399) / 86400 = -1,
    // the day before, where plain division would give day 0 and the wrong weekday. Weekdays count
    // from Monday as 0.
    int64_t days = s >= 0 ? s / 86400 : (s - 86399) / 86400;
    EXPECT_EQ(WeekdayOf(days), c.weekday) << c.t.year;
  }
}

TEST(WallClock, ImpossibleTimesAreRefused) {
  EXPECT_TRUE(ValidLocalTime({2024, 2, 29, 23, 59, 59}));
  for (LocalTime t : {LocalTime{2026, 2, 29, 0, 0, 0}, LocalTime{2026, 13, 1, 0, 0, 0},
                      LocalTime{2026, 4, 31, 0, 0, 0}, LocalTime{2026, 1, 1, 24, 0, 0},
                      LocalTime{2026, 1, 1, 0, 60, 0}, LocalTime{2100, 2, 29, 0, 0, 0}}) {
    EXPECT_FALSE(ValidLocalTime(t)) << t.year << "-" << t.month << "-" << t.day;
  }
}

TEST(Calendar, TextsReadBackAsWritten) {
  uint8_t days = 0;
  // Order, case and separators are free on input; the text written back is in weekday order.
  ASSERT_TRUE(ParseDayList("fri, mon  Wed", days));
  EXPECT_EQ(DayListText(days), "Mon Wed Fri");
  EXPECT_FALSE(ParseDayList("Mon Funday", days));
  EXPECT_FALSE(ParseDayList("  ", days));

  int minute = 0;
  ASSERT_TRUE(ParseTimeOfDay("7:05", minute));
  EXPECT_EQ(TimeOfDayText(minute), "07:05");
  for (const char* bad : {"24:00", "12:60", "12:5", "1205", "", "-1:00", "12:05 "}) {
    EXPECT_FALSE(ParseTimeOfDay(bad, minute)) << bad;
  }

  int64_t date = 0;
  ASSERT_TRUE(ParseDate("2026-12-25", date));
  EXPECT_EQ(DateText(date), "2026-12-25");
  EXPECT_FALSE(ParseDate("2026-02-30", date));
  EXPECT_FALSE(ParseDate("26-12-25", date));
}

TEST(Calendar, LatestOccurrenceWithinAStep) {
  WallPlan weekdays{false, 0, kWeekdays, 7 * 60};
  int64_t fri = WallSeconds({2026, 12, 25, 0, 0, 0});  // a Friday
  int64_t at = fri + 7 * 3600;
  EXPECT_EQ(LatestOccurrence(weekdays, at - 1, at), at);
  EXPECT_FALSE(LatestOccurrence(weekdays, at, at + 1));  // (after, upTo]: once only
  EXPECT_FALSE(LatestOccurrence(weekdays, at + 86400 - 1, at + 86400));  // Saturday
  // A long gap gives the latest, here Monday's (Tuesday 07:00 is a second later).
  EXPECT_EQ(LatestOccurrence(weekdays, at, at + 4 * 86400 - 1), at + 3 * 86400);
  EXPECT_EQ(NextOccurrence(weekdays, at), at + 3 * 86400);

  // A single date is held as a day number and a minute of the day, here 13 * 60 + 50 = 830 for
  // 13:50.
  WallPlan once{true, fri / 86400, 0, 13 * 60 + 50};
  EXPECT_EQ(NextOccurrence(once, fri), fri + 13 * 3600 + 50 * 60);
  EXPECT_FALSE(NextOccurrence(once, fri + 14 * 3600));
}

TEST(ClockWatch, TellsAClockChangeFromTimePassing) {
  TestClock clock({2026, 3, 29, 0, 59, 59}, CentralEurope2026());
  ASSERT_EQ(clock.Now(), (LocalTime{2026, 3, 29, 1, 59, 59}));
  ClockWatch watch(clock);
  clock.AdvanceSeconds(1);
  ClockStep step = watch.Step();
  EXPECT_EQ(clock.Now(), (LocalTime{2026, 3, 29, 3, 0, 0}));
  // One second passed and the wall moved from 01:59:59 to 03:00:00, which is 3601 seconds, so 3600
  // of them are the jump.
  EXPECT_EQ(step.toWall - step.fromWall, 3601);
  EXPECT_EQ(step.jumpSeconds, 3600);
  // 02:30 never happened on the wall: it counts as due now, not an hour late.
  EXPECT_EQ(RealLatenessSeconds(step, WallSeconds({2026, 3, 29, 2, 30, 0})), 0);

  clock.AdvanceSeconds(600);
  step = watch.Step();
  EXPECT_EQ(step.jumpSeconds, 0);
  EXPECT_EQ(RealLatenessSeconds(step, step.fromWall), 600);
}
