#pragma once
// The band view: the last survey on a frequency axis across the tuner's FM
// ranges, stereo stations marked, the stored channels with their numbers
// below, in the current skin's colours. Every station and channel is a child
// window whose text is what it shows ("102.90", "05 102.90"), so that
// automation can find and click it: a click on a station tunes the radio to
// it, on a channel selects the channel. BM_GETCHECK tells whether a station
// is stereo. The view is owned by the front panel and goes with it.
#include <windows.h>

class FrontPanel;

constexpr const char* kBandViewClass = "EtheronBandView";
constexpr const char* kBandMarkClass = "EtheronBandMark";
constexpr const char* kBandViewTitle = "Band";

// Opens the view next to the panel, or brings the open one forward.
void OpenBandView(FrontPanel& panel);
// Shows the last survey, the store and the tuned frequency anew.
void RefreshBandView();
HWND BandViewWindow();
