#pragma once
// A stage the card's sound passes through on its way to the speakers when
// Etheron plays it itself: the tone filters, the reverb, the volume, the
// level meter. The playback calls each stage in turn on its own thread, so a
// stage neither waits nor allocates there; settings reach it from the
// interface thread and are taken up at the next block.

#include <cstddef>
#include <cstdint>

class SoundStage {
 public:
  virtual ~SoundStage() = default;
  // 16-bit interleaved stereo at `rate` Hz, changed in place.
  virtual void Process(int16_t* samples, size_t frames, uint32_t rate) = 0;
};
