#include "survey/BandSurvey.h"

#include <algorithm>

#include "survey/StationScan.h"

namespace {

// Where a reading puts the station: none locked, here, above or below.
enum class Place { None, Here, Above, Below };

Place PlaceOf(int status) {
  if (!(status & kStatusLockBit)) return Place::None;
  switch (status & 7) {
    case 4:
      return Place::Here;
    case 2:
    case 3:
      return Place::Above;
    default:
      return Place::Below;
  }
}

class Survey {
 public:
  Survey(PanelRadio& radio, ScanPump& pump, PanelCounters& counters, const SurveyEvents& events)
      : radio_(radio), pump_(pump), counters_(counters), events_(events) {}

  std::vector<FoundStation> Run(const std::vector<FrequencyRange>& ranges) {
    for (const FrequencyRange& range : ranges) {
      if (!Running()) break;
      Sweep(range);
    }
    return found_;
  }

 private:
  bool Running() const { return counters_.scanning != 0 && radio_.Ready(); }

  // Sweep points lie on the 50 kHz grid, 100 kHz apart, and the range's top
  // grid point is always one, so that a station at either end is read at
  // its centre or between two points.
  void Sweep(const FrequencyRange& range) {
    Frequency first = (range.low + kScanCentreStep - 1) / kScanCentreStep * kScanCentreStep;
    Frequency last = range.high / kScanCentreStep * kScanCentreStep;
    bool stationAbove = false;
    Frequency previous = 0;
    for (Frequency at = first; at <= last && Running();) {
      int status = Step(at);
      Place place = PlaceOf(status);
      if (place == Place::Here) {
        Found(at, status);
        stationAbove = false;
      } else if (place == Place::Above) {
        stationAbove = true;
      } else if (stationAbove) {
        // The reading swung from above to below (or lost the station):
        // its centre is the grid point between the two, as the scan's
        // centring finds it.
        stationAbove = false;
        Frequency middle = previous + kScanCentreStep;
        if (middle < at && Running()) {
          int centre = Step(middle);
          if (PlaceOf(centre) != Place::None) Found(middle, centre);
        }
      }
      previous = at;
      if (at == last) break;
      at = std::min(at + kSurveyStep, last);
    }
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
  PanelCounters& counters_;
  const SurveyEvents& events_;
  std::vector<FoundStation> found_;
  Frequency reached_ = 0;
};

}  // namespace

std::vector<FoundStation> SurveyBand(PanelRadio& radio, const std::vector<FrequencyRange>& ranges,
                                     ScanPump& pump, PanelCounters& counters, const SurveyEvents& events) {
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
  return p.stopped ? "Stopped at " + reached + ": " + result : result;
}
