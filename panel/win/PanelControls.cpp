#include "panel/win/PanelControls.h"

#include "panel/win/PanelResources.h"
#include "radio/CommandIds.h"

void PanelControls::Bind(DataExchange& dx) {
  dx.Control(kCmdAbout, about);
  dx.Control(kCmdPreviousChannel, channelStep);
  dx.Control(kCmdReverbMenu, eax);
  dx.Control(kSmallPresetId, smallPreset);
  dx.Control(kCmdStereo, stereo);
  dx.Control(kHintLineId, hint);
  dx.Control(kChannelLineId, channelLine);
  dx.Control(kLevelMeterId, levelMeter);
  dx.Control(kReverbSliderId, reverb);
  dx.Control(kBassSliderId, bass);
  dx.Control(kTrebleSliderId, treble);
  dx.Control(kVolumeSliderId, volume);
  dx.Control(kCmdScanDown, scan);
  dx.Control(kStatusLcdId, status);
  dx.Control(kClockLcdId, clock);
  dx.Control(kFrequencyLcdId, frequency);
  dx.Control(kCmdMinimise, system);
  dx.Control(kFrequencySliderId, frequencySlider);
  dx.Control(kCmdChannelList, channels);
  dx.Control(kCmdPresetFirst, number);
}
