#include "record/Recorder.h"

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

Recorder::Recorder(RecordDisk& disk, Clock& clock) : disk_(disk), clock_(clock) {}

Recorder::~Recorder() {
  Stop();
}

std::string Recorder::Start(const std::string& folder, const Station& station, const WavFormat& format) {
  std::lock_guard<std::mutex> hold(lock_);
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
  wav->AddCue(StationLabel(station));
  WriteResult r = wav->Begin();
  if (r != WriteResult::Ok)
    return (r == WriteResult::DiskFull ? "The disk is full; nothing was recorded:\n"
                                       : "The folder for recordings cannot be written:\n") +
           folder;
  wav_ = std::move(wav);
  path_ = path;
  failure_.clear();
  lastUpdateMs_ = clock_.TickMs();
  return "";
}

void Recorder::FailLocked(WriteResult result) {
  // The sizes of the last good write keep the file playable up to it.
  wav_->Update();
  failure_ = StopMessage(result, path_);
  wav_.reset();
}

void Recorder::UpdateLocked(int64_t now) {
  WriteResult r = wav_->Update();
  lastUpdateMs_ = now;
  if (r != WriteResult::Ok) FailLocked(r);
}

void Recorder::Write(const void* data, size_t bytes) {
  std::lock_guard<std::mutex> hold(lock_);
  if (!wav_) return;
  WriteResult r = wav_->Append(data, bytes);
  if (r != WriteResult::Ok) {
    FailLocked(r);
    return;
  }
  int64_t now = clock_.TickMs();
  if (now - lastUpdateMs_ >= kUpdateMs) UpdateLocked(now);
}

void Recorder::Retune(const Station& station) {
  std::lock_guard<std::mutex> hold(lock_);
  if (!wav_) return;
  wav_->AddCue(StationLabel(station));
  UpdateLocked(clock_.TickMs());
}

std::string Recorder::Tick() {
  std::lock_guard<std::mutex> hold(lock_);
  if (wav_) {
    int64_t now = clock_.TickMs();
    if (now - lastUpdateMs_ >= kUpdateMs) UpdateLocked(now);
  }
  std::string message;
  message.swap(failure_);
  return message;
}

void Recorder::Stop() {
  std::lock_guard<std::mutex> hold(lock_);
  if (!wav_) return;
  WriteResult r = wav_->Update();
  if (r != WriteResult::Ok) failure_ = StopMessage(r, path_);
  wav_.reset();
}

bool Recorder::Recording() const {
  std::lock_guard<std::mutex> hold(lock_);
  return wav_ != nullptr;
}

std::string Recorder::HintText() const {
  std::lock_guard<std::mutex> hold(lock_);
  if (!wav_) return "";
  return RecordingHintText(wav_->DataBytes(), wav_->Format().BytesPerSec(), wav_->FileBytes());
}

std::string Recorder::FilePath() const {
  std::lock_guard<std::mutex> hold(lock_);
  return path_;
}
