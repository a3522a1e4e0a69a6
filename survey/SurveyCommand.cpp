#include "survey/SurveyCommand.h"

#include "survey/BandSurvey.h"
#include "survey/StationScan.h"

void SurveyCommand(PanelRadio& radio, ChannelLookup& channels, PanelView& view, ScanPump& pump,
                   PanelCounters& counters, const std::function<void(Frequency)>& tuneBack) {
  // A second press stops it, as it stops a scan.
  if (StopScan(counters)) return;
  if (!radio.Ready()) {
    view.SetHintLine(kNoCardText);
    return;
  }
  view.ShowChannelList();
  Frequency start = radio.CurrentFrequency();
  SurveyProgress progress;
  progress.running = true;
  LastSurvey().clear();
  SurveyEvents events;
  events.stepped = [&](Frequency reached, int found) {
    progress.reached = reached;
    progress.found = found;
    view.ShowSurveyProgress(progress);
  };
  // Each station joins the store as it is found, so that the list and the
  // settings file hold it at once, also when the survey is stopped.
  events.found = [&](const FoundStation& station) {
    LastSurvey().push_back(station);
    progress.found = static_cast<int>(LastSurvey().size());
    int n = channels.StoreFoundStation(station.frequency);
    if (n != 0) {
      ++progress.stored;
      view.ChannelStored(n);
    }
  };
  counters.scanning = 1;
  {
    WorkInPausesDuring painting(radio, pump);
    SurveyBand(radio, radio.FmRanges(), pump, counters, events);
  }
  bool completed = counters.scanning != 0;
  counters.scanning = 0;
  progress.running = false;
  progress.stopped = !completed;
  // A completed survey gives the user back the station it started on; a
  // stopped one stays where it stood, as a scan does (the panel may be
  // ending, and must stay muted then).
  if (completed) tuneBack(start);
  view.ShowSurveyProgress(progress);
  view.SetHintLine(SurveyProgressText(progress));
}
