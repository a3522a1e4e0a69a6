#include "PlayerHost.h"

#include <cstdint>
#include <cstdio>

#include "common/win/WideText.h"
#include "record/WavWriter.h"

PlayerHost* PlayerHost::current_ = nullptr;

// The player's entries are plain functions; they reach the one host through
// current_.
struct HostEntries {
  static PlayerHost& H() { return *PlayerHost::current_; }
  static void PLAYER_CALL SAVSAInit(int, int) {
    std::lock_guard<std::mutex> lock(H().mutex_);
    ++H().counts_.savsaInits;
  }
  static void PLAYER_CALL SAVSADeInit() {
    std::lock_guard<std::mutex> lock(H().mutex_);
    ++H().counts_.savsaDeInits;
  }
  static void PLAYER_CALL SAAddPCMData(void*, int, int, int) {
    std::lock_guard<std::mutex> lock(H().mutex_);
    ++H().counts_.saCalls;
  }
  static int PLAYER_CALL SAGetMode() { return 0; }
  static int PLAYER_CALL SAAdd(void*, int, int) { return 0; }
  static void PLAYER_CALL VSAAddPCMData(void*, int, int, int) {
    std::lock_guard<std::mutex> lock(H().mutex_);
    ++H().counts_.vsaCalls;
  }
  static int PLAYER_CALL VSAGetMode(int*, int*) { return 0; }
  static int PLAYER_CALL VSAAdd(void*, int) { return 0; }
  static void PLAYER_CALL VSASetInfo(int, int) {}
  static int PLAYER_CALL DspIsActive() { return 1; }
  static int PLAYER_CALL DspDoSamples(short* samples, int frames, int bits, int channels, int) {
    std::lock_guard<std::mutex> lock(H().mutex_);
    ++H().counts_.dspCalls;
    H().counts_.lastDspFrames = frames;
    int percent = H().dspPercent_;
    if (percent == 0) return frames;
    int out = frames * percent / 100;
    // A stretching DSP fills the frames it adds, as a real one would.
    int frameBytes = channels * bits / 8;
    for (int i = frames; i < out; ++i)
      for (int b = 0; b < frameBytes; ++b)
        reinterpret_cast<char*>(samples)[i * frameBytes + b] =
            reinterpret_cast<char*>(samples)[(i % frames) * frameBytes + b];
    return out;
  }
  static void PLAYER_CALL SetInfo(int, int rateKHz, int channels, int) {
    std::lock_guard<std::mutex> lock(H().mutex_);
    H().counts_.setInfoRateKHz = rateKHz;
    H().counts_.setInfoChannels = channels;
  }

  static void PLAYER_CALL OutConfig(HWND) {}
  static void PLAYER_CALL OutNothing() {}
  static int PLAYER_CALL OutOpen(int rate, int channels, int bits, int, int) {
    std::lock_guard<std::mutex> lock(H().mutex_);
    ++H().counts_.opens;
    H().counts_.openRate = rate;
    H().counts_.openChannels = channels;
    H().counts_.openBits = bits;
    if (H().openResult_ < 0) return H().openResult_;
    H().open_ = true;
    H().paused_ = false;
    H().held_ = H().playedSinceFlush_ = H().writtenSinceFlush_ = 0;
    H().flushMs_ = 0;
    H().playedAt_ = GetTickCount();
    return H().openResult_;
  }
  static void PLAYER_CALL OutClose() {
    std::lock_guard<std::mutex> lock(H().mutex_);
    ++H().counts_.closes;
    H().open_ = false;
  }
  static int PLAYER_CALL OutWrite(char* data, int length) {
    std::lock_guard<std::mutex> lock(H().mutex_);
    auto& c = H().counts_;
    ++c.writes;
    if (length > 8192) ++c.oversizedWrites;
    if (!H().open_) ++c.writesWhileClosed;
    if (H().paused_) ++c.writesWhilePaused;
    if (GetCurrentThreadId() != H().playThread_) c.writeOnOtherThread = true;
    H().PlayOn();
    if (length > PlayerHost::kOutputBufferBytes - H().held_) ++c.writesBeyondFreeSpace;
    if (length > 0 && H().open_) {
      H().written_.insert(H().written_.end(), data, data + length);
      H().held_ += length;
      H().writtenSinceFlush_ += length;
    }
    return 0;
  }
  static int PLAYER_CALL OutCanWrite() {
    std::lock_guard<std::mutex> lock(H().mutex_);
    H().PlayOn();
    return static_cast<int>(PlayerHost::kOutputBufferBytes - H().held_);
  }
  static int PLAYER_CALL OutIsPlaying() { return 1; }
  static int PLAYER_CALL OutPause(int pause) {
    std::lock_guard<std::mutex> lock(H().mutex_);
    ++H().counts_.pauses;
    H().PlayOn();
    bool was = H().paused_;
    H().paused_ = pause != 0;
    return was;
  }
  static void PLAYER_CALL OutSetVolume(int volume) {
    std::lock_guard<std::mutex> lock(H().mutex_);
    H().counts_.lastVolume = volume;
  }
  static void PLAYER_CALL OutSetPan(int) {}
  static void PLAYER_CALL OutFlush(int ms) {
    std::lock_guard<std::mutex> lock(H().mutex_);
    ++H().counts_.flushes;
    H().PlayOn();
    H().held_ = H().playedSinceFlush_ = H().writtenSinceFlush_ = 0;
    H().flushMs_ = ms;
  }
  static int PLAYER_CALL OutWrittenTime() {
    std::lock_guard<std::mutex> lock(H().mutex_);
    return H().flushMs_ + static_cast<int>(H().writtenSinceFlush_ * 1000 / 176400);
  }
  static int PLAYER_CALL OutOutputTime() {
    std::lock_guard<std::mutex> lock(H().mutex_);
    H().PlayOn();
    return H().flushMs_ + static_cast<int>(H().playedSinceFlush_ * 1000 / 176400);
  }
};

