#pragma once
// The station scan: 100 kHz steps until the next station, then centring in
// 50 kHz steps, read from the tuner's frequency-offset reading (4 = centred,
// and also "no station" while seeking). It runs inside its command handler
// and keeps the window alive through the pump.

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
                 PanelCounters& counters = ProcessPanelCounters());

// The pump of one step: messages are processed after every twelfth step,
// counted across scans and surveys.
void PumpAfterStep(ScanPump& pump, PanelCounters& counters);

// The pump's work inside the bus's pauses for as long as a sweep runs: the
// painting that would otherwise wait for the pump with the bus idle.
class WorkInPausesDuring {
 public:
  WorkInPausesDuring(ScanRadio& radio, ScanPump& pump) : radio_(radio) { radio_.RunInPauses(pump.WorkInPauses()); }
  ~WorkInPausesDuring() { radio_.RunInPauses(nullptr); }
  WorkInPausesDuring(const WorkInPausesDuring&) = delete;
  WorkInPausesDuring& operator=(const WorkInPausesDuring&) = delete;

 private:
  ScanRadio& radio_;
};

// Stops a running scan at its next check; true when one was running.
bool StopScan(PanelCounters& counters = ProcessPanelCounters());
