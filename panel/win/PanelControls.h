#pragma once
// The skinned controls of template 102, bound once by the panel's data
// exchange and drawn by the parts of the panel that show what they hold.

#include "prop/win/PropControls.h"
#include "ui/DataExchange.h"

struct PanelControls {
  void Bind(DataExchange& dx);

  CBMPButton about;
  CBMPButton channelStep;
  CBMPButton eax;
  CBMPButton smallPreset;
  CBMPButton stereo;
  CLabel hint;
  CLabel channelLine;
  CLevelMeter levelMeter;
  CSlider reverb;
  CSlider bass;
  CSlider treble;
  CSlider volume;
  CBMPButton scan;
  CLcd status;
  CLcd clock;
  CLcd frequency;
  CBMPButton system;
  CSlider frequencySlider;
  CBMPButton channels;
  CBMPButton number;
};
