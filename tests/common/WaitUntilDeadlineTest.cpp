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
  static inline std::vector<unsigned> sleeps;
  static inline int spins = 0;
  static int64_t Now() { return now; }
  static void Sleep(unsigned ms) {
    sleeps.push_back(ms);
    now += int64_t{ms} * 1000 + overshoot;
  }
  static void Spin() {
    ++spins;
    now += 5;
  }
};

struct WaitCase {
  const char* name;
  int64_t deadline;  // from now
  int64_t overshoot;
  std::vector<unsigned> sleeps;
};

TEST(WaitUntilDeadline, SleepsToTheMarginThenFinishesOnTheCounter) {
  const WaitCase cases[] = {
      {"10 ms, an exact sleep", 10000, 0, {9}},
      {"10 ms, a sleep 0.3 ms late", 10000, 300, {9}},
      {"a sleep that wakes 0.5 ms early", 10000, -500, {9}},
      {"100 ms", 100000, 150, {99}},
      {"within the margin: no sleep", 800, 0, {}},
      {"1.5 ms: nothing whole to sleep before the margin", 1500, 0, {}},
      {"passed already", -10, 0, {}},
  };
  for (const WaitCase& c : cases) {
    FakeClock::now = 1000000;
    FakeClock::overshoot = c.overshoot;
    FakeClock::sleeps.clear();
    FakeClock::spins = 0;
    const int64_t start = FakeClock::now;
    const int64_t deadline = start + c.deadline;
    WaitUntilDeadline(deadline, &FakeClock::Now, &FakeClock::Sleep, &FakeClock::Spin);
    EXPECT_GE(FakeClock::now, deadline) << c.name;
    EXPECT_LE(FakeClock::now, std::max(deadline, start) + 5) << c.name << ": ends on the counter";
    EXPECT_EQ(FakeClock::sleeps, c.sleeps) << c.name;
  }
}

}  // namespace
