#pragma once
// The sleep timer: the command cycles 15, 30, 60, 90 minutes and off; in the
// last 30 seconds the volume fades to nothing, then the card is muted, the
// mixer's volume given back and the program closed; while a recording runs
// the speakers stay quiet and the end waits for the recording's. Its time runs on the
// tick, so a clock change neither shortens nor stretches it. One object for
// the process: a skin change or a second start keeps it running.

#include <cstdint>
#include <optional>
#include <string>

#include "alarm/ClockRadioPanel.h"
#include "common/Clock.h"

class SleepTimer {
 public:
  static constexpr int64_t kFadeMs = 30000;

  explicit SleepTimer(Clock& clock) : clock_(clock) {}

  // The next choice; its hint text ("Sleep: 30 min", "Sleep: off").
  std::string Cycle(ClockRadioPanel& panel);
  // Whole minutes left, rounded up; none when off.
  std::optional<int> MinutesLeft();
  // Each status tick.
  void Tick(ClockRadioPanel& panel);
  // Off, with the volume given back if a fade had begun.
  void Cancel(ClockRadioPanel& panel);

 private:
  Clock& clock_;
  int choice_ = 0;  // index into the cycle; 0 off
  int64_t endMs_ = 0;
  std::optional<int> volumeBefore_;  // set while fading
  bool quiet_ = false;               // at its end, waiting for a recording's
};
