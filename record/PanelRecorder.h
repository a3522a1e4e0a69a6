#pragma once
// What the radio session asks of the recording (session/RecordCommand); the
// program's is the line input's (record/CaptureRecorder, record/win/LineRecorder).

#include <string>

#include "record/RecordNames.h"

class PanelRecorder {
 public:
  virtual ~PanelRecorder() = default;
  // "" when the recording runs, else why not (nothing was recorded).
  virtual std::string Start(const std::string& folder, const Station& station) = 0;
  virtual void Retune(const Station& station) = 0;
  // The station on the air named itself (Recorder::StationNamed's rule).
  virtual void StationNamed(const Station& named) { (void)named; }
  // The message of a recording that ended by itself, once; else "".
  virtual std::string Tick() = 0;
  // A word for the user while it goes on (the line input silent), once; else "".
  virtual std::string TakeNotice() { return ""; }
  // Whether the card plays into the line input (open, not muted).
  virtual void ExpectSound(bool playing) { (void)playing; }
  // What the user must hear of the recording's end (sound lost), or "".
  virtual std::string Stop() = 0;
  virtual bool Recording() const = 0;
  virtual std::string HintText() const = 0;
};
