#pragma once
// A scratch file in memory that a test may fill up or make unreadable.

#include <cstdint>
#include <cstring>
#include <vector>

#include "common/ScratchFile.h"

class ScratchInMemory : public ScratchFile {
 public:
  uint64_t roomBytes = UINT64_MAX;  // a write reaching past it fails: the disk is full
  bool failReads = false;
  uint64_t written = 0;

  bool WriteAt(uint64_t offset, const char* data, size_t bytes) override {
    if (offset + bytes > roomBytes) return false;
    if (bytes_.size() < offset + bytes) bytes_.resize(static_cast<size_t>(offset + bytes));
    std::memcpy(bytes_.data() + offset, data, bytes);
    written += bytes;
    return true;
  }
  bool ReadAt(uint64_t offset, char* out, size_t bytes) override {
    if (failReads || offset + bytes > bytes_.size()) return false;
    std::memcpy(out, bytes_.data() + offset, bytes);
    return true;
  }

 private:
  std::vector<char> bytes_;
};
