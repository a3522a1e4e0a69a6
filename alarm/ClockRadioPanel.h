#pragma once
// What the sleep timer and the wake-up alarm ask of the program: the mixer's
// volume, the card, the panel. The panel implements it over the mixer and
// the card; tests with a recorder.

#include <string>

class ClockRadioPanel {
 public:
  virtual ~ClockRadioPanel() = default;
  // The Volume slider's mixer value, 0 .. MaxVolume.
  virtual int Volume() = 0;
  virtual int MaxVolume() = 0;
  virtual void SetVolume(int value) = 0;
  virtual void SetMute(bool on) = 0;
  // False when the card did not open.
  virtual bool CardReady() = 0;
  // A recording runs: the sleep timer's end leaves it, and the card, alone.
  virtual bool RecordingRuns() = 0;
  // False when the channel is not stored.
  virtual bool SelectChannel(int n) = 0;
  virtual void ShowHint(const std::string& text) = 0;
  // Restored from the taskbar or the notification area, in front.
  virtual void BringForward() = 0;
  virtual void Beep(unsigned frequencyHz, unsigned durationMs) = 0;
  // The program ends as by Escape.
  virtual void Close() = 0;
};
