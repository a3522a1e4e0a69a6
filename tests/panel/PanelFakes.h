#pragma once
// Fakes of the card, the channel store, the panel's window and the pump for
// the front panel's core, and a host that records beeps and pauses.

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/Host.h"
#include "panel/FrontPanelCore.h"
#include "panel/PanelTexts.h"
#include "radio/PanelInterfaces.h"

// Pauses return at once, so timed code runs without waiting. Each recorder puts back the host it
// found, so nested ones must be destroyed in reverse order of creation.
class HostRecorder : public Host {
 public:
  HostRecorder() : previous_(SetHost(this)) {}
  ~HostRecorder() override { SetHost(previous_); }
  int ShowMessage(const std::string& text, const std::string&, unsigned) override {
    boxes.push_back(text);
    return kBoxAnswerOk;
  }
  void Beep(unsigned frequencyHz, unsigned durationMs) override {
    beeps.emplace_back(frequencyHz, durationMs);
  }
  void Pause(unsigned milliseconds) override {
    pauses.push_back(milliseconds);
    // The pause is recorded first, so the callback already finds it in the list.
    if (onPause) onPause();
  }

  std::vector<std::string> boxes;
  std::vector<std::pair<unsigned, unsigned>> beeps;
  std::vector<unsigned> pauses;
  std::function<void()> onPause;

 private:
  Host* previous_;
};

// A tuner over 64.00..110.00 MHz with stations: the offset reading is 4 far
// from a station and at its centre, 3 on its lower flank (tune up) and 1 on
// its upper flank (tune down), as the card reports them in the FM band.
class FakeRadio : public PanelRadio {
 public:
  void OpenCard() override {
    ++opens;
    ready = opensCard;
  }
  bool Ready() const override { return ready; }
  Frequency CurrentFrequency() const override { return frequency; }
  void SetFrequency(Frequency f) override {
    frequency = std::clamp(f, minimum, maximum);
    tuned.push_back(frequency);
    if (tellsTunes && listener) listener->FrequencyChosen(frequency);
  }
  void SetTuneListener(TuneListener* l) override { listener = l; }
  // The chip's blocks, two a poll at most.
  int ReadRds(RdsReading blocks[2]) override {
    ++rdsReads;
    int n = 0;
    while (n < 2 && rdsAt < rds.size()) blocks[n++] = rds[rdsAt++];
    return n;
  }
  int ReadStatus() override {
    ++statusReads;
    return statusGroup | OffsetReading(frequency);
  }
  int CurrentChannel() const override { return channel; }
  int StepIndex() const override { return stepIndex; }
  bool Muted() const override { return muted != 0; }
  void SelectChannel(int n) override {
    channel = n;
    selected.push_back(n);
  }
  void AdoptChannel(int n) override {
    channel = n;
    adopted.push_back(n);
  }
  void SetStereo(int on) override {
    stereo = on;
    stereoCalls.push_back(on);
  }
  int Stereo() const override { return stereo; }
  std::vector<FrequencyRange> FmRanges() const override { return {{minimum, maximum}}; }
  void SetMute(int on) override {
    muted = on;
    muteCalls.push_back(on);
  }
  int RemoteType() const override { return remoteType; }
  int ReadRemoteCode() override {
    ++remoteReads;
    return remoteCode;
  }
  int RemoteCommandOf(int code) const override {
    auto it = remoteTable.find(code);
    return it == remoteTable.end() ? 0 : it->second;
  }
  uint32_t CardOpens() const override { return static_cast<uint32_t>(opens); }
  uint32_t FailedStatusReads() const override { return 0; }

  // With a station at 10290 and a half width of 2, 10280 reads 3, 10300 reads 1, and 10288 to
  // 10292 read 4. At a distance of 15 or more the reading is 4 again, so 4 alone does not prove a
  // station is there. If flanks overlap, the first station in the list decides.
  int OffsetReading(Frequency f) const {
    for (Frequency station : stations) {
      Frequency d = f - station;
      if (d > -15 && d < -centreHalfWidth) return 3;
      if (d > centreHalfWidth && d < 15) return 1;
    }
    return 4;
  }

  bool ready = true;
  Frequency frequency = 10290;
  Frequency minimum = 6400;
  Frequency maximum = 11000;
  std::vector<Frequency> stations;
  Frequency centreHalfWidth = 2;
  int statusGroup = 0;
  int channel = 1;
  int stereo = 1;
  int stepIndex = 1;
  int muted = 0;
  int remoteType = 0;
  int remoteCode = 0xFF;
  std::map<int, int> remoteTable;
  std::vector<Frequency> tuned;
  std::vector<int> selected;
  std::vector<int> adopted;
  std::vector<int> stereoCalls;
  std::vector<int> muteCalls;
  int statusReads = 0;
  bool opensCard = true;  // what OpenCard leaves Ready at
  int opens = 0;
  int remoteReads = 0;
  TuneListener* listener = nullptr;
  bool tellsTunes = false;  // as the card's tune work does: every tune to the listener
  std::vector<RdsReading> rds;
  size_t rdsAt = 0;
  int rdsReads = 0;
};

