#include "plugin/RadioPlugin.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>

#include "common/Host.h"
#include "common/Settings.h"
#include "common/SettingsPath.h"
#include "common/Text.h"
#include "radio/StationAddress.h"
#include "rds/RdsText.h"

namespace {
constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;
constexpr int kBitsPerSample = 16;
constexpr int kReapplyStoredVolume = -666;
}  // namespace

DriverPlace FindDriverPlace(PluginPlatform& platform) {
  auto driverIn = [](const std::string& dir) { return dir + "\\" + kDriverFileName; };
  const std::string here = platform.CurrentDirectory();
  if (!here.empty() && platform.FileExists(driverIn(here))) return {here, driverIn(here)};
  for (RegistryRoot root : kProgramDirectoryRoots) {
    std::string dir;
    // A value left by a copy since removed gives way to the next.
    if (!platform.ReadProgramDirectory(root, dir) || dir.empty() || !platform.FolderExists(dir)) continue;
    if (!platform.FileExists(driverIn(dir))) {
      size_t cut = dir.rfind('\\');
      if (cut != std::string::npos && cut > 0) dir.resize(cut);
    }
    return {dir, driverIn(dir)};
  }
  return {here, kDriverFileName};
}

int TimeshiftMinutes(unsigned stored) {
  return stored >= 1 && stored <= kMaxTimeshiftMinutes ? static_cast<int>(stored) : kDefaultTimeshiftMinutes;
}

std::string PluginSettingsPath(const std::string& dir) {
  std::string path = dir + "\\" + kSettingsFileName;
  return SystemPathLength(path) > kMaxSettingsPath ? std::string() : path;
}

RadioPlugin::RadioPlugin(PluginPlatform& platform, PlayerEntries& entries, StreamCapture& capture,
                         PlayerStream& stream, CardMaker makeCard)
    : platform_(platform),
      entries_(entries),
      capture_(capture),
      stream_(stream),
      makeCard_(std::move(makeCard)) {}

int RadioPlugin::Play(const char* address) {
  // The player's window stays live while a box of this Play waits, so the
  // player may call in again: the outer Play owns the sequence and carries
  // out the latest request once the box has closed.
  if (inPlay_) {
    try {
      requestedAddress_ = address ? address : "";
    } catch (...) {
      return 1;
    }
    request_ = Request::Play;
    return 0;
  }
  inPlay_ = true;
  request_ = Request::None;
  int result = PlayOnce(address);
  while (request_ != Request::None) {
    Request request = request_;
    request_ = Request::None;
    if (request == Request::Stop) {
      EndStream();
      result = 1;
      continue;
    }
    std::string next;
    next.swap(requestedAddress_);
    result = PlayOnce(next.c_str());
  }
  inPlay_ = false;
  return result;
}

int RadioPlugin::PlayOnce(const char* address) {
  try {
    return StartStream(address);
  } catch (...) {
    // Out of memory in a text: nothing of this Play may stay set up.
    EndStream();
    return 1;
  }
}

int RadioPlugin::StartStream(const char* address) {
  // Otherwise the running stream's device would stay open with its buffers
  // and its card would be dropped unmuted.
  if (playing_) EndStream();
  // Before the card opens: its set-up and the tune pause after every
  // transfer. Held only for that burst: held for the stream, it would keep
  // the whole system's timer at 1 ms while the stream plays.
  timerRaised_ = platform_.RaiseTimerResolution();
  const DriverPlace place = FindDriverPlace(platform_);
  SettingsFile().SetPath(PluginSettingsPath(place.dir));
  card_ = makeCard_(place.driver);
  const int timeshiftMinutes =
      TimeshiftMinutes(SettingsFile().GetInt(kMainSection, kTimeshiftKey, kDefaultTimeshiftMinutes));
  // The card's box was up: a Stop or a newer Play came meanwhile, and this
  // stream must not start.
  if (request_ != Request::None) {
    EndStream();
    return 1;
  }

  currentAddress_ = address ? address : "";
  // A card that did not open cannot be tuned; the line input streams
  // untuned, as the card's own failure box has already told the user.
  if (card_) card_->Tune(AddressFrequency(currentAddress_.c_str()));
  RestoreTimer();
  paused_ = 0;

  int latency = entries_.OutputOpen(kSampleRate, kChannels, kBitsPerSample, -1, -1);
  if (latency < 0) {
    EndStream();
    return 1;
  }
  outputOpen_ = true;
  entries_.SetInfo(0, kSampleRate / 1000, kChannels, 1);
  entries_.SAVSAInit(latency, kSampleRate);
  entries_.VSASetInfo(kSampleRate, kChannels);
  entries_.OutputSetVolume(kReapplyStoredVolume);
  playing_ = true;
  const uint64_t bytesPerSecond = kSampleRate * kChannels * kBitsPerSample / 8;
  stream_.Begin(uint64_t{60} * timeshiftMinutes * bytesPerSecond, kSampleRate, kChannels, kBitsPerSample);
  // Silence is a fault only where a card plays into the line.
  capture_.ExpectSound(card_ && card_->IsOpen());
  if (capture_.Start(kSampleRate, kChannels, kBitsPerSample)) {
    StartRdsPolls();
    return 0;
  }

  // The player will not call Stop for this Play: undo it all here.
  EndStream();
  CurrentHost().ShowMessage(std::string("OpenStream\n\n") + kLineInPrivacyText, "Error", kBoxOk);
  return 1;
}

