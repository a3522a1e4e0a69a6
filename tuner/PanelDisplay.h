#pragma once
// The front panel's displays that the tuner updates. The panel installs
// itself while it exists; with none installed the tuner updates nothing.

#include <string>

#include "radio/Frequency.h"

class PanelDisplay {
 public:
  virtual ~PanelDisplay() = default;
  virtual void ShowFrequency(int freqKHz) = 0;
  virtual void SetFrequencySlider(Frequency frequency) = 0;
  virtual void ShowHint(const std::string& text, unsigned durationMs) = 0;
};

PanelDisplay* CurrentPanelDisplay();
// nullptr removes the panel; returns the previous one.
PanelDisplay* SetPanelDisplay(PanelDisplay* panel);
