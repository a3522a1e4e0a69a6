#pragma once
// A recording of the sound card's line input, the session's recorder: the one capture core hands
// its full blocks, on its consumer thread, to the recorder's writer side.
// The wave-in notification thread only copies blocks (audio/LineInCapture.h).

#include <string>

#include "audio/LineInCapture.h"
#include "audio/win/WaveIn_win.h"
#include "record/Recorder.h"
#include "session/RecordCommand.h"

class LineRecorder : public PanelRecorder, private CaptureSink {
 public:
  // The sound card's wave-in device unless another is given (a benchmark's).
  LineRecorder(RecordDisk& disk, Clock& clock, WaveInDevice* device = nullptr)
      : recorder_(disk, clock), capture_(device ? *device : waveIn_, *this) {}
  ~LineRecorder() override { Stop(); }

  // The file first, so that a folder that cannot be written is said before
  // any sound is taken; then the line input in the capture's format.
  std::string Start(const std::string& folder, const Station& station) override;
  void Retune(const Station& station) override { recorder_.Retune(station); }
  // A failed write ends the capture too.
  std::string Tick() override;
  void Stop() override;
  bool Recording() const override { return recorder_.Recording(); }
  std::string HintText() const override { return recorder_.HintText(); }
  std::string FilePath() const { return recorder_.FilePath(); }

  // The capture's format: 44100 Hz, 16-bit stereo, as the plug-in's.
  static constexpr int kSamplesPerSec = 44100, kChannels = 2, kBitsPerSample = 16;

 private:
  void OnBlock(const char* data, uint32_t bytes) override { recorder_.Write(data, bytes); }

  Recorder recorder_;
  WinWaveIn waveIn_;
  LineInCapture capture_;
};

constexpr const char* kNoLineInText = "The line input cannot be opened for recording.";
