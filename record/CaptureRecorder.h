#pragma once
// A recording of the line input, without a platform: the one capture core
// (shared with the playback in the program) hands its full blocks, on its
// consumer thread, to the recorder's writer side; what the capture dropped, and a line input that stopped or delivers
// nothing, are said in the recorder's words. record/win/LineRecorder gives
// it the system's wave-in device.

#include <memory>
#include <string>

#include "audio/LineInCapture.h"
#include "record/PanelRecorder.h"
#include "record/Recorder.h"

// The capture could not open the line input.
std::string NoLineInText();
// The device stopped delivering during a recording.
constexpr const char* kLineInStoppedText = "The line input stopped delivering sound: the recording stopped.";

class CaptureRecorder : public PanelRecorder, private CaptureSink {
 public:
  // The capture's format: 44100 Hz, 16-bit stereo, as the plug-in's.
  static constexpr int kSamplesPerSec = SharedLineIn::kSamplesPerSec, kChannels = SharedLineIn::kChannels,
                       kBitsPerSample = SharedLineIn::kBitsPerSample;

  // A capture of the recorder's own.
  CaptureRecorder(RecordDisk& disk, Clock& clock, WaveInDevice& device,
                  uint64_t maxFileBytes = WavWriter::kMaxFileBytes)
      : recorder_(disk, clock, maxFileBytes),
        own_(new SharedLineIn(device, LineInCapture::kBufferSize)),
        line_(*own_) {}
  // The process's one capture, joined while recording.
  CaptureRecorder(RecordDisk& disk, Clock& clock, SharedLineIn& line,
                  uint64_t maxFileBytes = WavWriter::kMaxFileBytes)
      : recorder_(disk, clock, maxFileBytes), line_(line) {}
  ~CaptureRecorder() override { Stop(); }

  // The file first, so that a folder that cannot be written is said before
  // any sound is taken; then the line input in the capture's format.
  std::string Start(const std::string& folder, const Station& station) override;
  void Retune(const Station& station) override { recorder_.Retune(station); }
  void StationNamed(const Station& named) override { recorder_.StationNamed(named); }
  // A recording that ended by itself ends the capture too.
  std::string Tick() override;
  std::string TakeNotice() override { return recorder_.TakeNotice(); }
  void ExpectSound(bool playing) override { line_.ExpectSound(playing); }
  std::string Stop() override;
  bool Recording() const override { return recorder_.Recording(); }
  std::string HintText() const override { return recorder_.HintText(); }
  std::string FilePath() const { return recorder_.FilePath(); }

 private:
  void OnBlock(const char* data, uint32_t bytes) override;
  bool OnTrouble(CaptureTrouble trouble) override;
  void NoteDropped();

  Recorder recorder_;
  std::unique_ptr<SharedLineIn> own_;
  SharedLineIn& line_;
  long droppedSeen_ = 0;  // the consumer thread's, and Stop's once it has ended
};
