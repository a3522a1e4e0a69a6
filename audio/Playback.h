#pragma once
// The card's sound played by Etheron itself: the line input's blocks, from
// the shared capture (audio/LineInCapture.h), wait in a short queue for the
// output's thread, which runs the sound stages over them on the way to the
// speakers. What decides whether to play at all ("Monitor") is here too.
// The output itself is the platform's (audio/win/Playback_win.h).

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "audio/LineInCapture.h"
#include "audio/SoundStage.h"

// The captured sound between the capture's thread and the output's. It
// holds at most a fixed lag: past it the oldest sound goes, so that a
// stalled output never leaves the speakers seconds behind the line. After
// a start or an underrun it fills to its start level before it plays
// again, so that one late block does not make one underrun after another.
class PlaybackQueue : public CaptureSink {
 public:
  PlaybackQueue(uint32_t startBytes, uint32_t mostBytes);

  void OnBlock(const char* data, uint32_t bytes) override { Push(data, bytes); }
  void Push(const char* data, uint32_t bytes);
  // Up to `most` bytes of what is queued into out, nothing while it fills;
  // the bytes taken. outputDry: the output has played all it was given, so
  // an empty queue now is a gap in the sound, one underrun.
  uint32_t Pull(char* out, uint32_t most, bool outputDry);
  // Forgets what is queued: it fills again from the next block.
  void Clear();

  long Underruns() const { return underruns_.load(); }
  uint32_t QueuedBytes() const;
  // Sound dropped for the lag's sake, in bytes.
  uint64_t DroppedBytes() const { return dropped_.load(); }

 private:
  void Drop(uint32_t bytes);

  const uint32_t startBytes_, mostBytes_;
  mutable std::mutex lock_;
  std::unique_ptr<char[]> ring_;
  uint32_t head_ = 0, size_ = 0;
  bool playing_ = false;
  std::atomic<long> underruns_{0};
  std::atomic<uint64_t> dropped_{0};
};

// The stages the output runs over each block, in order. Set from the
// interface thread; once Set has returned, a stage left out is called no
// more (Set waits at most for the block being processed).
class StageChain {
 public:
  static constexpr size_t kMostStages = 8;
  // Stages past kMostStages are left out; null entries are skipped.
  void Set(const std::vector<SoundStage*>& stages);
  void Run(int16_t* samples, size_t frames, uint32_t rate);

 private:
  std::mutex lock_;
  std::array<SoundStage*, kMostStages> stages_ = {};
  size_t count_ = 0;
};

// "[Etheron] Monitor": auto (default), 1 or 0; any other value is auto.
enum class MonitorSetting { Auto, On, Off };
MonitorSetting ParseMonitor(const std::string& value);
const char* MonitorText(MonitorSetting setting);

// Windows' "Listen to this device" of the capture endpoint: Unknown where
// the system has no such setting or it cannot be read.
enum class LineListened { Unknown, No, Yes };

struct MonitorChoice {
  bool play = false;
  std::string hint;  // said once on the hint line
};
// Never plays what Windows already plays, nor into the device the line is
// captured from (that would record its own output: feedback), whatever the
// setting; otherwise "auto" and 1 play and 0 does not.
MonitorChoice ChooseMonitor(MonitorSetting setting, LineListened listened, bool captureHearsOutput);

// Who serves the sliders the mixer lacks: the stream's stages only while
// Etheron plays the sound to a device; otherwise the stream plays nothing,
// and the mixer's own controls (or none) are all there is.
bool StreamServesSliders(MonitorSetting setting, LineListened listened, bool captureHearsOutput, bool outputOpen);

// The answer of StreamServesSliders, from the playback's thread to the
// interface thread's timer, which hands it to the mixer. The mixer starts
// served by the stream, so the first answer taken is one that differs.
class SliderServing {
 public:
  void Set(bool byStream) { byStream_ = byStream; }
  // The answer when it differs from the one last taken; on one thread only.
  std::optional<bool> TakeChange();

 private:
  std::atomic<bool> byStream_{true};
  bool taken_ = true;
};

// What the output's trouble is called on the hint line.
constexpr const char* kPlaybackLostText = "The sound output went away; Etheron plays again as soon as there is one.";
