#pragma once
// The session's recorder in the program: the sound card's line input
// through the capture core (record/CaptureRecorder). The wave-in
// notification thread only copies blocks (audio/LineInCapture.h).

#include "audio/win/WaveIn_win.h"
#include "record/CaptureRecorder.h"

// Made before the recorder that records from it.
struct SystemWaveIn {
  WinWaveIn waveIn;
};

class LineRecorder : private SystemWaveIn, public CaptureRecorder {
 public:
  // The sound card's wave-in device unless another is given (a benchmark's).
  LineRecorder(RecordDisk& disk, Clock& clock, WaveInDevice* device = nullptr)
      : CaptureRecorder(disk, clock, device ? *device : waveIn) {}
  // The line input shared with the playback.
  LineRecorder(RecordDisk& disk, Clock& clock, SharedLineIn& line) : CaptureRecorder(disk, clock, line) {}
};
