#include "survey/BandSurvey.h"

#include <algorithm>

#include "survey/StationScan.h"

namespace {

// Where a reading puts the station: none locked, here, or above or below,
// near (25 to 75 kHz away: the grid point between two sweep points) or far.
enum class Place { None, Here, NearAbove, FarAbove, NearBelow, FarBelow };

Place PlaceOf(int status) {
  if (!(status & kStatusLockBit)) return Place::None;
  switch (status & 7) {
    case 4:
      return Place::Here;
    case 2:
      return Place::NearAbove;
    case 3:
      return Place::FarAbove;
    case 1:
      return Place::NearBelow;
    default:
      return Place::FarBelow;
  }
}

class Survey {
 public:
  Survey(PanelRadio& radio, ScanPump& pump, SweepState& counters, const SurveyEvents& events)
      : radio_(radio),
        pump_(pump),
        counters_(counters),
        events_(events),
        opens_(radio.CardOpens()),
        failedReads_(radio.FailedStatusReads()) {}

  std::vector<FoundStation> Run(const std::vector<FrequencyRange>& ranges) {
    for (const FrequencyRange& range : ranges) {
      if (!Running()) break;
      Sweep(range);
    }
    return found_;
  }

 private:
  // A card opened again may hold other ranges, and one that stopped
  // answering would read "no station" at every point.
  bool Running() const {
    return counters_.scanning != 0 && radio_.Ready() && radio_.CardOpens() == opens_ &&
           radio_.FailedStatusReads() == failedReads_;
  }

  // Sweep points lie on the 50 kHz grid, 100 kHz apart, and the range's top
  // grid point is always one, so that a station at either end is read at
  // its centre or between two points. A near reading on either side names
  // the grid point between them: the reading follows the nearest station,
  // so between two stations 100 kHz apart a point may read either side,
  // and each station is then named by its other neighbour.
  void Sweep(const FrequencyRange& range) {
    Frequency first = (range.low + kScanCentreStep - 1) / kScanCentreStep * kScanCentreStep;
    Frequency last = range.high / kScanCentreStep * kScanCentreStep;
    Place previous = Place::None;
    Frequency previousAt = 0;
    for (Frequency at = first; at <= last && Running();) {
      int status = Step(at);
      Place place = PlaceOf(status);
      Frequency middle = previousAt + kScanCentreStep;
      bool afterFirst = at != first;
      if (afterFirst && middle < at && previous != Place::NearAbove && place == Place::NearBelow)
        Probe(middle);
      if (place == Place::Here) Found(at, status);
      if (at == last) break;
      Frequency next = std::min(at + kSurveyStep, last);
      if (place == Place::NearAbove && at + kScanCentreStep < next) Probe(at + kScanCentreStep);
      previous = place;
      previousAt = at;
      at = next;
    }
  }

  // The grid point a near reading named, kept when it locks.
  void Probe(Frequency f) {
    if (!Running()) return;
    int status = Step(f);
    if (PlaceOf(status) != Place::None) Found(f, status);
  }

  int Step(Frequency f) {
    radio_.SetFrequency(f);
    int status = radio_.ReadStatus();
    reached_ = std::max(reached_, f);
    if (events_.stepped) events_.stepped(reached_, static_cast<int>(found_.size()));
    PumpAfterStep(pump_, counters_);
    return status;
  }

  void Found(Frequency f, int status) {
    FoundStation station{f, (status & kStatusStereoBit) != 0};
    found_.push_back(station);
    if (events_.found) events_.found(station);
  }

  PanelRadio& radio_;
  ScanPump& pump_;
  SweepState& counters_;
  const SurveyEvents& events_;
  const uint32_t opens_;
  const uint32_t failedReads_;
  std::vector<FoundStation> found_;
  Frequency reached_ = 0;
};

}  // namespace

std::vector<FoundStation> SurveyBand(PanelRadio& radio, const std::vector<FrequencyRange>& ranges,
                                     ScanPump& pump, SweepState& counters, const SurveyEvents& events) {
  int stereo = radio.Stereo();
  if (stereo == 0) radio.SetStereo(1);
  std::vector<FoundStation> found = Survey(radio, pump, counters, events).Run(ranges);
  if (stereo == 0) radio.SetStereo(0);
  return found;
}

std::vector<FoundStation>& LastSurvey() {
  static std::vector<FoundStation> stations;
  return stations;
}

std::string SurveyProgressText(const SurveyProgress& p) {
  std::string reached = MhzText(p.reached) + " MHz";
  if (p.running) return "Finding stations: " + reached + ", " + std::to_string(p.found) + " found";
  std::string result = std::to_string(p.found) + (p.found == 1 ? " station" : " stations") + " found, " +
                       std::to_string(p.stored) + (p.stored == 1 ? " new channel" : " new channels");
  if (p.noFreeNumber) result += ", " + std::to_string(p.noFreeNumber) + " not stored: channels 1 to 99 are taken";
  if (p.notWritten)
    result += ", " + std::to_string(p.notWritten) + " not stored: the settings file could not be written";
  switch (p.end) {
    case SurveyEnd::Completed:
      return result;
    case SurveyEnd::Stopped:
      return "Stopped at " + reached + ": " + result;
    case SurveyEnd::CardFailed:
      return "The card did not answer at " + reached + ": " + result;
    case SurveyEnd::CardReopened:
      return "Stopped at " + reached + ", the card was opened again: " + result;
  }
  return result;
}
