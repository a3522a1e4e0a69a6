#pragma once
// What the mixer and the reverb need of the front panel: its four audio
// sliders, its hint line, and the window the mixer notifies. The panel
// implements it with the skin library's sliders; tests with plain fakes.

#include <cstdint>
#include <string>

#include "audio/MixerDevice.h"
#include "radio/CommandIds.h"  // the sliders' ids: kVolumeSliderId .. kReverbSliderId

class MixerSlider {
 public:
  virtual ~MixerSlider() = default;
  // Moves the thumb only: it must not report a move back, or a change
  // notification would write the control it has just read.
  virtual void SetPos(int position) = 0;
  virtual int Position() const = 0;
  virtual int Minimum() const = 0;
  virtual int Maximum() const = 0;
  virtual bool Centred() const = 0;
  virtual void SetRange(int minimum, int maximum) = 0;
  // The third field of the skin slider's range record; its meaning is the skin library's.
  virtual void SetRangeThird(int value) = 0;
  virtual void Disable() = 0;
  virtual void Enable() = 0;
};

class MixerPanel {
 public:
  virtual ~MixerPanel() = default;
  // kVolumeSliderId .. kReverbSliderId; nullptr when the skin has no such slider.
  virtual MixerSlider* Slider(int id) = 0;
  // The hint on the channel line.
  virtual void ShowHint(const std::string& text, unsigned milliseconds) = 0;
  virtual uintptr_t NotifyTarget() = 0;
  // Delivers kMixerControlChange to the panel at once, as SendMessage does.
  virtual void SendControlChange(MixerHandle handle, uint32_t controlId) = 0;
  // Asks the program to end (the posted quit request).
  virtual void PostQuit() = 0;
};
