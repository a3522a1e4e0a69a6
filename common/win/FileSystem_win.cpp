#include <windows.h>

#include "../FileSystem.h"

FileStamp StampFile(const std::string& path) {
  FileStamp stamp;
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return stamp;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return stamp;
  stamp.exists = true;
  stamp.size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  stamp.modifiedTicks =
      static_cast<int64_t>((static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                           data.ftLastWriteTime.dwLowDateTime);
  return stamp;
}

bool FileExists(const std::string& path) {
  return StampFile(path).exists;
}

bool ReadWholeFile(const std::string& path, std::string& content) {
  content.clear();
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  char buf[16384];
  DWORD n = 0;
  bool ok = true;
  for (;;) {
    if (!ReadFile(h, buf, sizeof buf, &n, nullptr)) {
      ok = false;
      break;
    }
    if (n == 0) break;
    content.append(buf, n);
  }
  CloseHandle(h);
  if (!ok) content.clear();
  return ok;
}

namespace {
// A reader that has the file open without sharing its deletion (the Windows
// profile functions, another instance) blocks the move for as long as it
// reads, which is a moment: wait that out instead of losing the write.
bool MoveOver(const std::string& temp, const std::string& path) {
  constexpr int kTries = 100;
  constexpr DWORD kWaitMs = 5;
  for (int i = 0; i < kTries; ++i) {
    if (MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    DWORD error = GetLastError();
    if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED && error != ERROR_LOCK_VIOLATION)
      return false;
    Sleep(kWaitMs);
  }
  return false;
}
}  // namespace

unsigned long CurrentProcessId() {
  return GetCurrentProcessId();
}

bool ProcessRunning(unsigned long pid) {
  HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, pid);
  if (!h) return GetLastError() == ERROR_ACCESS_DENIED;
  bool running = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
  CloseHandle(h);
  return running;
}

bool ReplaceFileContent(const std::string& path, const std::string& content) {
  std::string temp = TempFileFor(path, CurrentProcessId());
  HANDLE h =
      CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = WriteFile(h, content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
            written == content.size();
  ok = CloseHandle(h) && ok;
  if (ok) ok = MoveOver(temp, path);
  if (!ok) DeleteFileA(temp.c_str());
  return ok;
}
