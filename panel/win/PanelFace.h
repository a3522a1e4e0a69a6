#pragma once
// The panel's controls as its core and the session see them: the window
// side of PanelView, and the radio's events drawn (the frequency display,
// its slider and spoken name, the hint and channel lines, the REC button).

#include <windows.h>

#include "panel/FrontPanelCore.h"

class FrontPanel;

class PanelFace : public PanelView, public RadioEvents {
 public:
  explicit PanelFace(FrontPanel& panel) : panel_(panel) {}
  // While the card is set up in view, the display keeps the frequency the
  // start will tune instead of following the set-up's own tunes.
  void HoldFrequency(bool held) { frequencyHeld_ = held; }

  // PanelView.
  bool ChannelListOpen() const override;
  void ShowChannelList() override;
  void SendToChannelList(int command) override;
  bool HasControl(int id) const override;
  bool ControlVisible(int id) const override;
  void PressControl(int id) override;
  void PostCommand(int id) override;
  void FocusPanel() override;
  bool StereoButtonLit() const override;
  void SetStereoButtonLit(bool lit) override;
  void ShowMessage(const std::string& text) override;
  void StartStatusTimer() override;
  void EndPanel(int code) override;
  ClockTime LocalTime() const override;
  void ShowClock(int value) override;
  char ClockSeparator() const override;
  void SetClockSeparator(char separator) override;
  void ShowStatusGlyph(char glyph) override;

  // RadioEvents.
  void FrequencyChanged(Frequency f) override;
  void ChannelChanged(int n, const ChannelEntry& entry, bool syncList) override;
  void HintChanged(const std::string& text) override;
  void ShortHint(const std::string& text, unsigned durationMs) override;
  void RecordingChanged(bool recording) override;
  void MuteChanged(bool muted) override;
  void AlarmSounds() override;
  void StationNamed(const std::string& name, const std::string& radioText, bool onStoredChannel) override;

 private:
  HWND Window() const;
  // The frequency display's spoken name, the hint line's text.
  void Speak();
  void ShowHintLine();
  void ShowChannelLine();

  FrontPanel& panel_;
  // The channel the spoken name was read for: a tune within it (a grid
  // step, a scan) reads the store no more.
  int namedChannel_ = -1;
  Frequency namedFrequency_ = 0;
  ChannelEntry namedEntry_;
  Frequency shownFrequency_ = 0;
  bool frequencyHeld_ = false;
  std::string hint_;
  bool muted_ = false;
  // The channel line's channel, and the RDS name shown in its place.
  int lineChannel_ = 0;
  ChannelEntry lineEntry_;
  std::string stationName_;
};
