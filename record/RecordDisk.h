#pragma once
// The file operations a recording makes, behind an interface so that tests
// can fill the disk or fail a write at any moment. One implementation per
// platform (RecordDisk_posix.cpp, win/RecordDisk_win.cpp).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

enum class WriteResult { Ok, DiskFull, Failed, TooLarge };

class RecordFile {
 public:
  virtual ~RecordFile() = default;
  // All of the bytes at the offset, or a failure (a part may have been written).
  virtual WriteResult WriteAt(uint64_t offset, const void* data, size_t bytes) = 0;
};

class RecordDisk {
 public:
  virtual ~RecordDisk() = default;
  // True when the folder exists or was made.
  virtual bool MakeFolder(const std::string& path) = 0;
  // A new file for writing; null when the name is taken or cannot be created.
  virtual std::unique_ptr<RecordFile> CreateNew(const std::string& path) = 0;
  virtual bool Exists(const std::string& path) = 0;
  // A file name made of the settings' text, in the encoding of paths: on
  // Windows the settings are ANSI and paths UTF-8.
  virtual std::string NameInPath(const std::string& settingsText) { return settingsText; }
};

RecordDisk& PlatformRecordDisk();
