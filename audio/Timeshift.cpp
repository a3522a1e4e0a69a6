#include "audio/Timeshift.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Where the sound goes once the disk failed: a piece in memory, so that the
// stream still passes from the writer to the reader, live.
class MemoryScratch : public ScratchFile {
 public:
  explicit MemoryScratch(size_t bytes) : bytes_(bytes) {}
  bool WriteAt(uint64_t offset, const char* data, size_t bytes) override {
    if (offset + bytes > bytes_.size()) return false;
    std::memcpy(bytes_.data() + offset, data, bytes);
    return true;
  }
  bool ReadAt(uint64_t offset, char* out, size_t bytes) override {
    if (offset + bytes > bytes_.size()) return false;
    std::memcpy(out, bytes_.data() + offset, bytes);
    return true;
  }

 private:
  std::vector<char> bytes_;
};

}  // namespace

void Timeshift::Reset(uint64_t capacityBytes, uint32_t bytesPerSecond, uint32_t blockBytes) {
  Reset(capacityBytes, bytesPerSecond, blockBytes, capacityBytes > 0 ? OpenScratchFile() : nullptr);
}

void Timeshift::Reset(uint64_t capacityBytes, uint32_t bytesPerSecond, uint32_t blockBytes,
                      std::unique_ptr<ScratchFile> file) {
  Clear();
  bytesPerSecond_ = bytesPerSecond ? bytesPerSecond : 1;
  blockBytes_ = blockBytes ? blockBytes : 1;
  if (capacityBytes == 0) return;
  writing_.resize(kWindowBytes);
  reading_.resize(kWindowBytes);
  file_ = std::move(file);
  capacity_ = (capacityBytes + kPieceBytes - 1) / kPieceBytes * kPieceBytes;
  if (!file_) Fail();
}

void Timeshift::Clear() {
  file_.reset();
  std::vector<char>().swap(writing_);
  std::vector<char>().swap(reading_);
  flushed_ = readFrom_ = readBytes_ = 0;
  capacity_ = stored_ = live_ = read_ = 0;
  failed_ = false;
}

void Timeshift::Fail() {
  failed_ = true;
  // What was kept is gone: the reader is live, and the window being filled
  // starts where a window of the ring would.
  stored_ = 0;
  read_ = live_;
  flushed_ = live_ - live_ % kWindowBytes;
  readBytes_ = 0;
  file_.reset();
  capacity_ = 0;
  try {
    file_ = std::make_unique<MemoryScratch>(kPieceBytes);
    capacity_ = kPieceBytes;
  } catch (const std::bad_alloc&) {
  }
}

bool Timeshift::FlushWindow() {
  if (!file_->WriteAt(flushed_ % capacity_, writing_.data(), kWindowBytes)) return false;
  flushed_ += kWindowBytes;
  return true;
}

size_t Timeshift::Append(const char* data, size_t bytes) {
  size_t done = 0;
  while (done < bytes && capacity_ > 0) {
    const size_t at = static_cast<size_t>(live_ - flushed_);
    const size_t n = std::min(kWindowBytes - at, bytes - done);
    std::memcpy(writing_.data() + at, data + done, n);
    done += n;
    live_ += n;
    stored_ = std::min<uint64_t>(stored_ + n, capacity_);
    if (live_ - flushed_ == kWindowBytes && !FlushWindow()) Fail();
  }
  read_ = std::max(read_, Oldest());
  return done;
}

const char* Timeshift::FromDisk(uint64_t position, size_t& available) {
  if (position < readFrom_ || position >= readFrom_ + readBytes_) {
    const uint64_t from = position - position % kWindowBytes;
    const size_t n = static_cast<size_t>(std::min<uint64_t>(kWindowBytes, flushed_ - from));
    readBytes_ = 0;
    if (!file_->ReadAt(from % capacity_, reading_.data(), n)) return nullptr;
    readFrom_ = from;
    readBytes_ = n;
  }
  available = static_cast<size_t>(readFrom_ + readBytes_ - position);
  return reading_.data() + (position - readFrom_);
}

size_t Timeshift::Read(char* out, size_t bytes) {
  size_t done = 0;
  while (done < bytes && read_ < live_) {
    const char* from = nullptr;
    size_t available = 0;
    if (read_ >= flushed_) {
      from = writing_.data() + (read_ - flushed_);
      available = static_cast<size_t>(live_ - read_);
    } else if (!(from = FromDisk(read_, available))) {
      Fail();
      return done;
    }
    const size_t n = std::min(available, bytes - done);
    std::memcpy(out + done, from, n);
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
