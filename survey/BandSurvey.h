#pragma once
// The band survey: one sweep of the tuner's FM ranges in 100 kHz steps that
// finds every station from the scan's readings (the offset reading, the lock
// bit, the stereo bit) and centres each on the 50 kHz grid. Like the scan it
// runs inside its command handler, pumps messages between its steps and
// runs while the scan flag is set, so that Escape, a scan command or a
// second survey command stop it; what it found so far is kept.

#include <functional>
#include <string>
#include <vector>

#include "radio/PanelInterfaces.h"
#include "survey/StationMerge.h"

constexpr int kStatusLockBit = 0x40;
constexpr int kStatusStereoBit = 0x10;
constexpr Frequency kSurveyStep = 10;  // 100 kHz

struct SurveyEvents {
  // After every sweep point: how far the sweep got, how many it found.
  std::function<void(Frequency reached, int found)> stepped;
  std::function<void(const FoundStation& station)> found;
};

// Sweeps the ranges upwards while counters.scanning is set (the caller sets
// it), the card is not opened again and answers every status read; the
// stations found, in ascending frequency. The tuner is left on the
// last frequency tuned. It sweeps in stereo, since a mono band byte hides
// the stereo bit, and gives the user's mono choice back at the end.
std::vector<FoundStation> SurveyBand(PanelRadio& radio, const std::vector<FrequencyRange>& ranges,
                                     ScanPump& pump, SweepState& counters,
                                     const SurveyEvents& events = {});

// "Finding stations: 98.50 MHz, 5 found" while it runs; "12 stations found,
// 10 new channels" with what could not be stored when it ended, after how
// it ended unless it completed ("Stopped at 98.50 MHz: ...").
std::string SurveyProgressText(const SurveyProgress& progress);

// The stations of the last survey, kept for the band view across panels.
std::vector<FoundStation>& LastSurvey();
