#pragma once
// The capture's sink in the plug-in: each block goes into the timeshift's
// ring, and from the ring's read position to the player (visualisation
// twice, DSP, output) while the output has room for it and the player has
// not paused. Live, every block is played as it arrives; paused, the ring
// fills and the read position stays; unpaused, the player hears on from
// there, behind live; a seek moves the read position within the ring.
//
// A disk that fails under the ring is said once, in a box of its own
// thread, and the stream goes on live.
//
// The capture calls OnBlock on its consumer thread, the player the rest on
// its own; one lock keeps the ring whole between them (a seek never meets a
// block half written), and no entry of the player is called under it: a DSP
// or output stage may wait for the player's window, whose thread asks for
// the output time and pauses. A block read just before a seek may still be
// played after the output's flush.

#include <cstdint>
#include <memory>
#include <mutex>

#include "audio/LineInCapture.h"
#include "plugin/PlayerEntries.h"
#include "audio/Timeshift.h"

class PlayerStream : public CaptureSink {
 public:
  // Room for what a DSP stage may return: twice the frames given.
  static constexpr uint32_t kBlockRoom = 2 * LineInCapture::kBufferSize;

  explicit PlayerStream(PlayerEntries& entries);

  // Before the capture starts: an empty ring of capacityBytes, live and not
  // paused, for 16-bit stereo at sampleRate, in `file` (a new scratch file
  // when null). Throws bad_alloc.
  void Begin(uint64_t capacityBytes, int sampleRate, int channels, int bitsPerSample,
             std::unique_ptr<ScratchFile> file = nullptr);
  // After the capture has shut down: the ring's memory goes.
  void End();

  void OnBlock(const char* data, uint32_t bytes) override;

  void Pause(bool paused);
  // The span kept and the position heard in it (what the output still holds
  // is not heard yet), in ms; -1000 for the length when nothing can be kept.
  int LengthMs();
  int OutputTimeMs();
  // Moves within what is kept; at the end, live. The output drops what it
  // holds, so that the new position is heard at once.
  void SeekMs(int ms);

 private:
  void Feed();
  void PlayBlock(uint32_t bytes);

  PlayerEntries& entries_;
  std::mutex mutex_;
  Timeshift ring_;
  bool paused_ = false;
  bool diskFailureSaid_ = false;
  int channels_ = 2, bits_ = 16, rate_ = 44100, align_ = 4;
  char work_[kBlockRoom] = {};  // the consumer thread's alone
};
