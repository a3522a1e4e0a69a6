#pragma once
// The clock the program runs on: the system's; on the test bench, when
// ETHERON_TEST_CLOCK names a shared section, the one a test drives there,
// so that a test brings the sleep timer's last 30 seconds, an alarm's
// minute or a day of timers without waiting for them. The card keeps its
// fixed six functions and the program no setting of its own for this, and
// only a test sets the variable: the simulated card cannot carry it, since
// the program knows nothing of the simulation.

#include <cstdint>

#include "common/Clock.h"

constexpr const char* kTestClockVariable = "ETHERON_TEST_CLOCK";

// The section's layout, each field read and written whole (interlocked).
// With `stopped` 0 the two values are added to the system's tick and local
// time (the clock runs, moved on); with `stopped` 1 they are the tick and
// the local time (Calendar.h's wall seconds), which move only when the test
// moves them.
struct TestClockShift {
  int64_t tickMs;
  int64_t wallSeconds;
  int64_t stopped;
};

Clock& ProgramClock();
