#pragma once
// The session's recorder, wired: the line input recorded into "Recordings"
// beside the settings file, on the program's clock; and the "Timers" dialog.

void WireRecording();
// At exit: a running timer ends, the recording is closed.
void EndRecording();
