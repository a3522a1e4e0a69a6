#pragma once
// The work measured: one 10 ms block of 44.1 kHz stereo through every stage
// of the stream, each at work (tone off its middle, the reverb on, the
// volume below the top, the meter), as the playback would call them.

#include <cmath>
#include <cstdint>
#include <vector>

#include "audio/Reverb.h"
#include "audio/StreamSound.h"

constexpr uint32_t kBenchRate = 44100;
constexpr size_t kBlockFrames = 441;  // 10 ms

struct StagesWork {
  StreamSound stream;
  std::vector<int16_t> programme;
  std::vector<int16_t> block;
  size_t at = 0;

  StagesWork() : programme(2 * kBenchRate), block(2 * kBlockFrames) {
    for (size_t f = 0; f < kBenchRate; ++f) {
      double s = 0.3 * std::sin(2 * 3.14159265 * 220 * f / kBenchRate) +
                 0.2 * std::sin(2 * 3.14159265 * 3300 * f / kBenchRate);
      programme[2 * f] = programme[2 * f + 1] = static_cast<int16_t>(s * 32767);
    }
    stream.Tone().SetBassDb(6);
    stream.Tone().SetTrebleDb(3);
    stream.Reverb().Set(kReverbPresets[7], 15);  // Concert Hall at the default level
    stream.Volume().SetGain(VolumeGain(80, 0, 100));
  }
  void Block() {
    for (size_t i = 0; i < block.size(); ++i) block[i] = programme[(at + i) % programme.size()];
    at = (at + block.size()) % programme.size();
    for (SoundStage* stage : stream.Stages()) stage->Process(block.data(), kBlockFrames, kBenchRate);
  }
};
