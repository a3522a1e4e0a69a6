#include "audio/Mixer.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "audio/Reverb.h"
#include "audio/StreamSound.h"
#include "common/Host.h"
#include "common/Settings.h"
#include "common/Text.h"

namespace {
constexpr const char* kApplicationTitle = "Etheron";
constexpr const char* kDefaultLineWarning =
    "Line: #%d: mixerGetLineControls(ctrlid=%.08lXh dwLineID=%Xh dwControlType=%Xh) failed on hmx=%.04Xh, "
    "mmr=%u!";
constexpr const char* kDetailsWarning =
    "Line: #%d: mixerGetControlDetails(ctrlid=%.08lXh) failed on hmx=%.04Xh, mmr=%u!";
constexpr const char* kStereoWord = "STEREO";
constexpr const char* kStereoWord1251 = "\xD1\xD2\xC5\xD0\xC5\xCE";  // СТЕРЕО

struct SliderHint {
  int sliderId;
  const char* format;
};
constexpr SliderHint kHints[] = {
    {kVolumeSliderId, "Volume: %d%%"},
    {kTrebleSliderId, "Treble: %+d%%"},
    {kBassSliderId, "Bass: %+d%%"},
    {kReverbSliderId, "Reverb: %+d%%"},
};
constexpr unsigned kHintMs = 700;

// The stream's sliders run 0 .. 100 and keep their places in section
// "Stream": the volume by default a little below the sound as it came.
constexpr const char* kStreamSection = "Stream";
constexpr int kStreamSliderMax = 100;
constexpr int kStreamPage = 10;
struct StreamSlider {
  int sliderId;
  const char* key;
  int defaultPosition;
};
constexpr StreamSlider kStreamSliders[] = {
    {kVolumeSliderId, "Volume", 80},
    {kTrebleSliderId, "Treble", 50},
    {kBassSliderId, "Bass", 50},
};

const StreamSlider* StreamSliderOf(int id) {
  for (const StreamSlider& s : kStreamSliders)
    if (s.sliderId == id) return &s;
  return nullptr;
}

void SetStage(StreamSound& stream, int id, int position) {
  if (id == kVolumeSliderId) stream.Volume().SetGain(VolumeGain(position, 0, kStreamSliderMax));
  if (id == kTrebleSliderId) stream.Tone().SetTrebleDb(ToneDb(position, 0, kStreamSliderMax));
  if (id == kBassSliderId) stream.Tone().SetBassDb(ToneDb(position, 0, kStreamSliderMax));
}

bool IsStereoSwitch(const std::string& name) {
  std::string upper = UpperCase1251(name);
  return upper.find(kStereoWord) != std::string::npos || upper.find(kStereoWord1251) != std::string::npos;
}

// "MixerChannels" is clamped to what the value buffer holds.
unsigned MixerChannels() {
  int channels = static_cast<int>(SettingsFile().GetInt(kMainSection, "MixerChannels", 1));
  return static_cast<unsigned>(std::clamp(channels, 1, static_cast<int>(kMixerMaxChannels)));
}

unsigned HandleText(MixerHandle handle) {
  return static_cast<unsigned>(handle);
}

// The source wanted for the Volume slider: a component type, or (type 0) a name.
struct WantedSource {
  uint32_t type;
  std::string name;
};

WantedSource ReadMixerLine() {
  std::string text = TrimSpaces(SettingsFile().GetString(kMainSection, "MixerLine", "", 100));
  if (text.empty()) return {kLineLineIn, {}};
  char* end = nullptr;
  unsigned long long number = std::strtoull(text.c_str(), &end, 0);
  if (end != text.c_str())
    return {static_cast<uint32_t>(std::min<unsigned long long>(number, 0xFFFFFFFF)), {}};
  return {0, text};
}

unsigned char Upper1251(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || c >= 0xE0) return c - 0x20;
  struct Pair {
    unsigned char lower, upper;
  };
  static constexpr Pair kOthers[] = {{0x83, 0x81}, {0x90, 0x80}, {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9D, 0x8D},
                                     {0x9E, 0x8E}, {0x9F, 0x8F}, {0xA2, 0xA1}, {0xB3, 0xB2}, {0xB4, 0xA5},
                                     {0xB8, 0xA8}, {0xBA, 0xAA}, {0xBC, 0xA3}, {0xBE, 0xBD}, {0xBF, 0xAF}};
  for (const Pair& p : kOthers)
    if (p.lower == c) return p.upper;
  return c;
}
}  // namespace

