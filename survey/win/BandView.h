#pragma once
// The band view: the last survey on a frequency axis across the tuner's FM
// ranges, stereo stations marked, the stored channels with their numbers
// below, in the current skin's colours. Every station and channel is a child
// window whose text is what it shows ("102.90", "05 102.90"), so that
// automation can find and click it: a click on a station tunes the radio to
// it, on a channel selects the channel. BM_GETCHECK tells whether a station
// is stereo. Above a station's mark, a child window of its own class holds
// the programme type's name, when one is known. The view is owned by the front panel and goes with it; it
// knows the panel only as a BandViewPanel, which app/ wires.
#include <windows.h>

#include <string>
#include <vector>

#include "radio/Frequency.h"

// What the band view needs of the panel that opens it.
class BandViewPanel {
 public:
  virtual ~BandViewPanel() = default;
  // The view's owner: it stays in front of it and goes with it.
  virtual HWND Window() const = 0;
  virtual Frequency TunedFrequency() const = 0;
  // The tuner profile's FM ranges, ascending: the view's axis.
  virtual std::vector<FrequencyRange> FmRanges() const = 0;
  // A click on a channel's mark makes the channel current, syncing the list;
  // a click on a station's mark tunes to it.
  virtual void SelectChannel(int n) = 0;
  virtual void Tune(Frequency f) = 0;
  // The programme type's name of the station on f, "" unknown.
  virtual std::string StationType(Frequency f) const {
    (void)f;
    return "";
  }
};

constexpr const char* kBandViewClass = "EtheronBandView";
constexpr const char* kBandMarkClass = "EtheronBandMark";
constexpr const char* kBandTypeClass = "EtheronBandType";
constexpr const char* kBandViewTitle = "Band";

// Opens the view next to the panel, or closes the open one (F4 as Enter
// for the channel list). The panel must outlive the view.
void ToggleBandView(BandViewPanel& panel);
// Shows the last survey, the store and the tuned frequency anew.
void RefreshBandView();
HWND BandViewWindow();
