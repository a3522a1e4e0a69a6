#pragma once
// A scratch file in memory that a test may fill up, make unreadable or slow.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "common/ScratchFile.h"

class ScratchInMemory : public ScratchFile {
 public:
  uint64_t roomBytes = UINT64_MAX;  // a write reaching past it fails: the disk is full
  bool failReads = false;
  std::atomic<uint64_t> written{0};
  // A slow disk, as the recorder's MemoryDisk: while held, a write waits
  // (on the writer's thread).
  std::atomic<bool> hold{false};
  std::atomic<int> held{0};  // writes that began waiting

  bool WriteAt(uint64_t offset, const char* data, size_t bytes) override {
    if (hold) {
      ++held;
      while (hold) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::lock_guard<std::mutex> lock(lock_);
    if (offset + bytes > roomBytes) return false;
    if (bytes_.size() < offset + bytes) bytes_.resize(static_cast<size_t>(offset + bytes));
    std::memcpy(bytes_.data() + offset, data, bytes);
    written += bytes;
    return true;
  }
  bool ReadAt(uint64_t offset, char* out, size_t bytes) override {
    std::lock_guard<std::mutex> lock(lock_);
    if (failReads || offset + bytes > bytes_.size()) return false;
    std::memcpy(out, bytes_.data() + offset, bytes);
    return true;
  }

 private:
  std::mutex lock_;
  std::vector<char> bytes_;
};
