#include "common/ScratchFile.h"

#include <windows.h>

#include "common/FileSystem.h"
#include "common/win/WideText.h"

namespace {

class WinScratchFile : public ScratchFile {
 public:
  explicit WinScratchFile(HANDLE file) : file_(file) {}
  ~WinScratchFile() override { CloseHandle(file_); }
  bool WriteAt(uint64_t offset, const char* data, size_t bytes) override {
    return WriteFileAt(reinterpret_cast<intptr_t>(file_), offset, data, bytes);
  }
  bool ReadAt(uint64_t offset, char* out, size_t bytes) override {
    return ReadFileAt(reinterpret_cast<intptr_t>(file_), offset, out, bytes);
  }

 private:
  HANDLE file_;
};

}  // namespace

std::unique_ptr<ScratchFile> OpenScratchFile(const std::string& folder) {
  std::wstring dir;
  if (folder.empty()) {
    wchar_t temp[MAX_PATH + 1] = {};
    DWORD n = GetTempPathW(MAX_PATH + 1, temp);
    if (n == 0 || n > MAX_PATH) return nullptr;
    dir = temp;
  } else {
    dir = WideFromUtf8(folder);
  }
  wchar_t name[MAX_PATH] = {};
  // Creates the file under a name of its own; it is opened again below to be
  // deleted on close, which only a new handle can ask for.
  if (!GetTempFileNameW(dir.c_str(), L"eth", 0, name)) return nullptr;
  HANDLE file = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DeleteFileW(name);
    return nullptr;
  }
  return std::make_unique<WinScratchFile>(file);
}
