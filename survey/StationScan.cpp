#include "survey/StationScan.h"

#include "common/Host.h"
#include "radio/CommandIds.h"

namespace {

class Scan {
 public:
  Scan(ScanRadio& radio, ScanPump& pump, SweepState& counters)
      : radio_(radio), pump_(pump), counters_(counters) {}

  void Run(Frequency seekStep) {
    // At least one step, so that a scan started on a station leaves it.
    do Step(seekStep);
    while (reading_ != 4 && Running());
    while (reading_ == 4 && Running()) Step(seekStep);
    CentreUp();
    CentreDown();
    CurrentHost().Pause(kScanSettleMs);
    CentreUp();
    CurrentHost().Pause(kScanSettleMs);
    CentreDown();
  }

 private:
  bool Running() const { return counters_.scanning != 0 && radio_.Ready(); }

  void CentreUp() {
    while ((reading_ == 2 || reading_ == 3) && Running()) Step(kScanCentreStep);
  }
  void CentreDown() {
    while ((reading_ == 0 || reading_ == 1) && Running()) Step(-kScanCentreStep);
  }

  void Step(Frequency by) {
    radio_.SetFrequency(OffsetFrequency(radio_.CurrentFrequency(), by));
    reading_ = radio_.ReadStatus() & 7;
    PumpAfterStep(pump_, counters_);
  }

  ScanRadio& radio_;
  ScanPump& pump_;
  SweepState& counters_;
  int reading_ = 4;
};

}  // namespace

void PumpAfterStep(ScanPump& pump, SweepState& counters) {
  int calls = counters.pumpCalls++;
  if (calls < kScanStepsPerPump - 1) return;
  counters.pumpCalls = 0;
  pump.ProcessMessages();
}

bool StopScan(SweepState& counters) {
  bool running = counters.scanning != 0;
  counters.scanning = 0;
  return running;
}

void ScanCommand(int command, ScanRadio& radio, ScanPump& pump, SweepState& counters) {
  if (StopScan(counters)) return;
  if (!radio.Ready()) return;
  counters.scanning = 1;
  SweepRunning sweep(radio, pump);
  Scan(radio, pump, counters).Run(command == kCmdScanDown ? -kScanSeekStep : kScanSeekStep);
  counters.scanning = 0;
}