class FakeChannels : public ChannelLookup {
 public:
  Frequency ReadChannelFrequency(int n, Frequency fallback) override {
    auto it = frequencies.find(n);
    return it == frequencies.end() ? fallback : it->second;
  }
  ChannelEntry FindChannelName(int n) override {
    auto it = names.find(n);
    return it == names.end() ? ChannelEntry{} : it->second;
  }
  int ChannelOn(Frequency f) override {
    for (const auto& [n, stored] : frequencies)
      if (stored == f) return n;
    return 0;
  }
  StoreResult StoreFoundStation(Frequency f) override {
    for (const auto& [n, stored] : frequencies)
      if (std::abs(stored - f) <= 5) return {StoreStatus::AlreadyStored};
    int n = 1;
    while (frequencies.count(n)) ++n;
    Store(n, f, "found");
    return {StoreStatus::Stored, n};
  }
  // A stored channel; no name means a value without ';'.
  void Store(int n, Frequency f, std::optional<std::string> name = std::nullopt) {
    frequencies[n] = f;
    names[n] = ChannelEntry{true, std::move(name)};
  }

  std::map<int, Frequency> frequencies;
  std::map<int, ChannelEntry> names;
};

// The panel's window, and what the session tells the windows (the hint and
// channel lines, the list's rows, the survey's progress).
class FakeView : public PanelView, public RadioEvents {
 public:
  void HintChanged(const std::string& text) override { hint = text; }
  void ChannelChanged(int n, const ChannelEntry& entry, bool syncList) override {
    if (syncList && listOpen) listRows.push_back(n);
    channelLine = ChannelLineText(n, entry);
  }
  void SurveyProgressed(const SurveyProgress& p) override { progress.push_back(p); }
  void ChannelStored(int n) override { storedRows.push_back(n); }
  void RecordingChanged(bool on) override { recordLit.push_back(on); }
  void MuteChanged(bool muted) override { mutes.push_back(muted); }
  void FrequencyChanged(Frequency f) override { shownFrequencies.push_back(f); }
  bool ChannelListOpen() const override { return listOpen; }
  void ShowChannelList() override { listOpen = true; }
  void SendToChannelList(int command) override { listCommands.push_back(command); }
  bool HasControl(int id) const override { return controls.count(id) != 0; }
  bool ControlVisible(int id) const override {
    auto it = controls.find(id);
    return it != controls.end() && it->second;
  }
  void PressControl(int id) override { presses.push_back(id); }
  void PostCommand(int id) override { posted.push_back(id); }
  void FocusPanel() override { ++focusCalls; }
  bool StereoButtonLit() const override { return stereoLit; }
  void SetStereoButtonLit(bool lit) override { stereoLit = lit; }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void StartStatusTimer() override { ++timerStarts; }
  void EndPanel(int code) override { endCodes.push_back(code); }
  ClockTime LocalTime() const override { return now; }
  void ShowClock(int value) override { clockValues.push_back(value); }
  char ClockSeparator() const override { return separator; }
  void SetClockSeparator(char c) override { separator = c; }
  void ShowStatusGlyph(char glyph) override { glyphs.push_back(glyph); }

  std::string hint = "unset";
  std::string channelLine = "unset";
  bool listOpen = false;
  std::map<int, bool> controls;  // id -> visible
  bool stereoLit = false;
  ClockTime now;
  char separator = ' ';
  std::vector<int> listRows, listCommands, presses, posted, endCodes, clockValues, storedRows;
  std::vector<SurveyProgress> progress;
  std::vector<bool> recordLit;
  std::vector<bool> mutes;
  std::vector<Frequency> shownFrequencies;
  std::string glyphs;
  std::vector<std::string> messages;
  int focusCalls = 0;
  int timerStarts = 0;
};

// Runs a callback on every message-processing pass, as the window's handlers
// would run inside the scan.
class FakePump : public ScanPump {
 public:
  void ProcessMessages() override {
    ++passes;
    // The callback gets the pass number, counted from 1, and may call back into the panel while
    // its scan is still running.
    if (onPass) onPass(passes);
  }
  // Null by default, so a sweep gets no painting work unless the test provides some. The pump does
  // not own it.
  PauseWork* SweepStarts() override { return work; }
  int passes = 0;
  std::function<void(int pass)> onPass;
  PauseWork* work = nullptr;
};

// The recording as the session drives it: a test ends it by itself with
// `ended` (and `recording` false), as a failed write does.
class FakeRecorder : public PanelRecorder {
 public:
  std::string Start(const std::string&, const Station& station) override {
    recording = true;
    stations.push_back(station.frequency);
    return "";
  }
  void Retune(const Station& station) override { stations.push_back(station.frequency); }
  void StationNamed(const Station& named) override { names.push_back(named); }
  std::string Tick() override { return std::exchange(ended, ""); }
  std::string Stop() override {
    if (onStop) onStop();
    recording = false;
    ++stops;
    return "";
  }
  bool Recording() const override { return recording; }
  std::string HintText() const override { return "REC"; }

  bool recording = false;
  std::string ended;
  int stops = 0;
  std::vector<Frequency> stations;  // the start's, then each cue's
  std::vector<Station> names;       // what the stations said they are
  std::function<void()> onStop;
};

// The mixer's volume and the beep, as the sleep timer and the alarm use them.
class FakeSound : public SessionSound {
 public:
  int Volume() override { return volume; }
  int MaxVolume() override { return 65535; }
  void SetVolume(int value) override { volume = value; }
  void Beep(unsigned, unsigned) override { ++beeps; }

  int volume = 48000;
  int beeps = 0;
};
