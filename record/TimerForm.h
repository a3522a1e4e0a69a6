#pragma once
// The "Timers" dialog's fields as texts, and the entry they describe: what a
// user types is checked here, with a message that says what to change.

#include <string>
#include <vector>

#include "record/TimerSchedule.h"

struct TimerFields {
  std::string when;     // "2026-12-25", or days: "Mon Wed Fri"
  std::string time;     // "13:50"
  std::string minutes;  // "90"
  std::string station;  // "K5" (a stored channel, any words after it) or "10290"
};

TimerFields FieldsOfTimer(const TimerEntry& entry);
// "" with the entry, or why the fields are no entry: a date or days, a time,
// a duration, a stored channel or a frequency that is not one, a start
// already past at nowWall (wall seconds).
std::string TimerOfFields(const TimerFields& fields, int64_t nowWall, TimerEntry& entry);

// The list's row: "T1  2026-12-25 13:50  90 min  K5 Europa+".
std::string TimerRowText(const StoredTimer& timer);
// "K1 Europa+" for each stored channel, for the station's choices.
std::vector<std::string> TimerStationChoices();
// A new entry's fields: the next whole hour, an hour long, on the station
// the panel is tuned to.
TimerFields ProposedTimer(int64_t nowWall, int channel, Frequency frequency);
