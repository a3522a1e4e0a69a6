#pragma once
// What the front panel's logic asks of the card, the channel store and the
// panel's window. The window implements PanelView; the card and the store
// reach the logic through adapters, so that it runs natively on fakes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "radio/ChannelStore.h"
#include "radio/Frequency.h"
#include "radio/PauseWork.h"

// What the panel and the survey say of a card that did not open.
constexpr const char* kNoCardText = "BT848 not found";

// The card operations the scan needs: step and read.
class ScanRadio {
 public:
  virtual ~ScanRadio() = default;
  // False when the card did not open; then no scan runs.
  virtual bool Ready() const = 0;
  virtual Frequency CurrentFrequency() const = 0;
  // Tunes (clamped to the tuner's range); the displays follow.
  virtual void SetFrequency(Frequency f) = 0;
  // The status byte, offset reading in bits 2..0 with 4 at the centre.
  virtual int ReadStatus() = 0;
  // Work the card runs inside the pauses it waits for; null for none.
  virtual void RunInPauses(PauseWork* work) { (void)work; }
};

// Everything else the panel does with the card. No operation throws: the
// adapter over the card absorbs the errors of a card that is not open, so
// that commands, the scan and the panel cancel always run to their end.
class PanelRadio : public ScanRadio {
 public:
  // Opens the card with the card and tuner profiles the settings name;
  // Ready tells afterwards whether it opened.
  virtual void OpenCard() = 0;
  virtual int CurrentChannel() const = 0;
  virtual int StepIndex() const = 0;
  virtual bool Muted() const = 0;
  virtual void SelectChannel(int n) = 0;
  virtual void SetStereo(int on) = 0;
  // The stereo choice: 1 stereo, 0 mono.
  virtual int Stereo() const = 0;
  virtual void SetMute(int on) = 0;
  // The tuner profile's FM ranges, ascending.
  virtual std::vector<FrequencyRange> FmRanges() const = 0;
  // The card profile's UseRemote; 0 means no remote.
  virtual int RemoteType() const = 0;
  virtual int ReadRemoteCode() = 0;
  // The command of a key code for the current remote type, 0 for none.
  virtual int RemoteCommandOf(int code) const = 0;
  // Counts that grow with each opening of the card and each status read
  // the card did not answer.
  virtual uint32_t CardOpens() const = 0;
  virtual uint32_t FailedStatusReads() const = 0;
};

struct ChannelEntry {
  bool found = false;
  std::optional<std::string> name;  // absent when the stored value has no ';'
};

class ChannelLookup {
 public:
  virtual ~ChannelLookup() = default;
  virtual Frequency ReadChannelFrequency(int n, Frequency fallback) = 0;
  virtual ChannelEntry FindChannelName(int n) = 0;
  // A surveyed station as a new channel named after its frequency.
  virtual StoreResult StoreFoundStation(Frequency f) = 0;
};

// How a band survey ended.
enum class SurveyEnd {
  Completed,
  Stopped,       // by the user, before the top of the band
  CardFailed,    // the tuner stopped answering
  CardReopened,  // the card was opened again, perhaps with other profiles
};

// Where a band survey stands.
struct SurveyProgress {
  bool running = false;
  SurveyEnd end = SurveyEnd::Completed;
  Frequency reached = 0;  // the highest frequency swept so far
  int found = 0;          // stations found
  int stored = 0;         // of them new channels
  int noFreeNumber = 0;   // new, but channels 1 to 99 are taken
  int notWritten = 0;     // new, but the settings file refused the write
};

struct ClockTime {
  int hour = 0;
  int minute = 0;
};

// The panel's window as the logic sees it.
class PanelView {
 public:
  virtual ~PanelView() = default;
  virtual void SetHintLine(const std::string& text) = 0;
  virtual void SetChannelLine(const std::string& text) = 0;

  virtual bool ChannelListOpen() const = 0;
  // Opens the channel list when it is closed.
  virtual void ShowChannelList() = 0;
  virtual void SelectChannelRow(int n) = 0;
  virtual void SendToChannelList(int command) = 0;
  // The survey's progress, and a channel it stored (a new row).
  virtual void ShowSurveyProgress(const SurveyProgress& progress) = 0;
  virtual void ChannelStored(int n) = 0;

  // A child window with the id, and whether its window rectangle has width.
  virtual bool HasControl(int id) const = 0;
  virtual bool ControlVisible(int id) const = 0;
  // Button down at the control's (0, 0), 150 ms, button up, focus back.
  virtual void PressControl(int id) = 0;
  virtual void PostCommand(int id) = 0;
  virtual void FocusPanel() = 0;
  virtual bool StereoButtonLit() const = 0;
  virtual void SetStereoButtonLit(bool lit) = 0;
  // The program's message box, with the program's title.
  virtual void ShowMessage(const std::string& text) = 0;
  // Starts the status timer unless it runs, and runs it once at once.
  virtual void StartStatusTimer() = 0;
  // Ends the modal panel with the code (1 OK, 2 cancel, 4 next skin).
  virtual void EndPanel(int code) = 0;

  virtual ClockTime LocalTime() const = 0;
  virtual void ShowClock(int value) = 0;
  virtual char ClockSeparator() const = 0;
  virtual void SetClockSeparator(char separator) = 0;
  // Replaces the status display's text with the one glyph and repaints it.
  virtual void ShowStatusGlyph(char glyph) = 0;
};

// Processes the thread's waiting messages while a scan runs (accelerators,
// dispatch, piled-up timer messages dropped, a quit passed on).
class ScanPump {
 public:
  virtual ~ScanPump() = default;
  virtual void ProcessMessages() = 0;
  // A sweep starts: what it runs inside the bus's pauses (the painting);
  // null for none.
  virtual PauseWork* SweepStarts() { return nullptr; }
  // The sweep ended: what waited for the pump is shown.
  virtual void SweepEnds() {}
};

// The process-wide counters and flag of the panel: they outlive a panel, so
// a skin change keeps them.
struct PanelCounters {
  int scanning = 0;    // 1 while a scan runs; clearing it stops the scan
  int pumpCalls = 0;   // pump calls since messages were last processed
  uint32_t ticks = 0;  // status timer runs, never reset
  // The channel list was open when the panel changed skin: the next panel
  // opens it again, whatever the new skin's file remembers.
  int listAcrossSkins = 0;
};

PanelCounters& ProcessPanelCounters();
