#pragma once
// Fakes for the audio core: a mixer shaped like a real sound card's (which
// Wine's is not), a reverb property set, the panel's sliders and a host that
// records message boxes.

#include <algorithm>
#include <array>
#include <functional>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "audio/MixerDevice.h"
#include "audio/MixerPanel.h"
#include "audio/Reverb.h"
#include "common/Host.h"

constexpr unsigned kNoError = 0;
constexpr unsigned kBadDeviceId = 2;        // MMSYSERR_BADDEVICEID
constexpr unsigned kInvalidControl = 1025;  // MIXERR_INVALCONTROL
constexpr unsigned kInvalidLine = 1024;     // MIXERR_INVALLINE
constexpr MixerHandle kFakeHandle = 0xC000;

struct FakeControl {
  uint32_t id;
  uint32_t type;
  int32_t minimum;
  int32_t maximum;
  std::string name;
  uint32_t flags = 1;  // MIXERCONTROL_CONTROLF_UNIFORM
  std::array<int32_t, kMixerMaxChannels> values{};
};

struct FakeLine {
  uint32_t id;
  uint32_t type;
  std::string name;
  std::vector<FakeControl> controls;
};

struct FakeDestination {
  FakeLine line;
  std::vector<FakeLine> sources;
};

class FakeMixer : public MixerDevice {
 public:
  // A sound card: speakers with volume, bass, treble and a stereo switch;
  // line in, CD, wave and a microphone whose volume is disabled; and a
  // recording destination with a line input of its own that must be passed over.
  static std::vector<FakeDestination> SoundCard() {
    return {
        {{0xFFFF0000,
          kLineSpeakers,
          "Speakers",
          {{1, kControlVolume, 0, 65535, "Master"},
           {2, kControlBass, 0, 65535, "Bass"},
           {3, kControlTreble, 0, 65535, "Treble"},
           {4, kControlOnOff, 0, 1, "Stereo Enhance"}}},
         {{0x10000, kLineLineIn, "Line In", {{10, kControlVolume, 0, 65535, "Line In Volume"}}},
          {0x10001, kLineCompactDisc, "CD Audio", {{11, kControlVolume, 0, 32767, "CD Volume"}}},
          {0x10002, kLineWaveOut, "Wave", {{12, kControlVolume, 0, 65535, "Wave Volume"}}},
          {0x10003,
           kLineMicrophone,
           "Microphone",
           {{13, kControlVolume, 0, 65535, "Mic Volume", kControlDisabled | 1}}},
          {0x10004, 0x1009, "Aux", {}}}},
        {{0xFFFF0001, 0x7, "Recording Control", {}},
         {{0x20000, kLineLineIn, "Line In", {{20, kControlVolume, 0, 65535, "Rec Line In"}}}}},
    };
  }

  std::vector<FakeDestination> destinations = SoundCard();
  unsigned devices = 1;
  unsigned openResult = kNoError;
  unsigned capsResult = kNoError;
  std::set<unsigned> failingDestinations;
  std::set<uint32_t> failingReads, failingWrites;  // control ids
  std::vector<MixerHandle> closed;
  uintptr_t notifyTarget = 0;
  unsigned lastChannels = 0;
  std::vector<uint32_t> pendingNotifications;  // posted, not yet delivered

  FakeControl* Control(uint32_t id) {
    for (FakeDestination& d : destinations) {
      for (FakeControl& c : d.line.controls)
        if (c.id == id) return &c;
      for (FakeLine& s : d.sources)
        for (FakeControl& c : s.controls)
          if (c.id == id) return &c;
    }
    return nullptr;
  }
  // Another program moves a control.
  void ChangeFromOutside(uint32_t id, std::array<int32_t, kMixerMaxChannels> values) {
    Control(id)->values = values;
    pendingNotifications.push_back(id);
  }

