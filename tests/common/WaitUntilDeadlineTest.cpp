// The exact wait: a coarse sleep up to a margin before the deadline, the
// rest on the fine counter; never returns before the deadline.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/Host.h"

namespace {

// A clock that a sleep moves by its length plus an overshoot and a spin by
// a few microseconds.
struct FakeClock {
  static inline int64_t now = 0;
  static inline int64_t overshoot = 0;
  static inline std::vector<int64_t> sleeps;
  static inline int spins = 0;
  static int64_t Now() { return now; }
  static void Sleep(int64_t us) {
    sleeps.push_back(us);
    now += us + overshoot;
  }
  static void Spin() {
    ++spins;
    now += 5;
  }
};

const WaitClock kClock{&FakeClock::Now, &FakeClock::Sleep, &FakeClock::Spin};

void Start(int64_t overshoot) {
  FakeClock::now = 1000000;
  FakeClock::overshoot = overshoot;
  FakeClock::sleeps.clear();
  FakeClock::spins = 0;
}

struct WaitCase {
  const char* name;
  int64_t deadline;  // from now
  int64_t overshoot;
  std::vector<int64_t> sleeps;  // microseconds
};

TEST(WaitUntilDeadline, SleepsToTheMarginThenFinishesOnTheCounter) {
  const WaitCase cases[] = {
      {"10 ms, an exact sleep", 10000, 0, {9000}},
      {"10 ms, a sleep 0.3 ms late", 10000, 300, {9000}},
      {"a sleep 1.5 ms late ends late, never early", 10000, 1500, {9000}},
      {"100 ms", 100000, 150, {99000}},
      {"within the margin: no sleep", 800, 0, {}},
      {"1.1 ms: too little to sleep before the margin", 1100, 0, {}},
      {"passed already", -10, 0, {}},
  };
  for (const WaitCase& c : cases) {
    Start(c.overshoot);
    const int64_t start = FakeClock::now;
    const int64_t deadline = start + c.deadline;
    int64_t margin = kFirstSleepMarginMicroseconds;
    WaitUntilDeadline(deadline, kClock, margin);
    EXPECT_GE(FakeClock::now, deadline) << c.name;
    EXPECT_LE(FakeClock::now, std::max(deadline, start) + 5 + std::max<int64_t>(c.overshoot - 1000, 0))
        << c.name << ": ends on the counter";
    EXPECT_EQ(FakeClock::sleeps, c.sleeps) << c.name;
  }
}

// The margin follows the sleep: a punctual one shortens the busy finish, a
// late one widens it at once, always within its bounds.
TEST(WaitUntilDeadline, LearnsTheMarginFromTheSleep) {
  Start(80);
  int64_t margin = kFirstSleepMarginMicroseconds;
  for (int i = 0; i < 60; ++i) {
    int64_t deadline = FakeClock::now + 10000;
    WaitUntilDeadline(deadline, kClock, margin);
    ASSERT_GE(FakeClock::now, deadline);
  }
  EXPECT_GE(margin, 2 * 80 + 100);
  EXPECT_LE(margin, 400);
  FakeClock::spins = 0;
  WaitUntilDeadline(FakeClock::now + 10000, kClock, margin);
  EXPECT_LE(FakeClock::spins * 5, 400) << "a short busy finish";

  FakeClock::overshoot = 1500;  // a loaded machine
  int64_t deadline = FakeClock::now + 10000;
  WaitUntilDeadline(deadline, kClock, margin);
  EXPECT_GE(FakeClock::now, deadline) << "late, never early";
  EXPECT_EQ(margin, kMaxSleepMarginMicroseconds);
  FakeClock::sleeps.clear();
  deadline = FakeClock::now + 10000;
  WaitUntilDeadline(deadline, kClock, margin);
  EXPECT_EQ(FakeClock::sleeps, std::vector<int64_t>{8000});
  EXPECT_GE(FakeClock::now, deadline);
}

}  // namespace
