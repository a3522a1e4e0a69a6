#include "record/Recorder.h"

#include "common/Text.h"

namespace {

std::string StopMessage(WriteResult result, const std::string& path) {
  switch (result) {
    case WriteResult::DiskFull:
      return "The disk is full: the recording stopped.\n" + path + " plays to its last second written.";
    case WriteResult::TooLarge:
      return "The recording reached the largest size of a WAV file and stopped.\n" + path;
    default:
      return "Writing the recording failed: it stopped.\n" + path + " plays to its last second written.";
  }
}

}  // namespace

Recorder::Recorder(RecordDisk& disk, Clock& clock, uint64_t maxFileBytes)
    : disk_(disk), clock_(clock), maxFileBytes_(maxFileBytes) {}

Recorder::~Recorder() {
  Stop();
}

std::string Recorder::Start(const std::string& folder, const Station& station, const WavFormat& format) {
  std::lock_guard<std::mutex> hold(writing_);
  if (wav_) return "";
  if (format.bitsPerSample != 16 || format.channels == 0 || format.samplesPerSec == 0)
    return "The recording needs 16-bit sound from the line input.";
  if (!disk_.MakeFolder(folder)) return "The folder for recordings cannot be made:\n" + folder;
  std::string name = disk_.NameInPath(RecordingFileName(clock_.Now(), station));
  std::unique_ptr<RecordFile> file;
  std::string path;
  for (int n = 1; n <= 99; ++n) {
    path = JoinPath(folder, n == 1 ? name : NumberedFileName(name, n));
    if (disk_.Exists(path)) continue;
    file = disk_.CreateNew(path);
    break;
  }
  if (!file) return "The folder for recordings cannot be written:\n" + folder;
  auto wav = std::make_unique<WavWriter>(std::move(file), format);
  onAir_ = station;
  onAirNamed_ = false;
  wav->AddCue(StationLabel(onAir_));
  WriteResult r = wav->Begin();
  if (r != WriteResult::Ok)
    return (r == WriteResult::DiskFull ? "The disk is full; nothing was recorded:\n"
                                       : "The folder for recordings cannot be written:\n") +
           folder;
  wav_ = std::move(wav);
  firstPath_ = path;
  fileNumber_ = 1;
  earlierBytes_ = earlierFileBytes_ = 0;
  lastUpdateMs_ = clock_.TickMs();
  {
    std::lock_guard<std::mutex> state(state_);
    format_ = format;
    path_ = path;
    lostBytes_ = 0;
    cues_.clear();
    failure_.clear();
    notice_.clear();
  }
  PublishLocked();
  return "";
}

void Recorder::PublishLocked() {
  std::lock_guard<std::mutex> state(state_);
  recording_ = wav_ != nullptr;
  if (!wav_) return;
  dataBytes_ = earlierBytes_ + wav_->DataBytes();
  fileBytes_ = earlierFileBytes_ + wav_->FileBytes();
}

std::string Recorder::LostText() const {
  if (lostBytes_ == 0) return "";
  return "The disk did not keep up: " + LostSoundText(lostBytes_, format_.BytesPerSec()) +
         " of sound are missing from\n" + path_;
}

void Recorder::FailLocked(const std::string& why) {
  // The sizes of the last good write keep the file playable up to it.
  wav_->Update();
  wav_.reset();
  PublishLocked();
  std::lock_guard<std::mutex> state(state_);
  std::string lost = LostText();
  failure_ = lost.empty() ? why : why + "\n" + lost;
}

void Recorder::UpdateLocked(int64_t now) {
  WriteResult r = wav_->Update();
  lastUpdateMs_ = now;
  if (r != WriteResult::Ok) FailLocked(StopMessage(r, FilePath()));
}

