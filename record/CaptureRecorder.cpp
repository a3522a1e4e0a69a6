#include "record/CaptureRecorder.h"

std::string NoLineInText() {
  return std::string("The line input cannot be opened for recording.\n") + kLineInPrivacyText;
}

std::string CaptureRecorder::Start(const std::string& folder, const Station& station) {
  if (recorder_.Recording()) return "";
  WavFormat format;
  format.samplesPerSec = kSamplesPerSec;
  format.channels = kChannels;
  format.bitsPerSample = kBitsPerSample;
  std::string why = recorder_.Start(folder, station, format);
  if (!why.empty()) return why;
  droppedSeen_ = line_.DroppedBlocks();
  if (line_.Join(*this)) return "";
  // The empty file stays: it is a valid WAV file, and names what failed.
  recorder_.Stop();
  return NoLineInText();
}

void CaptureRecorder::NoteDropped() {
  long dropped = line_.DroppedBlocks();
  if (dropped <= droppedSeen_) return;
  recorder_.Lost(static_cast<uint64_t>(dropped - droppedSeen_) * line_.BlockBytes());
  droppedSeen_ = dropped;
}

void CaptureRecorder::OnBlock(const char* data, uint32_t bytes) {
  NoteDropped();
  recorder_.Write(data, bytes);
}

bool CaptureRecorder::OnTrouble(CaptureTrouble trouble) {
  if (trouble == CaptureTrouble::Stopped)
    recorder_.End(kLineInStoppedText);
  else
    recorder_.Notice(SilentLineText());
  return true;
}

std::string CaptureRecorder::Tick() {
  std::string ended = recorder_.Tick();
  if (!ended.empty()) line_.Leave(*this);
  return ended;
}

std::string CaptureRecorder::Stop() {
  // The capture first: no block reaches a closed file.
  line_.Leave(*this);
  NoteDropped();
  return recorder_.Stop();
}
