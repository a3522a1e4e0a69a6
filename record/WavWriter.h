#pragma once
// A 16-bit PCM WAV file that is valid at every size update: the header, a
// room of fixed size for the cues, then the data chunk, which always ends
// the file. Cues ("cue " and a "LIST"/"adtl" chunk of "labl" names) live in
// that room before the data, so that growing the data never moves them and
// a file cut anywhere after an update still parses. Without a room (cueRoom
// 0) it is the plain 44-byte header before the data, and takes no cues.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "record/RecordDisk.h"

struct WavFormat {
  uint16_t channels = 2;
  uint32_t samplesPerSec = 44100;
  uint16_t bitsPerSample = 16;

  uint16_t BlockAlign() const { return static_cast<uint16_t>(channels * bitsPerSample / 8); }
  uint32_t BytesPerSec() const { return samplesPerSec * BlockAlign(); }
};

class WavWriter {
 public:
  // Room for about 150 cues of ordinary station names.
  static constexpr uint32_t kCueRoom = 8192;
  static constexpr uint32_t kFmtOffset = 12;
  static constexpr uint32_t kCueRoomOffset = kFmtOffset + 24;
  // The RIFF size is 32 bits.
  static constexpr uint64_t kMaxFileBytes = 0xFFFFFFFFull;

  // cueRoom: 0, or 8 bytes and more.
  WavWriter(std::unique_ptr<RecordFile> file, const WavFormat& format, uint32_t cueRoom = kCueRoom);

  // Writes the header with empty data.
  WriteResult Begin();
  // Sound at the end of the data; nothing is written past the WAV size limit.
  WriteResult Append(const void* data, size_t bytes);
  // A cue at the current end of the data, on disk at the next Update; false
  // when the cue room is full (the recording goes on without it).
  bool AddCue(const std::string& label);
  // The last cue's label replaced, where it stands; false without a cue or
  // room for the new label.
  bool RelabelLastCue(const std::string& label);
  // The sound written since the last cue, in bytes (all of it without one).
  uint64_t BytesSinceLastCue() const;
  // Brings the cues and the RIFF and data sizes on disk up to date.
  WriteResult Update();

  uint64_t DataBytes() const { return dataBytes_; }
  uint64_t FileBytes() const { return DataOffset() + dataBytes_; }
  const WavFormat& Format() const { return format_; }

 private:
  struct Cue {
    uint32_t sample;
    std::string label;
  };
  std::string CueRoomBytes(const std::vector<Cue>& cues) const;
  uint32_t DataHeaderOffset() const { return kCueRoomOffset + cueRoom_; }
  uint32_t DataOffset() const { return DataHeaderOffset() + 8; }

  std::unique_ptr<RecordFile> file_;
  WavFormat format_;
  uint32_t cueRoom_;
  uint64_t dataBytes_ = 0;
  std::vector<Cue> cues_;
  bool cuesDirty_ = false;
};
