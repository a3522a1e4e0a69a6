#pragma once
// The station scan: 100 kHz steps until the next station, then centring in
// 50 kHz steps, read from the tuner's frequency-offset reading (4 = centred,
// and also "no station" while seeking). It runs inside its command handler
// and keeps the window alive through the pump.

#include "common/FileSystem.h"
#include "radio/PanelInterfaces.h"

constexpr Frequency kScanSeekStep = 10;
constexpr Frequency kScanCentreStep = 5;
constexpr unsigned kScanSettleMs = 50;
// Messages are processed after every twelfth step.
constexpr int kScanStepsPerPump = 12;

// Scan command 1201 (down) or 1202 (up): stops a running scan, else scans.
// A card that did not open is not scanned (no reading would ever stop the
// seek), and a scan stops when the card fails during one.
void ScanCommand(int command, ScanRadio& radio, ScanPump& pump,
                 SweepState& counters);

// The pump of one step: messages are processed after every twelfth step,
// counted across scans and surveys.
void PumpAfterStep(ScanPump& pump, SweepState& counters);

// For as long as a sweep (a scan, a survey) runs: the pump's work inside the
// bus's pauses, the painting that would otherwise wait for the pump with the
// bus idle, and the settings file kept open between the steps' "Freq" writes.
class SweepRunning {
 public:
  SweepRunning(ScanRadio& radio, ScanPump& pump) : radio_(radio), pump_(pump) {
    radio_.RunInPauses(pump.SweepStarts());
  }
  ~SweepRunning() {
    radio_.RunInPauses(nullptr);
    pump_.SweepEnds();
  }
  SweepRunning(const SweepRunning&) = delete;
  SweepRunning& operator=(const SweepRunning&) = delete;

 private:
  ScanRadio& radio_;
  ScanPump& pump_;
  RewrittenFileKeptOpen settingsOpen_;
};

// Stops a running scan at its next check; true when one was running.
bool StopScan(SweepState& counters);
