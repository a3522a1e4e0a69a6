#pragma once
// The sound of the card's audio output, as a real tuner would give it: the
// received station's programme, clean near the station and with hiss that
// grows as the tuner moves off it; hiss alone with no station; silence when
// the audio is muted or routed away; left and right mixed when the tuner
// does not decode stereo; the time signal where the programme has it. The
// broadcaster plays what this renders.

#include <cstdint>
#include <vector>

#include "sim/SimControl.h"

constexpr int kSimAudioRate = 44100;

// The time signal's tone in the given second of the shared time base.
constexpr int32_t SimTimeSignalHz(int64_t second) {
  int64_t place = second % SIM_TIME_SIGNAL_SECONDS;
  return SIM_TIME_SIGNAL_BASE_HZ +
         static_cast<int32_t>(place < 0 ? place + SIM_TIME_SIGNAL_SECONDS : place) * SIM_TIME_SIGNAL_STEP_HZ;
}

class SimBroadcast {
 public:
  SimBroadcast();

  // Renders frames of interleaved 16-bit stereo at kSimAudioRate. The levels
  // move from the previous block's to those of `air` across the block, so
  // that a change does not click; blocks of 10 ms keep a change quick. The
  // block's first frame is the moment air.clockUs, for the time signal.
  void Render(const SimAir& air, int16_t* out, int frames);

 private:
  struct Levels {
    float programme = 0;
    float hiss = 0;
  };
  static Levels LevelsOf(const SimAir& air);
  float Tones(const int32_t* toneHz, uint64_t t, const float* timeSignal) const;
  float Noise();

  std::vector<float> sine_;  // one period over kSimAudioRate entries
  uint64_t clock_ = 0;       // frames since the broadcast began: every station is always on the air
  uint32_t signalPhase_ = 0;  // the time signal's place in sine_: continuous across its changes
  uint32_t noise_ = 0x9E3779B9u;
  Levels last_;
};