void RadioPlugin::Stop() {
  // From within Play (while its box waits): the outer Play ends what it set
  // up once the box has closed.
  if (inPlay_) {
    request_ = Request::Stop;
    return;
  }
  EndStream();
}

void RadioPlugin::EndStream() {
  StopRdsPolls();
  if (playing_) {
    capture_.Shutdown();
    stream_.End();
  }
  if (outputOpen_) {
    entries_.OutputClose();
    entries_.SAVSADeInit();
  }
  outputOpen_ = false;
  ReleaseCard();
  RestoreTimer();
  playing_ = false;
}

void RadioPlugin::RestoreTimer() {
  if (timerRaised_) platform_.RestoreTimerResolution();
  timerRaised_ = false;
}

void RadioPlugin::ReleaseCard() {
  if (!card_) return;
  if (card_->IsOpen()) card_->Mute();
  card_.reset();
}

void RadioPlugin::Pause() {
  paused_ = 1;
  stream_.Pause(true);
}

void RadioPlugin::UnPause() {
  paused_ = 0;
  stream_.Pause(false);
}

int RadioPlugin::GetLength() {
  return playing_ ? stream_.LengthMs() : kStreamLengthMs;
}

int RadioPlugin::GetOutputTime() {
  return playing_ ? stream_.OutputTimeMs() : entries_.OutputGetOutputTime();
}

void RadioPlugin::SetOutputTime(int ms) {
  if (playing_) stream_.SeekMs(ms);
}

void RadioPlugin::GetFileInfo(const char* address, char* title, size_t titleSize, int* lengthMs) {
  bool current = !address || !*address || (playing_ && currentAddress_ == address);
  if (!address || !*address) address = currentAddress_.c_str();
  if (title) {
    std::lock_guard<std::mutex> hold(rdsMutex_);
    if (current && playing_)
      StationTitle(address, rdsName_.c_str(), rdsText_.c_str(), title, titleSize);
    else
      AddressTitle(address, title, titleSize);
  }
  if (lengthMs) *lengthMs = kStreamLengthMs;
}

void StationTitle(const char* address, const char* name, const char* text, char* title, size_t size) {
  if (!title || size == 0) return;
  if (!*name && !*text) {
    AddressTitle(address, title, size);
    return;
  }
  // The frequency's part of the address's title: the address up to its
  // name, on the stack.
  char bare[32];
  const char* space = std::strchr(address, ' ');
  size_t cut = space ? static_cast<size_t>(space - address) : std::strlen(address);
  cut = cut < sizeof bare - 1 ? cut : sizeof bare - 1;
  std::memcpy(bare, address, cut);
  bare[cut] = '\0';
  char mhz[32];
  AddressTitle(bare, mhz, sizeof mhz);
  const char* label = *name ? name : (space ? space + 1 : "");
  std::snprintf(title, size, "%s%s%s%s(%s)", label, *label && *text ? " - " : "", text, *label || *text ? " " : "",
                mhz);
}

void RadioPlugin::StartRdsPolls() {
  if (!card_ || !card_->IsOpen()) return;
  {
    std::lock_guard<std::mutex> hold(rdsMutex_);
    rdsStop_ = false;
    rdsName_.clear();
    rdsText_.clear();
  }
  rds_.Clear();
  try {
    rdsThread_ = std::thread([this] { PollRds(); });
  } catch (...) {
    // No thread: the stream plays on with the address's title.
  }
}

void RadioPlugin::StopRdsPolls() {
  if (!rdsThread_.joinable()) return;
  {
    std::lock_guard<std::mutex> hold(rdsMutex_);
    rdsStop_ = true;
  }
  rdsWake_.notify_all();
  rdsThread_.join();
  std::lock_guard<std::mutex> hold(rdsMutex_);
  rdsName_.clear();
  rdsText_.clear();
}

void RadioPlugin::PollRds() {
  std::unique_lock<std::mutex> hold(rdsMutex_);
  while (!rdsWake_.wait_for(hold, std::chrono::milliseconds(kRdsPollMs), [this] { return rdsStop_; })) {
    hold.unlock();
    RdsReading blocks[2];
    int count = platform_.ProgramRunning() ? 0 : card_->ReadRds(blocks);
    unsigned change = rds_.Take(blocks, count);
    std::string name, text;
    if (change & (rds::kPsChanged | rds::kRadioTextChanged | rds::kCleared)) {
      name = OneLine(rds::TextOf(rds_.Current().ps));
      text = OneLine(rds::TextOf(rds_.Current().radioText));
    }
    hold.lock();
    if (change & (rds::kPsChanged | rds::kRadioTextChanged | rds::kCleared)) {
      rdsName_.swap(name);
      rdsText_.swap(text);
    }
  }
}
