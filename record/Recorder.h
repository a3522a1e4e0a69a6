#pragma once
// One recording of the line input into WAV files: what the panel's record
// command, its status tick and a retune call, and what the writer thread
// feeds. The capture's callback never calls it: it hands full blocks to the
// writer thread, which calls Write.
//
// The interface thread never waits for the disk: the writer holds the file
// across its writes, and what the interface reads (recording, hint, the end's
// message) is a copy kept under a lock of its own that no disk write holds.
// Only Start and Stop, which the user asked for, write from the interface
// thread. A recording longer than one WAV file holds goes on in a numbered
// next file ("..._2.wav"), each valid on its own, with the station's cue.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "record/RecordDisk.h"
#include "record/RecordNames.h"
#include "record/WavWriter.h"

class Recorder {
 public:
  // The sizes on disk are brought up to date at least this often.
  static constexpr int64_t kUpdateMs = 1000;

  // maxFileBytes: where a file ends and the next one begins (a test's
  // small limit; the WAV format's own otherwise).
  Recorder(RecordDisk& disk, Clock& clock, uint64_t maxFileBytes = WavWriter::kMaxFileBytes);
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // Makes the folder and the file; the message of why not (nothing has
  // been recorded then), or "" when the recording runs.
  std::string Start(const std::string& folder, const Station& station, const WavFormat& format);
  // Writer thread: sound captured.
  void Write(const void* data, size_t bytes);
  // Sound the capture dropped, never written (the writer fell behind).
  void Lost(uint64_t bytes);
  // The line input stopped: the recording ends with `why`, said at the next Tick.
  void End(const std::string& why);
  // A word for the user while the recording goes on, said at the next TakeNotice.
  void Notice(const std::string& text);
  // The card was tuned elsewhere: a cue with the new station, written with
  // the writer's next block.
  void Retune(const Station& station);
  // The station on the air says its name (RDS's PS): the last cue, when it
  // is that frequency's and bears no channel's name, is labelled with it
  // while the recording is within kNamingMs of that cue; later, or for a
  // named cue, nothing changes. Never a second cue: a name confirmed after
  // the tune belongs where the station began.
  void StationNamed(const Station& named);
  static constexpr int64_t kNamingMs = 30000;
  // Each status tick: the message of a recording that ended by itself
  // (a failed write, the line input gone), once; else "".
  std::string Tick();
  std::string TakeNotice();
  // Sizes written and the file closed; what the user must hear of the
  // recording's end (sound lost), or "".
  std::string Stop();

  bool Recording() const;
  // The hint line while recording; "" otherwise.
  std::string HintText() const;
  // The file being written (the last one, once ended).
  std::string FilePath() const;

 private:
  // Under writing_.
  void FailLocked(const std::string& why);
  void UpdateLocked(int64_t now);
  bool NextFileLocked();
  void PublishLocked();
  std::string LostText() const;

  RecordDisk& disk_;
  Clock& clock_;
  const uint64_t maxFileBytes_;

  std::mutex writing_;  // held across every write of the file
  std::unique_ptr<WavWriter> wav_;
  WavFormat format_;  // set by Start under both locks
  std::string firstPath_;
  int fileNumber_ = 1;
  uint64_t earlierBytes_ = 0;  // data and files before the current file
  uint64_t earlierFileBytes_ = 0;
  int64_t lastUpdateMs_ = 0;
  Station onAir_;  // the station of the last cue
  bool onAirNamed_ = false;  // its label is a name it sent

  mutable std::mutex state_;  // never held across a disk write; taken after writing_
  bool recording_ = false;
  std::string path_;
  uint64_t dataBytes_ = 0, fileBytes_ = 0, lostBytes_ = 0;
  struct CueChange {
    Station station;
    bool naming;  // the station's own name for the last cue, not a cue of its own
  };
  std::vector<CueChange> cues_;  // waiting for the writer, in order
  void TakeCuesLocked();
  std::string failure_, notice_;
};
