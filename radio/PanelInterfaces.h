#pragma once
// What the radio's logic asks of the card and the channel store. Both reach
// it through adapters, so that it runs natively on fakes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "radio/ChannelStore.h"
#include "radio/Frequency.h"
#include "radio/RdsReading.h"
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

// Told of each tune as the card makes it, and of a status read it did not
// answer; the radio session listens and tells the windows.
class TuneListener {
 public:
  virtual void FrequencyChosen(Frequency f) = 0;
  virtual void CardFailed(const std::string& text) = 0;

 protected:
  ~TuneListener() = default;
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
  // Makes n the current channel without tuning: the card is on its
  // frequency already.
  virtual void AdoptChannel(int n) = 0;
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
  // Null for none.
  virtual void SetTuneListener(TuneListener* listener) { (void)listener; }
  // One poll of the card's RDS chip: the blocks that came since the last,
  // oldest first (0 to 2). A card without one gives none.
  virtual int ReadRds(RdsReading blocks[2]) {
    (void)blocks;
    return 0;
  }
  // Whether the card's last probe found an RDS chip (the first ReadRds
  // after an open probes).
  virtual bool RdsPresent() const { return false; }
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
  // The first listed channel stored on f, 0 for none.
  virtual int ChannelOn(Frequency f) = 0;
  // A surveyed station as a new channel named after its frequency.
  virtual StoreResult StoreFoundStation(Frequency f) = 0;
  // The new channel n a survey just stored on f, named after its station's
  // RDS name; false when it could not be written.
  virtual bool NameFoundStation(int n, Frequency f, const std::string& name) {
    (void)n, (void)f, (void)name;
    return false;
  }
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

// Where the sweeps stand: one for the radio, so that a scan, a survey and
// whatever stops them agree.
struct SweepState {
  int scanning = 0;   // 1 while a sweep runs; clearing it stops the sweep
  int pumpCalls = 0;  // pump calls since messages were last processed
};
