#pragma once
// The stages the card's sound passes through when Etheron plays it, in
// their order: tone, reverb, volume, then the meter, so that the meter shows
// what is heard (a boost that saturates, the mute, the fade) rather than
// the line. The panel's sliders reach them through the mixer module where
// the mixer has no control of its own (audio/Mixer.h).

#include <vector>

#include "audio/PeakMeter.h"
#include "audio/ReverbStage.h"
#include "audio/SoundStage.h"
#include "audio/ToneStage.h"
#include "audio/VolumeStage.h"

class StreamSound {
 public:
  // The playback calls them in this order on its own thread.
  std::vector<SoundStage*> Stages() { return {&tone_, &reverb_, &volume_, &meter_}; }

  ToneStage& Tone() { return tone_; }
  ReverbStage& Reverb() { return reverb_; }
  VolumeStage& Volume() { return volume_; }
  PeakMeter& Meter() { return meter_; }

 private:
  ToneStage tone_;
  ReverbStage reverb_;
  VolumeStage volume_;
  PeakMeter meter_;
};

// A centred slider's position as a tone gain: the middle flat, the ends ±12 dB.
float ToneDb(int position, int minimum, int maximum);
