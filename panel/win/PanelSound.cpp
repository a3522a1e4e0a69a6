#include "panel/win/PanelSound.h"

#include "radio/CommandIds.h"

namespace {

// The system's beep holds its thread for its length: never the panel's.
DWORD WINAPI BeepWork(void* packed) {
  auto value = reinterpret_cast<uintptr_t>(packed);
  ::Beep(static_cast<DWORD>(value >> 16), static_cast<DWORD>(value & 0xFFFF));
  return 0;
}

}  // namespace

void PanelMixerSlider::SetRange(int minimum, int maximum) {
  slider_.range.minimum = minimum;
  slider_.range.maximum = maximum;
  slider_.Invalidate(false);
}

PanelSound::PanelSound(PanelControls& controls)
    : controls_(controls),
      volume_(controls.volume),
      treble_(controls.treble),
      bass_(controls.bass),
      reverb_(controls.reverb) {}

MixerSlider* PanelSound::Slider(int id) {
  switch (id) {
    case kVolumeSliderId:
      return controls_.volume.GetSafeHwnd() ? &volume_ : nullptr;
    case kTrebleSliderId:
      return controls_.treble.GetSafeHwnd() ? &treble_ : nullptr;
    case kBassSliderId:
      return controls_.bass.GetSafeHwnd() ? &bass_ : nullptr;
    case kReverbSliderId:
      return controls_.reverb.GetSafeHwnd() ? &reverb_ : nullptr;
    default:
      return nullptr;
  }
}

void PanelSound::ShowHint(const std::string& text, unsigned milliseconds) {
  controls_.channelLine.showHint(text, static_cast<int>(milliseconds));
}

// The slider holds what was last written to the mixer or the stream or
// reported by the mixer, as the mixer module keeps them in step.
int PanelSound::Volume() {
  return controls_.volume.GetSafeHwnd() && ProgramMixer().Serves(kVolumeSliderId) ? controls_.volume.pos : 0;
}

int PanelSound::MaxVolume() {
  return controls_.volume.GetSafeHwnd() ? controls_.volume.range.maximum : 0;
}

void PanelSound::SetVolume(int value) {
  if (!ProgramMixer().SetSliderValue(kVolumeSliderId, value)) return;
  if (controls_.volume.GetSafeHwnd()) controls_.volume.setPos(value);
}

void PanelSound::ShowLevels() {
  if (!controls_.levelMeter.GetSafeHwnd()) return;
  MeterLevels levels = ProgramStreamSound().Meter().Levels();
  controls_.levelMeter.setLevels(MeterFraction(levels.leftDb), MeterFraction(levels.rightDb), MeterText(levels));
}

void PanelSound::Beep(unsigned frequencyHz, unsigned durationMs) {
  auto packed = static_cast<uintptr_t>((frequencyHz & 0xFFFF) << 16 | (durationMs & 0xFFFF));
  QueueUserWorkItem(BeepWork, reinterpret_cast<void*>(packed), WT_EXECUTEDEFAULT);
}
