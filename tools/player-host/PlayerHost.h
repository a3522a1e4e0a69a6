#pragma once
// Loads an input plug-in as the media player does and keeps what reaches its
// output: the player's fill order (instance, main window, visualisation and
// DSP entries before Init; SetInfo after Init; the output module before
// every Play), an output module that records into memory and counts every
// breach of the player's rules, and a WAV file of what was written.

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "plugin/win/PlayerRecords.h"

struct HostCounts {
  int saCalls = 0, vsaCalls = 0, dspCalls = 0, writes = 0;
  int oversizedWrites = 0;    // more than 8192 bytes in one Write
  int writesWhileClosed = 0;  // Write outside Open .. Close
  int writesWhilePaused = 0;
  int writesBeyondFreeSpace = 0;  // more than CanWrite allowed
  int flushes = 0;
  int opens = 0, closes = 0, pauses = 0;
  int lastDspFrames = 0;
  int setInfoRateKHz = 0, setInfoChannels = 0;
  int savsaInits = 0, savsaDeInits = 0;
  int openRate = 0, openChannels = 0, openBits = 0;
  int lastVolume = 0;
  bool writeOnOtherThread = false;  // blocks arrive on the device's thread
};

class PlayerHost {
 public:
  PlayerHost();
  // Stops a stream still playing first, as the player does before it unloads
  // a plug-in: a test that fails between Play and Stop must not leave the
  // device calling into a host that is gone.
  ~PlayerHost();
  PlayerHost(const PlayerHost&) = delete;
  PlayerHost& operator=(const PlayerHost&) = delete;

  // Loads the library, fills the record and calls Init; false with a reason.
  bool Load(const std::string& pluginPath, std::string& error);
  In_Module* Module() { return module_; }

  int Play(const char* address);  // sets outMod first, as the player does
  void Stop();
  void Pause() { module_->Pause(); }
  void UnPause() { module_->UnPause(); }
  int Length() { return module_->GetLength(); }
  int OutputTime() { return module_->GetOutputTime(); }
  void Seek(int ms) { module_->SetOutputTime(ms); }
  std::string Title(const char* address, int* lengthMs = nullptr);

  // What the output was given, as 16-bit stereo at 44100 Hz.
  std::vector<char> Written();
  size_t WrittenBytes();
  bool SaveWav(const std::string& path);
  HostCounts Counts();
  // Latency the output's Open answers (negative: it fails).
  void SetOpenResult(int latency) { openResult_ = latency; }
  // Frames the DSP stage returns for each block: 0 = as given, else a factor
  // in percent of the frames given (200 doubles the block).
  void SetDspPercent(int percent) { dspPercent_ = percent; }

 private:
  static PlayerHost* current_;
  friend struct HostEntries;

  PlayerHost* previous_ = nullptr;
  bool playing_ = false;
  HMODULE library_ = nullptr;
  In_Module* module_ = nullptr;
  Out_Module out_ = {};
  std::mutex mutex_;
  std::vector<char> written_;
  HostCounts counts_;
  bool open_ = false, paused_ = false;
  // The output plays what it holds at the sound's rate, as a sound card
  // does, and holds at most kOutputBufferBytes: CanWrite is what is left.
  void PlayOn();
  static constexpr int64_t kOutputBufferBytes = 176400;
  int64_t held_ = 0;
  int64_t playedSinceFlush_ = 0, writtenSinceFlush_ = 0;
  int flushMs_ = 0;
  DWORD playedAt_ = 0;
  DWORD playThread_ = 0;
  std::atomic<int> openResult_{250};
  std::atomic<int> dspPercent_{0};
};

bool WriteWavFile(const std::string& path, const std::vector<char>& pcm, int rate, int channels, int bits);