std::string UpperCase1251(const std::string& text) {
  std::string upper = text;
  for (char& c : upper) c = static_cast<char>(Upper1251(static_cast<unsigned char>(c)));
  return upper;
}

void MixerWarning(const char* format, ...) {
  char text[1001];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  CurrentHost().ShowMessage(text, kApplicationTitle, kBoxOk | kBoxIconWarning);
}

bool MixerCheck(unsigned result, const char* sourcePath, int line) {
  if (result == 0) return true;
  char text[1001];
  std::snprintf(text, sizeof text, "Error %i in %s Line: #%d", static_cast<int>(result), sourcePath, line);
  CurrentHost().ShowMessage(text, kApplicationTitle, kBoxOk | kBoxIconStop);
  return false;
}

uint32_t Mixer::ControlOf(int sliderId) const {
  int slot = sliderId - kVolumeSliderId;
  return slot >= 0 && slot < static_cast<int>(controls_.size()) ? controls_[slot] : 0;
}

bool Mixer::Serves(int sliderId) const {
  int slot = sliderId - kVolumeSliderId;
  return ControlOf(sliderId) != 0 || (slot >= 0 && slot < static_cast<int>(streamed_.size()) && streamed_[slot]);
}

bool Mixer::SetSliderValue(int sliderId, int value) {
  if (uint32_t control = ControlOf(sliderId)) {
    SetMixerValue(handle_, control, value);
    return true;
  }
  if (!Serves(sliderId) || !stream_) return false;
  const StreamSlider* stored = StreamSliderOf(sliderId);
  int position = std::clamp(value, 0, kStreamSliderMax);
  SetStage(*stream_, sliderId, position);
  if (stored) SettingsFile().WriteInt(kStreamSection, stored->key, position);
  return true;
}

void Mixer::ServeByStream(StreamSound* stream) {
  if (stream == stream_) return;
  stream_ = stream;
  if (panel_ && handle_) ServeTheLacking();
}

void Mixer::ShowReverbLevel() {
  if (MixerSlider* slider = Slider(kReverbSliderId)) {
    slider->SetRange(0, 100);
    slider->SetRangeThird(10);
    slider->SetPos(reverb_.Level());
  }
}

void Mixer::ServeTheLacking() {
  for (int id : {kVolumeSliderId, kTrebleSliderId, kBassSliderId}) {
    const size_t slot = static_cast<size_t>(id - kVolumeSliderId);
    if (ControlOf(id) != 0) continue;
    MixerSlider* slider = Slider(id);
    if (flagged_[slot]) {
      DisableSlider(id);
    } else if (stream_ && slider) {
      lacking_[slot] = false;
      slider->Enable();
      ServeFromStream(id);
    } else {
      streamed_[slot] = false;
      Lacks(id);
    }
  }
  // The software reverb is the stream's: it sounds only while the stream plays.
  if (!softwareReverb_) return;
  if (!stream_) {
    DisableSlider(kReverbSliderId);
    return;
  }
  if (MixerSlider* slider = Slider(kReverbSliderId)) slider->Enable();
  ShowReverbLevel();
}

void Mixer::ServeFromStream(int id) {
  MixerSlider* slider = Slider(id);
  const StreamSlider* stored = StreamSliderOf(id);
  if (!slider || !stored || !stream_) return;
  streamed_[id - kVolumeSliderId] = true;
  int position = std::clamp(static_cast<int>(SettingsFile().GetInt(kStreamSection, stored->key,
                                                                   stored->defaultPosition)),
                            0, kStreamSliderMax);
  slider->SetRange(0, kStreamSliderMax);
  slider->SetRangeThird(kStreamPage);
  slider->SetPos(position);
  SetStage(*stream_, id, position);
}

bool Mixer::HasStereoSwitch(uint32_t lineId) {
  MixerControlInfo control;
  return device_.GetControlByType(handle_, lineId, kControlOnOff, control) == 0 && IsStereoSwitch(control.name);
}

void Mixer::DisableSlider(int id) const {
  if (MixerSlider* slider = Slider(id)) slider->Disable();
}

void Mixer::Lacks(int id) {
  DisableSlider(id);
  if (Slider(id)) lacking_[id - kVolumeSliderId] = true;
}

std::string Mixer::TakeDisabledNotice() {
  if (noticeTaken_ || notice_.empty()) return {};
  noticeTaken_ = true;
  return notice_;
}

