#include "survey/SurveyCommand.h"

#include "survey/BandSurvey.h"
#include "survey/StationMerge.h"
#include "survey/StationScan.h"

void SurveyCommand(PanelRadio& radio, ChannelLookup& channels, SurveyView& view, ScanPump& pump,
                   SweepState& counters, const std::function<void(Frequency)>& tuneBack) {
  // A second press stops it, as it stops a scan.
  if (StopScan(counters)) return;
  if (!radio.Ready()) {
    view.ShowHint(kNoCardText);
    return;
  }
  view.ShowChannelList();
  Frequency start = radio.CurrentFrequency();
  SurveyProgress progress;
  progress.running = true;
  LastSurvey().clear();
  StoreTally tally;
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
    StoreResult result = tally.Count(channels.StoreFoundStation(station.frequency));
    progress.stored = tally.stored;
    progress.noFreeNumber = tally.noFreeNumber;
    progress.notWritten = tally.writeFailed;
    if (result.status == StoreStatus::Stored) view.ChannelStored(result.number);
  };
  uint32_t opens = radio.CardOpens();
  uint32_t failedReads = radio.FailedStatusReads();
  counters.scanning = 1;
  {
    SweepRunning sweep(radio, pump);
    SurveyBand(radio, radio.FmRanges(), pump, counters, events);
  }
  if (radio.FailedStatusReads() != failedReads)
    progress.end = SurveyEnd::CardFailed;
  else if (radio.CardOpens() != opens || !radio.Ready())
    progress.end = SurveyEnd::CardReopened;
  else if (counters.scanning == 0)
    progress.end = SurveyEnd::Stopped;
  bool completed = progress.end == SurveyEnd::Completed;
  counters.scanning = 0;
  progress.running = false;
  // A completed survey gives the user back the station it started on; a
  // stopped one stays where it stood, as a scan does (the panel may be
  // ending, and must stay muted then).
  if (completed) tuneBack(start);
  view.ShowSurveyProgress(progress);
  // The hint names the band swept, so that stations the profile leaves out
  // are not taken for stations the card missed.
  view.ShowHint(SurveyProgressText(progress) + "; FM ranges " + FmRangesText(radio.FmRanges()));
}
