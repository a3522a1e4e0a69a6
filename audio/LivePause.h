#pragma once
// The live pause: the station goes on into the timeshift's ring (on disk)
// while the listener holds the sound; play goes on from where it paused,
// "Back 10 s" and "Live" step within what is kept, and the ring's length
// bounds how far back: paused longer, the oldest sound is lost and play
// goes on from the oldest kept.
//
// The capture's side calls Write, the playback's side Read, the radio's
// commands the rest, each on its own thread: one lock keeps the ring whole
// between them. The time is the sound's own: "behind live" is what was
// written and not yet read.
//
// The ring's disk writes run on a thread of their own (audio/ScratchWriter.h):
// a slow disk never holds up the one who writes. A disk that falls more than
// kMostQueuedBytes behind the sound (about 6 s) ends the keeping as a full
// one does: what was kept is lost, the sound goes on live, and it is said once.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "audio/SoundStage.h"
#include "audio/Timeshift.h"

class LivePause {
 public:
  static constexpr int kDefaultMinutes = 30;
  static constexpr int64_t kStepBackMs = 10000;
  static constexpr size_t kMostQueuedBytes = 16 * Timeshift::kWindowBytes;

  // Before the capture starts: an empty ring of `minutes` of 16-bit sound
  // of `channels` at sampleRate, live and playing; `file` as Timeshift::Reset
  // takes it (when null, a new scratch file behind a ScratchWriter of
  // kMostQueuedBytes). Throws bad_alloc.
  void Begin(int minutes, int sampleRate, int channels, std::unique_ptr<ScratchFile> file = nullptr);
  // After the capture has ended: the ring and its file go.
  void End();
  bool Running() const;

  // The capture's frames, into the ring at the live end.
  void Write(const int16_t* samples, size_t frames);
  // Up to `frames` of the programme from where the listener is; none while
  // paused or before Begin. The playback plays silence for the rest.
  size_t Read(int16_t* out, size_t frames);

  // Hold the sound, the station going on into the ring; false (nothing
  // changed) when nothing can be kept: no ring, or the disk failed.
  bool Pause();
  void Play();
  // Pause when playing, else Play; false as Pause.
  bool Toggle();
  // Back by ms, never before the oldest kept; pausing or playing as before.
  bool Back(int64_t ms = kStepBackMs);
  // To the live end, playing.
  void Live();

  bool Paused() const;
  int64_t BehindMs() const;
  // True once after the disk failed under the ring: from then on the sound
  // passes live, and pause is refused.
  bool TakeDiskFailure();

 private:
  mutable std::mutex mutex_;
  Timeshift ring_;
  bool running_ = false, paused_ = false, failureTaken_ = false;
  uint32_t bytesPerSecond_ = 1;
  size_t frameBytes_ = 4;
};

// The live pause as the playback's first stage: each live block goes into
// the ring and what the listener is at comes out in its place (the same
// block at live, silence while paused). Its ring is made at the first block,
// so the pause is offered once the sound plays through Etheron.
class LivePauseStage : public SoundStage {
 public:
  explicit LivePauseStage(LivePause& pause) : pause_(pause) {}
  void Process(int16_t* samples, size_t frames, uint32_t rate) override;

 private:
  LivePause& pause_;
  bool tried_ = false;
};

// How far behind live, for the hint line: "−0:42", "−1:02:09" past an
// hour; the minus sign (U+2212) where the current code page has it, else
// '-'. In the code page's text.
std::string BehindLiveText(int64_t ms);
