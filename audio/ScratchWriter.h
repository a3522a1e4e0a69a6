#pragma once
// A scratch file whose writes reach the disk on a thread of their own, so
// that the one who writes (the playback's thread, for the live pause) never
// waits for the disk: each write is copied into a bounded queue in memory
// and handed to the disk in order; a read sees the writes still queued.
//
// A disk slower than the sound fills the queue: the write that finds it
// full fails at once, as one to a full disk would, and so does every call
// after the disk refused a queued write. The ring above (audio/Timeshift.h)
// then drops what it kept and goes on live.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "common/ScratchFile.h"

class ScratchWriter : public ScratchFile {
 public:
  // The file's writes queue up to mostQueuedBytes.
  ScratchWriter(std::unique_ptr<ScratchFile> file, size_t mostQueuedBytes);
  // Returns at once: the queued writes are dropped, and the file closes
  // when the write in progress, if any, is done.
  ~ScratchWriter() override;
  ScratchWriter(const ScratchWriter&) = delete;
  ScratchWriter& operator=(const ScratchWriter&) = delete;

  bool WriteAt(uint64_t offset, const char* data, size_t bytes) override;
  bool ReadAt(uint64_t offset, char* out, size_t bytes) override;

  // Bytes queued and not yet on the disk.
  size_t QueuedBytes() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};