std::string DisabledSlidersNotice(bool volume, bool treble, bool bass, bool reverb) {
  std::string missing;
  for (auto [off, name] : {std::pair{volume, "volume"}, {treble, "treble"}, {bass, "bass"}}) {
    if (!off) continue;
    if (!missing.empty()) missing += ", ";
    missing += name;
  }
  // Short enough for a skin's hint line: the words a user looks up.
  if (!missing.empty() && reverb) return "Not in this mixer: " + missing + "; no EAX for reverb";
  if (!missing.empty()) return "Not in this sound card's mixer: " + missing;
  if (reverb) return "No EAX on this sound card: reverb is off";
  return {};
}

MixerSetupResult Mixer::MixerSetup(MixerPanel& panel) {
  panel_ = &panel;
  if (device_.DeviceCount() == 0) return MixerSetupResult::Stopped;
  controls_.fill(0);
  lacking_.fill(false);
  streamed_.fill(false);
  flagged_.fill(false);
  softwareReverb_ = false;
  // The previous panel's handle notifies a window that is gone.
  if (handle_) device_.Close(handle_);
  handle_ = 0;
  MixerHandle opened = 0;
  unsigned destinations = 0;
  unsigned result = device_.Open(0, panel.NotifyTarget(), opened);
  bool ok = MixerCheck(result, __FILE__, 178);
  if (ok) {
    handle_ = opened;
    ok = MixerCheck(device_.GetDestinationCount(0, destinations), __FILE__, 181);
  }
  if (!ok) {
    // Nothing stays half-made: no handle kept, no slider touched.
    if (handle_) device_.Close(handle_);
    handle_ = 0;
    panel_ = nullptr;
    panel.PostQuit();
    return MixerSetupResult::Abandoned;
  }

  for (unsigned d = 0; d < destinations; ++d) {
    MixerLineInfo destination;
    if (device_.GetDestination(handle_, d, destination) != 0) return MixerSetupResult::Stopped;
    if (destination.componentType != kLineSpeakers) continue;
    BindMixerControl(kTrebleSliderId, destination.lineId, kControlTreble);
    BindMixerControl(kBassSliderId, destination.lineId, kControlBass);
    // The card's own reverb first, then the mixer's switch, then the stream's.
    if (reverb_.HasEax()) {
      ShowReverbLevel();
      reverb_.ApplyReverb(reverb_.Level());
    } else if (reverb_.Available() && !HasStereoSwitch(destination.lineId)) {
      softwareReverb_ = true;
    } else {
      BindMixerControl(kReverbSliderId, destination.lineId, kControlOnOff);
    }
    WantedSource wanted = ReadMixerLine();
    std::string wantedName = UpperCase1251(wanted.name);
    for (unsigned s = 0; s < destination.connections; ++s) {
      MixerLineInfo source;
      if (device_.GetSource(handle_, d, s, source) != 0) return MixerSetupResult::Stopped;
      bool match =
          wanted.type != 0 ? wanted.type == source.componentType : UpperCase1251(source.name) == wantedName;
      if (match) BindMixerControl(kVolumeSliderId, source.lineId, kControlVolume);
    }
  }
  ServeTheLacking();
  if (notice_.empty())
    notice_ = DisabledSlidersNotice(lacking_[0], lacking_[1], lacking_[2], lacking_[3] && !reverb_.Available());
  return MixerSetupResult::Done;
}

bool Mixer::BindMixerControl(int sliderId, uint32_t lineId, uint32_t controlType) {
  MixerControlInfo control;
  unsigned result = device_.GetControlByType(handle_, lineId, controlType, control);
  if (result != 0) {
    if (sliderId == kVolumeSliderId) {
      MixerWarning(kDefaultLineWarning, 138, static_cast<unsigned long>(control.controlId), lineId,
                   controlType, HandleText(handle_), result);
    } else if (sliderId == kReverbSliderId) {
      // Treble and bass are settled once every line was tried.
      Lacks(sliderId);
    }
    return false;
  }
  if (control.controlId == 0)
    MixerWarning(kDefaultLineWarning, 138, 0ul, lineId, controlType, HandleText(handle_), 0u);
  if (control.flags & kControlDisabled) {
    MixerWarning("Line: #%d: Control disabled (ctrlid=%.08lXh dwLineID=%Xh dwControlType=%Xh)", 143,
                 static_cast<unsigned long>(control.controlId), lineId, controlType);
    flagged_[sliderId - kVolumeSliderId] = true;
    return false;
  }
  int minimum = control.minimum;
  if (sliderId == kReverbSliderId) {
    if (!IsStereoSwitch(control.name)) {
      Lacks(sliderId);
      return false;
    }
    --minimum;
  }
  controls_[sliderId - kVolumeSliderId] = control.controlId;
  if (MixerSlider* slider = Slider(sliderId)) slider->SetRange(minimum, control.maximum);
  if (panel_) panel_->SendControlChange(handle_, control.controlId);
  return true;
}

