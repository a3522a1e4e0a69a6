#pragma once
// The panel's sliders as the mixer sees them, the program's sound as the
// session's sleep timer and alarm use it (the volume through the Volume
// slider's control or the stream's stage, and the beep), and the level meter.

#include "audio/win/AudioWin.h"
#include "panel/win/PanelControls.h"
#include "session/RadioSession.h"

// A slider of the panel as the mixer sees it; its moves tell nobody.
class PanelMixerSlider : public MixerSlider {
 public:
  explicit PanelMixerSlider(CSlider& slider) : slider_(slider) {}
  void SetPos(int position) override { slider_.setPos(position); }
  int Position() const override { return slider_.pos; }
  int Minimum() const override { return slider_.range.minimum; }
  int Maximum() const override { return slider_.range.maximum; }
  bool Centred() const override { return slider_.centred; }
  void SetRange(int minimum, int maximum) override;
  void SetRangeThird(int value) override { slider_.range.page = value; }
  void Disable() override { slider_.EnableWindow(false); }
  void Enable() override { slider_.EnableWindow(true); }

 private:
  CSlider& slider_;
};

class PanelSound : public WindowMixerPanel, public SessionSound {
 public:
  explicit PanelSound(PanelControls& controls);
  // WindowMixerPanel: the audio sliders and the channel line.
  MixerSlider* Slider(int id) override;
  void ShowHint(const std::string& text, unsigned milliseconds) override;
  // SessionSound.
  int Volume() override;
  int MaxVolume() override;
  void SetVolume(int value) override;
  void Beep(unsigned frequencyHz, unsigned durationMs) override;
  // The meter shows the stream's levels; at each status tick.
  void ShowLevels();

 private:
  PanelControls& controls_;
  PanelMixerSlider volume_, treble_, bass_, reverb_;
};
