#pragma once
// A recording's disk in memory, for the recorder's tests.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "record/RecordDisk.h"

// Files in memory; a write fails once the disk's room is used up, or at
// the chosen write.
class MemoryDisk : public RecordDisk {
 public:
  std::map<std::string, std::string> files;
  bool folderWritable = true;
  bool canMakeFolder = true;
  uint64_t room = UINT64_MAX;
  int failWriteAt = -1;  // 0-based number of the write that fails
  int writes = 0;
  // A slow disk: while held, a write waits (on the writer's thread).
  std::atomic<bool> hold{false};
  std::atomic<int> held{0};  // writes that began waiting

  class File : public RecordFile {
   public:
    File(MemoryDisk& disk, std::string& bytes) : disk_(disk), bytes_(bytes) {}
    WriteResult WriteAt(uint64_t offset, const void* data, size_t n) override {
      if (disk_.hold) {
        ++disk_.held;
        while (disk_.hold) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      if (disk_.writes++ == disk_.failWriteAt) return WriteResult::Failed;
      uint64_t grow = offset + n > bytes_.size() ? offset + n - bytes_.size() : 0;
      if (grow > disk_.room) {
        bytes_.resize(bytes_.size() + disk_.room);  // what fitted
        disk_.room = 0;
        return WriteResult::DiskFull;
      }
      disk_.room -= grow;
      if (bytes_.size() < offset + n) bytes_.resize(offset + n);
      bytes_.replace(offset, n, static_cast<const char*>(data), n);
      return WriteResult::Ok;
    }

   private:
    MemoryDisk& disk_;
    std::string& bytes_;
  };

  bool MakeFolder(const std::string&) override { return canMakeFolder; }
  std::unique_ptr<RecordFile> CreateNew(const std::string& path) override {
    if (!folderWritable || files.count(path)) return nullptr;
    return std::make_unique<File>(*this, files[path]);
  }
  bool Exists(const std::string& path) override { return files.count(path) != 0; }
};