  unsigned DeviceCount() override { return devices; }
  unsigned Open(unsigned, uintptr_t target, MixerHandle& handle) override {
    handle = openResult == kNoError ? kFakeHandle : 0;
    notifyTarget = target;
    return openResult;
  }
  void Close(MixerHandle handle) override { closed.push_back(handle); }
  unsigned GetDestinationCount(unsigned, unsigned& count) override {
    count = static_cast<unsigned>(destinations.size());
    return capsResult;
  }
  unsigned GetDestination(MixerHandle, unsigned d, MixerLineInfo& line) override {
    if (failingDestinations.count(d) || d >= destinations.size()) return kInvalidLine;
    const FakeDestination& dest = destinations[d];
    line = {dest.line.id, dest.line.type, static_cast<uint32_t>(dest.sources.size()), dest.line.name};
    return kNoError;
  }
  unsigned GetSource(MixerHandle, unsigned d, unsigned s, MixerLineInfo& line) override {
    if (d >= destinations.size() || s >= destinations[d].sources.size()) return kInvalidLine;
    const FakeLine& src = destinations[d].sources[s];
    line = {src.id, src.type, 0, src.name};
    return kNoError;
  }
  unsigned GetControlByType(MixerHandle, uint32_t lineId, uint32_t type, MixerControlInfo& control) override {
    for (FakeDestination& d : destinations) {
      std::vector<FakeLine*> lines = {&d.line};
      for (FakeLine& s : d.sources) lines.push_back(&s);
      for (FakeLine* l : lines) {
        if (l->id != lineId) continue;
        for (const FakeControl& c : l->controls)
          if (c.type == type) {
            control = {c.id, c.type, c.flags, c.name, c.minimum, c.maximum};
            return kNoError;
          }
        return kInvalidControl;
      }
    }
    return kInvalidLine;
  }
  unsigned GetDetails(MixerHandle, uint32_t id, unsigned channels, int32_t* values) override {
    lastChannels = channels;
    FakeControl* c = Control(id);
    if (!c || failingReads.count(id)) return kInvalidControl;
    if (channels < 1 || channels > kMixerMaxChannels) return 11;  // MMSYSERR_INVALPARAM
    std::memcpy(values, c->values.data(), channels * sizeof(int32_t));
    return kNoError;
  }
  unsigned SetDetails(MixerHandle, uint32_t id, unsigned channels, const int32_t* values) override {
    lastChannels = channels;
    FakeControl* c = Control(id);
    if (!c || failingWrites.count(id)) return 11;
    if (channels < 1 || channels > kMixerMaxChannels) return 11;
    std::memcpy(c->values.data(), values, channels * sizeof(int32_t));
    pendingNotifications.push_back(id);
    return kNoError;
  }
};

class FakeSlider : public MixerSlider {
 public:
  int minimum = 0, maximum = 100, third = 0, position = 0;
  bool centred = false, enabled = true;
  int rangeSets = 0;

  // Keeps what it is given, as a slider may: the range is the mixer's to keep.
  void SetPos(int p) override { position = p; }
  int Position() const override { return position; }
  int Minimum() const override { return minimum; }
  int Maximum() const override { return maximum; }
  bool Centred() const override { return centred; }
  void SetRange(int lo, int hi) override {
    minimum = lo;
    maximum = hi;
    ++rangeSets;
  }
  void SetRangeThird(int v) override { third = v; }
  void Disable() override { enabled = false; }
  void Enable() override { enabled = true; }
};

class FakePanel : public MixerPanel {
 public:
  std::map<int, FakeSlider> sliders{
      {kVolumeSliderId, {}}, {kTrebleSliderId, {}}, {kBassSliderId, {}}, {kReverbSliderId, {}}};
  std::vector<std::pair<std::string, unsigned>> hints;
  std::vector<std::pair<MixerHandle, uint32_t>> sent;
  int quits = 0;
  std::function<void(MixerHandle, uint32_t)> onControlChange;

  MixerSlider* Slider(int id) override {
    auto it = sliders.find(id);
    return it == sliders.end() ? nullptr : &it->second;
  }
  void ShowHint(const std::string& text, unsigned ms) override { hints.emplace_back(text, ms); }
  uintptr_t NotifyTarget() override { return 0x1234; }
  void SendControlChange(MixerHandle h, uint32_t id) override {
    sent.emplace_back(h, id);
    if (onControlChange) onControlChange(h, id);
  }
  void PostQuit() override { ++quits; }
};

class FakeReverb : public ReverbPropertySet {
 public:
  struct Log {
    uint32_t support = kSupportGet | kSupportSet;
    long supportResult = 0;
    uint32_t driverEnvironment = 0;  // what the driver reports
    bool getFails = false;
    std::vector<uint32_t> environments;  // set, in order
    std::vector<float> volumes;
    bool released = false;
  };
  explicit FakeReverb(Log& log) : log_(log) {}
  ~FakeReverb() override { log_.released = true; }
  long QuerySupport(uint32_t property, uint32_t& support) override {
    support = property == kEaxAll ? log_.support : 0;
    return log_.supportResult;
  }
  long Get(uint32_t property, void* data, uint32_t size, uint32_t& returned) override {
    if (log_.getFails || property != kEaxEnvironment || size != 4) return -1;
    std::memcpy(data, &log_.driverEnvironment, 4);
    returned = 4;
    return 0;
  }
  long Set(uint32_t property, const void* data, uint32_t size) override {
    if (size != 4) return -1;
    if (property == kEaxEnvironment) {
      uint32_t v;
      std::memcpy(&v, data, 4);
      log_.environments.push_back(v);
      log_.driverEnvironment = v;
    } else if (property == kEaxVolume) {
      float v;
      std::memcpy(&v, data, 4);
      log_.volumes.push_back(v);
    }
    return 0;
  }

 private:
  Log& log_;
};

struct Box {
  std::string text, caption;
  unsigned style;
};

class RecordingHost : public Host {
 public:
  RecordingHost() : previous_(SetHost(this)) {}
  ~RecordingHost() override { SetHost(previous_); }
  std::vector<Box> boxes;
  int ShowMessage(const std::string& text, const std::string& caption, unsigned style) override {
    boxes.push_back({text, caption, style});
    return kBoxAnswerOk;
  }
  void Beep(unsigned, unsigned) override {}
  void Pause(unsigned) override {}

 private:
  Host* previous_;
};
