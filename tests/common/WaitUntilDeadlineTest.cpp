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
      {"10 ms, an exact sleep", 10000, 0, {9800}},
      {"10 ms, a sleep 0.15 ms late", 10000, 150, {9800}},
      {"a sleep 1.5 ms late ends late, never early", 10000, 1500, {9800}},
      {"100 ms", 100000, 150, {99800}},
      {"within the margin: no sleep", 150, 0, {}},
      {"just past the margin: a short sleep", 260, 0, {60}},
      {"passed already", -10, 0, {}},
  };
  for (const WaitCase& c : cases) {
    Start(c.overshoot);
    const int64_t start = FakeClock::now;
    const int64_t deadline = start + c.deadline;
    int64_t margin = kFirstSleepMarginMicroseconds;
    WaitUntilDeadline(deadline, kClock, margin);
    EXPECT_GE(FakeClock::now, deadline) << c.name;
    EXPECT_LE(FakeClock::now, std::max(deadline, start) + 5 + std::max<int64_t>(c.overshoot - 200, 0))
        << c.name << ": ends on the counter";
    EXPECT_EQ(FakeClock::sleeps, c.sleeps) << c.name;
    EXPECT_LE(FakeClock::spins * 5, kMaxSleepMarginMicroseconds + 5) << c.name << ": a bounded busy finish";
  }
}

// The margin follows the sleep within its bound: a punctual sleep shortens
// the busy finish; a sleep later than the bound (Windows' timer tick) ends
// the wait late and leaves the spin as short as it was.
TEST(WaitUntilDeadline, LearnsTheMarginFromTheSleepWithinItsBound) {
  struct Phase {
    const char* name;
    int64_t overshoot;
    int64_t minMargin, maxMargin;
  };
  const Phase phases[] = {
      {"a punctual sleep", 0, kMinSleepMarginMicroseconds, kMinSleepMarginMicroseconds + 10},
      {"a sleep 40 us late", 40, 2 * 40 + 50, 2 * 40 + 50 + 10},
      {"a sleep 120 us late: the bound", 120, kMaxSleepMarginMicroseconds, kMaxSleepMarginMicroseconds},
      {"a sleep 1.5 ms late is not learnt", 1500, kMaxSleepMarginMicroseconds, kMaxSleepMarginMicroseconds},
  };
  Start(0);
  int64_t margin = kFirstSleepMarginMicroseconds;
  for (const Phase& p : phases) {
    FakeClock::overshoot = p.overshoot;
    for (int i = 0; i < 80; ++i) {
      FakeClock::spins = 0;
      int64_t deadline = FakeClock::now + 10000;
      WaitUntilDeadline(deadline, kClock, margin);
      ASSERT_GE(FakeClock::now, deadline) << p.name << ": never early";
      ASSERT_LE(margin, kMaxSleepMarginMicroseconds) << p.name;
      ASSERT_LE(FakeClock::spins * 5, kMaxSleepMarginMicroseconds + 5) << p.name;
    }
    EXPECT_GE(margin, p.minMargin) << p.name;
    EXPECT_LE(margin, p.maxMargin) << p.name;
  }

  // Back from a loaded spell with a short margin, one late sleep does not
  // raise it.
  FakeClock::overshoot = 0;
  for (int i = 0; i < 80; ++i) WaitUntilDeadline(FakeClock::now + 10000, kClock, margin);
  const int64_t settled = margin;
  FakeClock::overshoot = 2000;
  WaitUntilDeadline(FakeClock::now + 10000, kClock, margin);
  EXPECT_EQ(margin, settled);
}

}  // namespace

// What Windows answers, fed in: a delay that came back a tick late (Windows
// 11, a minimised window) hands the waits to the high-resolution timer for
// a run of them, then the delay is tried again; a punctual delay keeps them.
TEST(SleepChoice, ATickLateDelayHandsARunOfWaitsToTheTimer) {
  SleepChoice choice;
  EXPECT_FALSE(choice.UseTimer());
  for (int64_t late : {0, 150, 900, 1000}) {
    choice.Observed(false, late);
    EXPECT_FALSE(choice.UseTimer()) << late;
  }
  choice.Observed(false, 5600);  // 10 ms stretched to the 15.6 ms tick
  ASSERT_TRUE(choice.UseTimer());
  for (int i = 1; i < SleepChoice::kTimerWaits; ++i) {
    choice.Observed(true, 400);
    ASSERT_TRUE(choice.UseTimer()) << i;
  }
  choice.Observed(true, 400);
  EXPECT_FALSE(choice.UseTimer()) << "the delay is tried again";
  choice.Observed(false, 1001);
  EXPECT_TRUE(choice.UseTimer()) << "still stretched: the timer again";
}
