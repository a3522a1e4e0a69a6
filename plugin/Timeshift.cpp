#include "plugin/Timeshift.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

void Timeshift::Reset(uint64_t capacityBytes, uint32_t bytesPerSecond, uint32_t blockBytes) {
  Clear();
  bytesPerSecond_ = bytesPerSecond ? bytesPerSecond : 1;
  blockBytes_ = blockBytes ? blockBytes : 1;
  uint64_t pieces = (capacityBytes + kPieceBytes - 1) / kPieceBytes;
  pieces_.resize(static_cast<size_t>(pieces));
  capacity_ = pieces * kPieceBytes;
}

void Timeshift::FreePiece::operator()(char* piece) const {
  std::free(piece);
}

void Timeshift::Clear() {
  std::vector<Piece>().swap(pieces_);
  capacity_ = stored_ = live_ = read_ = 0;
}

char* Timeshift::At(uint64_t position) {
  uint64_t at = position % capacity_;
  auto& piece = pieces_[static_cast<size_t>(at / kPieceBytes)];
  if (!piece) {
    piece.reset(static_cast<char*>(std::malloc(kPieceBytes)));
    // Only the first fill takes new pieces, so every position written so
    // far lies below this one and keeps its place in the smaller ring.
    if (!piece) {
      capacity_ = at - at % kPieceBytes;
      return nullptr;
    }
  }
  return piece.get() + at % kPieceBytes;
}

size_t Timeshift::Append(const char* data, size_t bytes) {
  size_t done = 0;
  while (done < bytes && capacity_ > 0) {
    char* to = At(live_);
    if (!to) continue;  // the ring stopped growing: place it in the smaller one
    size_t room = kPieceBytes - static_cast<size_t>(live_ % capacity_ % kPieceBytes);
    size_t n = std::min(room, bytes - done);
    std::memcpy(to, data + done, n);
    done += n;
    live_ += n;
    stored_ = std::min<uint64_t>(stored_ + n, capacity_);
  }
  read_ = std::max(read_, Oldest());
  return done;
}

size_t Timeshift::Read(char* out, size_t bytes) {
  size_t done = 0;
  while (done < bytes && read_ < live_) {
    size_t room = kPieceBytes - static_cast<size_t>(read_ % capacity_ % kPieceBytes);
    size_t n = static_cast<size_t>(std::min<uint64_t>({room, bytes - done, live_ - read_}));
    std::memcpy(out + done, At(read_), n);
    done += n;
    read_ += n;
  }
  return done;
}

int Timeshift::ToMs(uint64_t bytes) const {
  return static_cast<int>(bytes * 1000 / bytesPerSecond_);
}

void Timeshift::SeekMs(int64_t ms) {
  uint64_t offset = ms <= 0 ? 0 : static_cast<uint64_t>(ms) * bytesPerSecond_ / 1000;
  uint64_t target = Oldest() + offset;
  if (target + blockBytes_ > live_) {
    read_ = live_;
    return;
  }
  read_ = target - target % blockBytes_;
  read_ = std::max(read_, Oldest());
}