int Mixer::GetMixerValue(MixerHandle handle, uint32_t controlId) {
  int value = 0;
  return ReadMixerValue(handle, controlId, value) ? value : 0;
}

bool Mixer::ReadMixerValue(MixerHandle handle, uint32_t controlId, int& value) {
  if (!handle) return false;
  int32_t values[kMixerMaxChannels] = {};
  unsigned result = device_.GetDetails(handle, controlId, MixerChannels(), values);
  if (result == 0 && controlId != 0) {
    value = values[0];
    return true;
  }
  MixerWarning(kDetailsWarning, 85, static_cast<unsigned long>(controlId), HandleText(handle), result);
  return false;
}

void Mixer::SetMixerValue(MixerHandle handle, uint32_t controlId, int value) {
  if (!handle) return;
  int32_t values[kMixerMaxChannels] = {};
  unsigned channels = MixerChannels();
  unsigned result = device_.GetDetails(handle, controlId, channels, values);
  if (result != 0) {
    MixerWarning(kDetailsWarning, 108, static_cast<unsigned long>(controlId), HandleText(handle), result);
    return;
  }
  std::fill(values, values + channels, value);
  result = device_.SetDetails(handle, controlId, channels, values);
  if (result != 0)
    MixerWarning("Line: #%d: mixerSetControlDetails(id=%.08lXh v=%lxh) failed on hmx=%.04Xh, mmr=%u!", 116,
                 static_cast<unsigned long>(controlId),
                 static_cast<unsigned long>(static_cast<uint32_t>(value)), HandleText(handle), result);
}

void Mixer::OnControlChange(MixerHandle handle, uint32_t controlId) {
  for (size_t slot = 0; slot < controls_.size(); ++slot) {
    // 0 marks an unbound slot; a real control may carry that id too.
    if (controls_[slot] == 0 || controls_[slot] != controlId) continue;
    // A value that could not be read is no position: the slider stays.
    int value = 0;
    if (!ReadMixerValue(handle, controlId, value)) continue;
    if (MixerSlider* slider = Slider(kVolumeSliderId + static_cast<int>(slot))) slider->SetPos(value);
  }
}

bool Mixer::OnSliderMoved(int sliderId) {
  const SliderHint* hint = nullptr;
  for (const SliderHint& h : kHints)
    if (h.sliderId == sliderId) hint = &h;
  if (!hint) return false;
  MixerSlider* slider = Slider(sliderId);
  if (!slider) return true;
  int position = slider->Position();
  if (sliderId == kReverbSliderId) {
    // The reverb's level; the stereo switch bound in its place is only shown.
    if (ControlOf(sliderId) == 0) reverb_.ApplyReverb(position);
  } else {
    // An unbound slider writes nothing: slot 0 is no control of ours.
    SetSliderValue(sliderId, position);
  }
  int maximum = slider->Maximum();
  // A slider without extent has no proportion to show.
  long long percent = maximum != 0 ? (position * 100LL + maximum / 2) / maximum : 0;
  if (slider->Centred()) percent -= 50;
  char text[64];
  std::snprintf(text, sizeof text, hint->format, static_cast<int>(percent));
  if (panel_) panel_->ShowHint(text, kHintMs);
  return true;
}

void Mixer::StepVolume(bool up) {
  MixerSlider* slider = Slider(kVolumeSliderId);
  if (!slider) return;
  int minimum = slider->Minimum();
  int maximum = slider->Maximum();
  int step = maximum / 30;
  long long moved = static_cast<long long>(slider->Position()) + (up ? step : -step);
  // Stepping at either end leaves the thumb there, whether or not the slider
  // itself keeps to its range.
  slider->SetPos(
      static_cast<int>(std::clamp<long long>(moved, std::min(minimum, maximum), std::max(minimum, maximum))));
  // The thumb's move does not report itself, so the sound follows from here.
  OnSliderMoved(kVolumeSliderId);
}
