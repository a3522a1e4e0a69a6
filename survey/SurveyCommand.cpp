#include "survey/SurveyCommand.h"

#include <utility>
#include <vector>

#include "common/Host.h"
#include "common/Text.h"
#include "rds/RdsDecoder.h"
#include "rds/RdsText.h"
#include "survey/BandSurvey.h"
#include "survey/StationMerge.h"
#include "survey/StationScan.h"

namespace {

constexpr int64_t kNamingWaitUs = 2000000;
// A poll every 20 ms or so keeps up with the chip's two blocks; the count
// bounds the wait where no clock moves.
constexpr unsigned kNamingPollMs = 20;
constexpr int kNamingPolls = 100;

// The PS of the station tuned, in the settings' code page, once confirmed;
// empty when none was within the wait or the sweep was stopped. The
// programme type confirmed by then goes into pty (-1 none).
std::string ConfirmedName(PanelRadio& radio, ScanPump& pump, SweepState& counters, int& pty) {
  rds::Decoder decoder;
  int64_t start = CurrentHost().NowMicroseconds();
  for (int poll = 0; poll < kNamingPolls && counters.scanning; ++poll) {
    if (CurrentHost().NowMicroseconds() - start >= kNamingWaitUs) break;
    RdsReading blocks[2];
    decoder.Take(blocks, radio.ReadRds(blocks));
    pty = decoder.Current().pty;
    if (!decoder.Current().ps.empty()) return TrimSpaces(rds::TextOf(decoder.Current().ps));
    pump.ProcessMessages();
    CurrentHost().Pause(kNamingPollMs);
  }
  return {};
}

}  // namespace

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
  std::vector<std::pair<int, Frequency>> made;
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
    if (result.status == StoreStatus::Stored) {
      made.emplace_back(result.number, station.frequency);
      view.ChannelStored(result.number);
    }
  };
  uint32_t opens = radio.CardOpens();
  uint32_t failedReads = radio.FailedStatusReads();
  counters.scanning = 1;
  {
    SweepRunning sweep(radio, pump);
    SurveyBand(radio, radio.FmRanges(), pump, counters, events);
  }
  // The chip is probed before anything is tuned for it: without one the
  // survey ends as it did.
  RdsReading probe[2];
  if (!made.empty() && counters.scanning && radio.Ready() && !radio.RdsPresent()) radio.ReadRds(probe);
  bool named = false;
  for (const auto& [n, f] : made) {
    if (!counters.scanning || !radio.RdsPresent() || radio.CardOpens() != opens || !radio.Ready()) break;
    radio.SetFrequency(f);
    int pty = -1;
    std::string name = ConfirmedName(radio, pump, counters, pty);
    if (pty >= 0) view.StationTyped(f, pty);
    if (!name.empty() && channels.NameFoundStation(n, f, name)) named = true;
  }
  if (named) view.ChannelsNamed();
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
