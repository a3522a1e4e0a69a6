#pragma once
// The survey's command (kCmdFindStations: key F3, the channel list's menu):
// a second press stops a running survey or scan; a card that did not open
// is said on the hint line; else the list opens, the band is swept, each
// station joins the store as it is found (so that the list and the
// settings file hold it at once, also when the survey is stopped), and the
// progress and the end go to the list, the band view and the hint line.
// After a completed sweep, on a card with an RDS chip, a naming pass tunes
// each channel the survey stored and waits at most 2 s for its station's
// confirmed PS (stopping as soon as one is), which then names the channel
// in the place of "FM 102.90"; a channel stored before is never changed.

#include <functional>
#include <string>

#include "radio/PanelInterfaces.h"

// What the survey shows as it runs.
class SurveyView {
 public:
  virtual void ShowHint(const std::string& text) = 0;
  virtual void ShowChannelList() = 0;
  virtual void ShowSurveyProgress(const SurveyProgress& progress) = 0;
  virtual void ChannelStored(int n) = 0;
  // The naming pass renamed channels it stored: rows are read again.
  virtual void ChannelsNamed() = 0;
  // The naming pass heard the programme type (0..31) of the station on f.
  virtual void StationTyped(Frequency f, int pty) { (void)f, (void)pty; }

 protected:
  ~SurveyView() = default;
};

// tuneBack is the panel's own tuning (it shows the offset hint): a completed
// survey gives the user back the station it started on through it.
void SurveyCommand(PanelRadio& radio, ChannelLookup& channels, SurveyView& view, ScanPump& pump,
                   SweepState& counters, const std::function<void(Frequency)>& tuneBack);
