#include <windows.h>

#include <string>

#include "common/FileSystem.h"
#include "common/win/WideText.h"
#include "record/RecordDisk.h"

namespace {

class WinRecordFile : public RecordFile {
 public:
  explicit WinRecordFile(HANDLE file) : file_(file) {}
  ~WinRecordFile() override { CloseHandle(file_); }

  WriteResult WriteAt(uint64_t offset, const void* data, size_t bytes) override {
    if (WriteFileAt(reinterpret_cast<intptr_t>(file_), offset, static_cast<const char*>(data), bytes))
      return WriteResult::Ok;
    DWORD error = GetLastError();
    return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL ? WriteResult::DiskFull : WriteResult::Failed;
  }

 private:
  HANDLE file_;
};

class WinRecordDisk : public RecordDisk {
 public:
  bool MakeFolder(const std::string& path) override {
    std::wstring wide = WideFromUtf8(path);
    DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return CreateDirectoryW(wide.c_str(), nullptr) != 0;
  }

  std::unique_ptr<RecordFile> CreateNew(const std::string& path) override {
    // Others may read a recording while it grows.
    HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    return std::make_unique<WinRecordFile>(file);
  }

  bool Exists(const std::string& path) override {
    return GetFileAttributesW(WideFromUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  std::string NameInPath(const std::string& settingsText) override { return Utf8FromAnsi(settingsText); }
};

}  // namespace

RecordDisk& PlatformRecordDisk() {
  static WinRecordDisk disk;
  return disk;
}
