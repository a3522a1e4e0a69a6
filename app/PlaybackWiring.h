#pragma once
// The card's sound played by the program (audio/win/Playback_win.h): the
// line input captured once for the playback and the recorder, the
// "[Etheron] Monitor" setting applied once the first panel shows (so that
// opening the devices is off the start's path), its choice and troubles
// said on the panel's hint line, and the system menu's entry that turns it
// on and off.

#include <string>

#include "audio/LineInCapture.h"

class FrontPanel;
class WinPlayback;

constexpr const char* kMonitorKey = "Monitor";
constexpr const char* kMonitorMenuText = "Play the sound";

// The process's one capture of the line input.
SharedLineIn& ProgramLineIn();
WinPlayback& ProgramPlayback();
// Hooks the playback into the panel's start (after WirePanelWindows).
void WirePlayback();
// At exit, before the capture ends.
void EndPlayback();
