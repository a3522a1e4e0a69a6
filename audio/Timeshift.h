#pragma once
// The timeshift's ring: the last stretch of what the capture recorded, and
// where in it the listener is. Positions are byte counts since the stream
// began; the ring holds [Oldest, Live), and the listener reads from ReadAt.
// The sound is kept in a scratch file on disk, written and read a window at
// a time: only the window being filled and the one being read are held in
// memory, whatever the ring's length (30 minutes are 318 MB, more than a
// 32-bit player can spare). A disk that fails or is full ends the keeping:
// what was kept is lost, the reader is live, and from then on the ring is
// one piece in memory, which only hands the live sound on.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/ScratchFile.h"

// What the plug-in says, once, when the disk fails under its ring.
constexpr const char* kTimeshiftDiskText =
    "The timeshift's file in the temporary folder could not be written or read back (is the disk full?). "
    "The stream goes on live, without pause or seeking, until it is played again.";

class Timeshift {
 public:
  // The ring's length is whole pieces; each is whole windows, so that a
  // window written or read never crosses the ring's wrap.
  static constexpr size_t kPieceBytes = 1 << 20;
  static constexpr size_t kWindowBytes = 64 << 10;

  // An empty ring for capacityBytes (rounded up to whole pieces; 0 keeps
  // nothing) of sound at bytesPerSecond, sought in blocks of blockBytes,
  // which a piece holds a whole number of. It is kept in `file`, by default
  // a new scratch file in the user's temporary folder; without one it keeps
  // nothing and DiskFailed. Throws bad_alloc.
  void Reset(uint64_t capacityBytes, uint32_t bytesPerSecond, uint32_t blockBytes);
  void Reset(uint64_t capacityBytes, uint32_t bytesPerSecond, uint32_t blockBytes, std::unique_ptr<ScratchFile> file);
  // Releases the windows and the file.
  void Clear();

  // Appends at the live end; when full the oldest goes, and a reader behind
  // it moves on to the oldest that is left. Returns the bytes kept.
  size_t Append(const char* data, size_t bytes);
  // Up to `bytes` from the read position on; returns how many.
  size_t Read(char* out, size_t bytes);

  uint64_t Oldest() const { return live_ - stored_; }
  uint64_t Live() const { return live_; }
  uint64_t ReadAt() const { return read_; }
  uint64_t Behind() const { return live_ - read_; }
  uint64_t Capacity() const { return capacity_; }
  // The disk took no more, or gave back nothing (or no file could be made):
  // since then only the live sound passes, until the next Reset.
  bool DiskFailed() const { return failed_; }
  // Whether the ring keeps sound to go back to.
  bool Keeps() const { return capacity_ > 0 && !failed_; }

  // What the player's seek bar shows: the span kept, and the read position
  // within it, in ms.
  int LengthMs() const { return ToMs(stored_); }
  int PositionMs() const { return ToMs(read_ - Oldest()); }
  // Moves the read position to ms after the oldest, on a block; within a
  // block of the live end, or past it, is live. Negative is the oldest.
  void SeekMs(int64_t ms);

 private:
  int ToMs(uint64_t bytes) const;
  void Fail();
  bool FlushWindow();
  // The window of the file that holds `position` (below flushed_), read in
  // when it is not the one held.
  const char* FromDisk(uint64_t position, size_t& available);

  std::unique_ptr<ScratchFile> file_;
  std::vector<char> writing_, reading_;
  // writing_ holds [flushed_, live_); reading_ holds the file's bytes of
  // [readFrom_, readFrom_ + readBytes_).
  uint64_t flushed_ = 0, readFrom_ = 0, readBytes_ = 0;
  uint64_t capacity_ = 0, stored_ = 0, live_ = 0, read_ = 0;
  uint32_t bytesPerSecond_ = 1, blockBytes_ = 1;
  bool failed_ = false;
};