// The file is full: the recording goes on in the next one, which begins
// with the station on the air.
bool Recorder::NextFileLocked() {
  WriteResult r = wav_->Update();
  if (r != WriteResult::Ok) {
    FailLocked(StopMessage(r, FilePath()));
    return false;
  }
  earlierBytes_ += wav_->DataBytes();
  earlierFileBytes_ += wav_->FileBytes();
  std::string path = NextRecordingFileName(firstPath_, ++fileNumber_);
  std::unique_ptr<RecordFile> file = disk_.Exists(path) ? nullptr : disk_.CreateNew(path);
  if (!file) {
    FailLocked("The next file of the recording cannot be made: the recording stopped.\n" + path);
    return false;
  }
  auto next = std::make_unique<WavWriter>(std::move(file), format_);
  next->AddCue(StationLabel(onAir_));
  r = next->Begin();
  if (r != WriteResult::Ok) {
    FailLocked(StopMessage(r, path));
    return false;
  }
  wav_ = std::move(next);
  std::lock_guard<std::mutex> state(state_);
  path_ = path;
  return true;
}

void Recorder::Write(const void* data, size_t bytes) {
  std::lock_guard<std::mutex> hold(writing_);
  if (!wav_) return;
  bool cued = false;
  {
    std::lock_guard<std::mutex> state(state_);
    cued = !cues_.empty();
  }
  TakeCuesLocked();
  if (wav_->FileBytes() + bytes > maxFileBytes_ && !NextFileLocked()) return;
  WriteResult r = wav_->Append(data, bytes);
  if (r != WriteResult::Ok) {
    FailLocked(StopMessage(r, FilePath()));
    return;
  }
  int64_t now = clock_.TickMs();
  if (cued || now - lastUpdateMs_ >= kUpdateMs) UpdateLocked(now);
  PublishLocked();
}

void Recorder::Lost(uint64_t bytes) {
  std::lock_guard<std::mutex> state(state_);
  lostBytes_ += bytes;
}

void Recorder::End(const std::string& why) {
  std::lock_guard<std::mutex> hold(writing_);
  if (!wav_) return;
  FailLocked(why + "\n" + FilePath() + " plays to its last second written.");
}

void Recorder::Notice(const std::string& text) {
  std::lock_guard<std::mutex> state(state_);
  if (recording_) notice_ = text;
}

void Recorder::Retune(const Station& station) {
  std::lock_guard<std::mutex> state(state_);
  if (recording_) cues_.push_back({station, false});
}

void Recorder::StationNamed(const Station& named) {
  std::lock_guard<std::mutex> state(state_);
  if (recording_ && !TrimSpaces(named.name).empty()) cues_.push_back({named, true});
}

// Under writing_: the retunes and names since the last block, in order.
void Recorder::TakeCuesLocked() {
  std::vector<CueChange> cues;
  {
    std::lock_guard<std::mutex> state(state_);
    cues.swap(cues_);
  }
  const uint64_t namingBytes = uint64_t{format_.BytesPerSec()} * kNamingMs / 1000;
  for (const CueChange& change : cues) {
    if (!change.naming) {
      wav_->AddCue(StationLabel(change.station));
      onAir_ = change.station;
      onAirNamed_ = false;
    } else if (change.station.frequency == onAir_.frequency && (onAir_.name.empty() || onAirNamed_) &&
               wav_->BytesSinceLastCue() <= namingBytes && wav_->RelabelLastCue(StationLabel(change.station))) {
      onAir_ = change.station;
      onAirNamed_ = true;
    }
  }
}

std::string Recorder::Tick() {
  std::lock_guard<std::mutex> state(state_);
  std::string message;
  message.swap(failure_);
  return message;
}

std::string Recorder::TakeNotice() {
  std::lock_guard<std::mutex> state(state_);
  std::string notice;
  notice.swap(notice_);
  return notice;
}

std::string Recorder::Stop() {
  std::lock_guard<std::mutex> hold(writing_);
  if (!wav_) return "";
  TakeCuesLocked();
  WriteResult r = wav_->Update();
  std::string path = FilePath();
  wav_.reset();
  PublishLocked();
  std::lock_guard<std::mutex> state(state_);
  if (r != WriteResult::Ok) failure_ = StopMessage(r, path);
  return LostText();
}

bool Recorder::Recording() const {
  std::lock_guard<std::mutex> state(state_);
  return recording_;
}

std::string Recorder::HintText() const {
  std::lock_guard<std::mutex> state(state_);
  if (!recording_) return "";
  return RecordingHintText(dataBytes_, format_.BytesPerSec(), fileBytes_, lostBytes_);
}

std::string Recorder::FilePath() const {
  std::lock_guard<std::mutex> state(state_);
  return path_;
}
