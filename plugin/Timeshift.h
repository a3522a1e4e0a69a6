#pragma once
// The timeshift's ring: the last stretch of what the capture recorded, and
// where in it the player is. Positions are byte counts since the stream
// began; the ring holds [Oldest, Live), and the player reads from ReadAt.
// Storage is taken in pieces as the ring first fills, so a listener who
// never pauses pays only for what is kept; a piece that cannot be had ends
// the growth there, and the oldest sound goes sooner.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class Timeshift {
 public:
  static constexpr size_t kPieceBytes = 1 << 20;

  // An empty ring for capacityBytes (rounded up to whole pieces; 0 keeps
  // nothing) of sound at bytesPerSecond, read and sought in blocks of
  // blockBytes, which a piece holds a whole number of. Throws bad_alloc.
  void Reset(uint64_t capacityBytes, uint32_t bytesPerSecond, uint32_t blockBytes);
  // Releases the storage.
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

  // What the player's seek bar shows: the span kept, and the read position
  // within it, in ms.
  int LengthMs() const { return ToMs(stored_); }
  int PositionMs() const { return ToMs(read_ - Oldest()); }
  // Moves the read position to ms after the oldest, on a block; within a
  // block of the live end, or past it, is live. Negative is the oldest.
  void SeekMs(int64_t ms);

 private:
  int ToMs(uint64_t bytes) const;
  char* At(uint64_t position);

  struct FreePiece {
    void operator()(char* piece) const;
  };
  using Piece = std::unique_ptr<char, FreePiece>;
  std::vector<Piece> pieces_;
  uint64_t capacity_ = 0, stored_ = 0, live_ = 0, read_ = 0;
  uint32_t bytesPerSecond_ = 1, blockBytes_ = 1;
};
