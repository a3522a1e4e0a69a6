#pragma once
// The panel's recording and its timers, wired: the line input recorded into
// "Recordings" beside the settings file, the timer runner ticked from the
// panel's status timer, the program's clock.

void WireRecording();
// At exit: a running timer ends, the recording is closed.
void EndRecording();
