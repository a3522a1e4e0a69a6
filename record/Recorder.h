#pragma once
// One recording of the line input into a WAV file: what the panel's record
// command, its status tick and a retune call, and what the writer thread
// feeds. The capture's callback never calls it: it hands full blocks to the
// writer thread, which calls Write.

#include <cstdint>
#include <mutex>
#include <string>

#include "common/Clock.h"
#include "record/RecordDisk.h"
#include "record/RecordNames.h"
#include "record/WavWriter.h"

class Recorder {
 public:
  // The sizes on disk are brought up to date at least this often.
  static constexpr int64_t kUpdateMs = 1000;

  Recorder(RecordDisk& disk, Clock& clock);
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // Makes the folder and the file; the message of why not (nothing has
  // been recorded then), or "" when the recording runs.
  std::string Start(const std::string& folder, const Station& station, const WavFormat& format);
  // Writer thread: sound captured.
  void Write(const void* data, size_t bytes);
  // The card was tuned elsewhere: a cue with the new station.
  void Retune(const Station& station);
  // Each status tick: sizes up to date; a write that failed on the writer
  // thread ends the recording here. Returns the message of that end, or "".
  std::string Tick();
  // Sizes written and the file closed.
  void Stop();

  bool Recording() const;
  // The hint line while recording; "" otherwise.
  std::string HintText() const;
  std::string FilePath() const;

 private:
  void UpdateLocked(int64_t now);
  void FailLocked(WriteResult result);

  RecordDisk& disk_;
  Clock& clock_;
  mutable std::mutex lock_;
  std::unique_ptr<WavWriter> wav_;
  std::string path_;
  int64_t lastUpdateMs_ = 0;
  std::string failure_;
};
