#include "record/win/LineRecorder.h"

std::string LineRecorder::Start(const std::string& folder, const Station& station) {
  if (recorder_.Recording()) return "";
  WavFormat format;
  format.samplesPerSec = kSamplesPerSec;
  format.channels = kChannels;
  format.bitsPerSample = kBitsPerSample;
  std::string why = recorder_.Start(folder, station, format);
  if (!why.empty()) return why;
  if (capture_.Start(kSamplesPerSec, kChannels, kBitsPerSample)) return "";
  // The empty file stays: it is a valid WAV file, and names what failed.
  recorder_.Stop();
  return kNoLineInText;
}

std::string LineRecorder::Tick() {
  std::string ended = recorder_.Tick();
  if (!ended.empty()) capture_.Shutdown();
  return ended;
}

void LineRecorder::Stop() {
  // The capture first: no block reaches a closed file.
  capture_.Shutdown();
  recorder_.Stop();
}
