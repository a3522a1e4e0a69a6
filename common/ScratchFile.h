#pragma once
// A file for bytes that need not outlive the process: the timeshift's sound,
// too much to hold in a 32-bit player's address space. Only this process
// sees it, and the system removes it when it closes, also after a crash
// (natively unlinked at once; on Windows opened to be deleted on close).
// One per platform (ScratchFile_posix.cpp, win/ScratchFile_win.cpp).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class ScratchFile {
 public:
  virtual ~ScratchFile() = default;
  // All of the bytes at the offset, or false (a disk that failed or is full).
  virtual bool WriteAt(uint64_t offset, const char* data, size_t bytes) = 0;
  virtual bool ReadAt(uint64_t offset, char* out, size_t bytes) = 0;
};

// A new, empty file in `folder` (the user's temporary folder when empty);
// nullptr when none can be made there.
std::unique_ptr<ScratchFile> OpenScratchFile(const std::string& folder = "");
