#pragma once
// The clock the program runs on: the system's; on the test bench, when
// ETHERON_TEST_CLOCK names a shared section, the system's moved by the
// offsets a test writes there, so that a test brings the sleep timer's last
// 30 seconds or an alarm's minute without waiting for them. The card keeps
// its fixed six functions and the program no setting of its own for this.

#include <cstdint>

#include "common/Clock.h"

constexpr const char* kTestClockVariable = "ETHERON_TEST_CLOCK";

// The section's layout; both read and written whole (interlocked).
struct TestClockShift {
  int64_t tickMs;       // added to the tick
  int64_t wallSeconds;  // added to the local time
};

Clock& ProgramClock();
