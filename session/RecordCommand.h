#pragma once
// The panel's record command without a window: the REC button (a key, the
// button, the channel list's menu), the hint line while it records, a cue
// at every change of station, and what the recording has to say: its end
// by itself (a failed write, the line input gone), sound it lost, a line
// input that delivers nothing. The recording itself (line input, WAV file, folder) is behind
// PanelRecorder (record/win/LineRecorder), which app/ wires.

#include <string>

#include "radio/PanelInterfaces.h"
#include "record/PanelRecorder.h"

// What the command shows.
class RecordView {
 public:
  virtual ~RecordView() = default;
  virtual void SetRecordLit(bool lit) = 0;
  virtual void ShowRecordHint(const std::string& text) = 0;
  // A start that failed, a recording that ended by itself or lost sound, a
  // line input that delivers nothing: a message that waits for the user.
  virtual void ShowRecordMessage(const std::string& text) = 0;
  // The recording ended by itself (a failed write, a line input that
  // stopped): on the hint line at once, and as a message that waits for the
  // user, since a timer's tune-back clears the hint line.
  virtual void RecordingEnded(const std::string& why) {
    ShowRecordHint(why);
    ShowRecordMessage(why);
  }
};

class RecordCommand {
 public:
  RecordCommand(const PanelRadio& radio, ChannelLookup& channels, RecordView& view)
      : radio_(radio), channels_(channels), view_(view) {}

  // Until set, the command records nothing and says so.
  void SetRecorder(PanelRecorder* recorder);
  // The key, the button, the menu item: starts, or stops a running one.
  void Toggle();
  // "" when it records (also when it already did), else why not.
  std::string Start();
  void Stop();
  // After a command that may have tuned, and each status tick: a new
  // station gets its cue; the hint follows the recording; a recording that
  // ended by itself is said (hint line and message) and the button goes
  // dark; the recorder's notices are said. `scanning`
  // holds the cues back while a scan sweeps past stations.
  void Follow(bool scanning = false);
  bool Recording() const { return recorder_ && recorder_->Recording(); }
  // The station tuned said its name (RDS): the recorder decides whether it
  // labels the station's cue.
  void StationNamed(const std::string& name);

 private:
  Station OnAir() const;
  void Show(bool lit);

  const PanelRadio& radio_;
  ChannelLookup& channels_;
  RecordView& view_;
  PanelRecorder* recorder_ = nullptr;
  Station cued_;
  std::string hint_;
  bool lit_ = false;
};

// Without a recorder wired.
constexpr const char* kNoRecorderText = "Recording is not available.";
