#pragma once
// The panel's recording and its timers, wired: the line input recorded into
// "Recordings" beside the settings file, the timer runner on the program's
// schedule, ticked from the panel's status timer, the program's clock.

#include "common/Scheduler.h"

void WireRecording();
// The program's one schedule, ticked with the timers from the panel's status
// timer; the alarm joins it after them.
Scheduler& ProgramSchedule();
// At exit: a running timer ends, the recording is closed.
void EndRecording();