void PlayerHost::PlayOn() {
  DWORD now = GetTickCount();
  int64_t due = static_cast<int64_t>(now - playedAt_) * 176400 / 1000;
  // Whole milliseconds only, so that nothing is lost to rounding.
  playedAt_ += static_cast<DWORD>(due * 1000 / 176400);
  if (!open_ || paused_) return;
  int64_t played = due < held_ ? due : held_;
  held_ -= played;
  playedSinceFlush_ += played;
}

PlayerHost::PlayerHost() {
  previous_ = current_;
  current_ = this;
  out_.version = 0x10;
  out_.description = "Player host WAV recorder";
  out_.id = 65536;
  out_.Config = HostEntries::OutConfig;
  out_.About = HostEntries::OutConfig;
  out_.Init = HostEntries::OutNothing;
  out_.Quit = HostEntries::OutNothing;
  out_.Open = HostEntries::OutOpen;
  out_.Close = HostEntries::OutClose;
  out_.Write = HostEntries::OutWrite;
  out_.CanWrite = HostEntries::OutCanWrite;
  out_.IsPlaying = HostEntries::OutIsPlaying;
  out_.Pause = HostEntries::OutPause;
  out_.SetVolume = HostEntries::OutSetVolume;
  out_.SetPan = HostEntries::OutSetPan;
  out_.Flush = HostEntries::OutFlush;
  out_.GetOutputTime = HostEntries::OutOutputTime;
  out_.GetWrittenTime = HostEntries::OutWrittenTime;
}

PlayerHost::~PlayerHost() {
  if (playing_) Stop();
  if (module_) module_->Quit();
  if (library_) FreeLibrary(library_);
  current_ = previous_;
}

bool PlayerHost::Load(const std::string& pluginPath, std::string& error) {
  library_ = LoadLibraryA(pluginPath.c_str());
  if (!library_) {
    error = "cannot load " + pluginPath;
    return false;
  }
  auto get =
      reinterpret_cast<GetInModuleFn>(reinterpret_cast<void*>(GetProcAddress(library_, kGetInModuleExport)));
  if (!get) {
    error = std::string("no ") + kGetInModuleExport + " in " + pluginPath;
    return false;
  }
  module_ = get();
  if (!module_ || module_->version != kInModuleVersion) {
    error = "not an input module of version 0x100";
    return false;
  }
  module_->hDllInstance = library_;
  module_->hMainWindow = nullptr;
  module_->SAVSAInit = HostEntries::SAVSAInit;
  module_->SAVSADeInit = HostEntries::SAVSADeInit;
  module_->SAAddPCMData = HostEntries::SAAddPCMData;
  module_->SAGetMode = HostEntries::SAGetMode;
  module_->SAAdd = HostEntries::SAAdd;
  module_->VSAAddPCMData = HostEntries::VSAAddPCMData;
  module_->VSAGetMode = HostEntries::VSAGetMode;
  module_->VSAAdd = HostEntries::VSAAdd;
  module_->VSASetInfo = HostEntries::VSASetInfo;
  module_->dsp_isactive = HostEntries::DspIsActive;
  module_->dsp_dosamples = HostEntries::DspDoSamples;
  module_->Init();
  module_->SetInfo = HostEntries::SetInfo;
  return true;
}

int PlayerHost::Play(const char* address) {
  module_->outMod = &out_;
  playThread_ = GetCurrentThreadId();
  // The player calls Stop only after a Play that returned 0.
  int result = module_->Play(address);
  playing_ = result == 0;
  return result;
}

void PlayerHost::Stop() {
  module_->Stop();
  playing_ = false;
}

std::string PlayerHost::Title(const char* address, int* lengthMs) {
  char title[2048] = {};
  module_->GetFileInfo(address, title, lengthMs);
  return title;
}

std::vector<char> PlayerHost::Written() {
  std::lock_guard<std::mutex> lock(mutex_);
  return written_;
}

size_t PlayerHost::WrittenBytes() {
  std::lock_guard<std::mutex> lock(mutex_);
  return written_.size();
}

HostCounts PlayerHost::Counts() {
  std::lock_guard<std::mutex> lock(mutex_);
  return counts_;
}

bool PlayerHost::SaveWav(const std::string& path) {
  return WriteWavFile(path, Written(), 44100, 2, 16);
}

bool WriteWavFile(const std::string& path, const std::vector<char>& pcm, int rate, int channels, int bits) {
  // The recorder's disk makes only new files; a second run writes over the first.
  DeleteFileW(WideFromUtf8(path).c_str());
  std::unique_ptr<RecordFile> file = PlatformRecordDisk().CreateNew(path);
  if (!file) return false;
  WavFormat format;
  format.channels = static_cast<uint16_t>(channels);
  format.samplesPerSec = static_cast<uint32_t>(rate);
  format.bitsPerSample = static_cast<uint16_t>(bits);
  // A whole recording at once needs no room for cues.
  WavWriter wav(std::move(file), format, 0);
  return wav.Begin() == WriteResult::Ok && wav.Append(pcm.data(), pcm.size()) == WriteResult::Ok &&
         wav.Update() == WriteResult::Ok;
}
