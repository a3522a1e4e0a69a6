#pragma once
// The session's recorder, wired: the line input recorded into "Recordings"
// beside the settings file, on the program's clock; and the "Timers" dialog.

class FrontPanel;

void WireRecording();
// The "Timers" dialog, modally over the panel.
void OpenTimers(FrontPanel& panel);
// At exit: a running timer ends, the recording is closed.
void EndRecording();
