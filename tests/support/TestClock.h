#pragma once
// A clock that tests move by hand. Local time is UTC plus the offset in force,
// from a table of zone changes, so that a step across a daylight-saving
// change shows the jump as a real zone does.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common/Clock.h"

class TestClock : public Clock {
 public:
  struct Offset {
    int64_t fromUtc;  // wall seconds of UTC from which the offset holds
    int64_t seconds;
  };

  // Starts at the UTC moment, with `offsets` ascending by fromUtc.
  explicit TestClock(const LocalTime& utc, std::vector<Offset> offsets = {})
      : utc_(WallSeconds(utc)), offsets_(std::move(offsets)) {}

  LocalTime Now() override { return FromWallSeconds(utc_ + OffsetAt(utc_)); }
  int64_t TickMs() override { return tickMs_; }

  void AdvanceMs(int64_t ms) {
    tickMs_ += ms;
    carryMs_ += ms;
    utc_ += carryMs_ / 1000;
    carryMs_ %= 1000;
  }
  void AdvanceSeconds(int64_t s) { AdvanceMs(s * 1000); }
  // The wall clock set by hand: the tick does not move.
  void SetUtc(const LocalTime& utc) { utc_ = WallSeconds(utc); }
  int64_t Utc() const { return utc_; }

 private:
  int64_t OffsetAt(int64_t utc) const {
    int64_t offset = 0;
    for (const Offset& o : offsets_) {
      if (utc >= o.fromUtc) offset = o.seconds;
    }
    return offset;
  }

  int64_t utc_;
  int64_t tickMs_ = 1000000;
  int64_t carryMs_ = 0;
  std::vector<Offset> offsets_;
};

// Central Europe in 2026: CET, CEST from 29 March 01:00 UTC, CET again from
// 25 October 01:00 UTC.
inline std::vector<TestClock::Offset> CentralEurope2026() {
  return {{WallSeconds({2026, 1, 1, 0, 0, 0}), 3600},
          {WallSeconds({2026, 3, 29, 1, 0, 0}), 7200},
          {WallSeconds({2026, 10, 25, 1, 0, 0}), 3600}};
}

// "12-25 07:00:00 ": the local time a test log writes before an event.
inline std::string LocalStamp(Clock& clock) {
  LocalTime t = clock.Now();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%02d-%02d %02d:%02d:%02d ", t.month, t.day, t.hour, t.minute, t.second);
  return stamp;
}
