#pragma once
// The card's sound played by Etheron: the shared capture's blocks, through
// the sound stages, to the default playback device. WASAPI in shared mode,
// driven by its event, where the system has it (Vista and later, and Wine);
// winmm's wave-out where it has not. Everything runs on a thread of the
// playback's own: opening the devices, choosing whether to play at all
// ("Monitor", audio/Playback.h), following the default device when it
// changes and reopening an output that stopped. The interface thread only
// sets what it wants and reads what happened; it never waits for a device.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "audio/LineInCapture.h"
#include "audio/Playback.h"

class WinPlayback {
 public:
  // 10 ms of sound queued before it plays, at most 40 ms.
  static constexpr uint32_t kStartBytes = LineInCapture::kPlayedBlockSize;
  static constexpr uint32_t kMostBytes = 4 * LineInCapture::kPlayedBlockSize;

  explicit WinPlayback(SharedLineIn& line);
  ~WinPlayback() { End(); }
  WinPlayback(const WinPlayback&) = delete;
  WinPlayback& operator=(const WinPlayback&) = delete;

  // Plays, or stops playing, as the setting says; the choice is made anew
  // (and said again) on the playback's thread. Returns at once.
  void Apply(MonitorSetting setting);
  void SetStages(const std::vector<SoundStage*>& stages) { chain_.Set(stages); }
  // Whether the last choice was to play.
  bool Playing() const { return playing_.load(); }
  // Gaps in the sound since the program started: the output ran dry.
  long Underruns() const { return queue_.Underruns(); }
  // "WASAPI", "waveOut", or "" while no output is open.
  const char* OutputKind() const { return outputKind_.load(); }
  // The output's device name (in the code page's text), "" while none is open.
  std::string DeviceName();
  // The lag the path adds to the line by its buffers (the capture's block,
  // the queue's start level, the output's buffer), 0 while no output is open.
  int LatencyMs() const { return latencyMs_.load(); }
  // Whether the stream's stages serve the sliders the mixer lacks, when
  // that changed since the last call (audio/Playback.h); on one thread only.
  std::optional<bool> TakeServingChange() { return serving_.TakeChange(); }
  // What the playback has to say on the hint line, once; "" for nothing.
  std::string TakeNotice();
  // Stops playing and ends the thread (at exit).
  void End();

 private:
  enum class Ended { Changed, Reopen, Unavailable };
  void Run();
  void Say(const std::string& text);
  bool Changed();
  bool WaitForChange(unsigned ms);
  // An output opened (kind as OutputKind) or closed (nullptr).
  void Opened(const char* kind, const std::string& device, int bufferMs);
  Ended PlayWasapi();
  Ended PlayWaveOut();

  SharedLineIn& line_;
  PlaybackQueue queue_{kStartBytes, kMostBytes};
  StageChain chain_;
  std::mutex lock_;  // setting_, generation_, notice_, quit_
  std::condition_variable wake_;
  MonitorSetting setting_ = MonitorSetting::Auto;
  unsigned generation_ = 0;  // raised by each Apply
  bool applied_ = false;
  bool quit_ = false;
  std::string notice_;
  std::atomic<bool> playing_{false};
  std::atomic<const char*> outputKind_{""};
  std::atomic<int> latencyMs_{0};
  std::string device_;  // under lock_
  SliderServing serving_;
  // The last choice's inputs, on the playback's thread.
  MonitorSetting chosenSetting_ = MonitorSetting::Auto;
  LineListened listened_ = LineListened::Unknown;
  bool hearsOutput_ = false;
  void* wakeEvent_ = nullptr;  // a HANDLE: the device's wait ends at a change too
  std::atomic<bool> reopen_{false};
  std::thread thread_;
};
