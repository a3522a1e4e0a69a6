#include <windows.h>

#include <cstddef>

#include "../FileSystem.h"
#include "../Host.h"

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
bool Blocked(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_LOCK_VIOLATION;
}

// A reader that has the file open without sharing its deletion (the Windows
// profile functions, another instance) blocks the move for as long as it
// reads, which is a moment: wait that out instead of losing the write. The
// pauses are the host's, so that a test sees them.
template <typename Move>
bool MoveWaitingForReaders(bool wait, Move move) {
  constexpr int kTries = 100;
  constexpr unsigned kWaitMs = 5;
  for (int i = 0; i < kTries; ++i) {
    if (move()) return true;
    if (!wait || !Blocked(GetLastError())) return false;
    CurrentHost().Pause(kWaitMs);
  }
  return false;
}

// The layout of FILE_RENAME_INFO, which the headers of the oldest systems
// the program runs on lack.
struct RenameInfo {
  BOOL replaceIfExists;
  HANDLE rootDirectory;
  DWORD fileNameLength;  // bytes, without the terminator
  WCHAR fileName[1];
};
constexpr int kFileRenameInfo = 3;
using SetFileInformationByHandleFn = BOOL(WINAPI*)(HANDLE, int, LPVOID, DWORD);

// Renaming the file beside through its own open handle is one system call;
// MoveFileEx opens both files again first, which under Wine costs 0.1 to
// 0.3 ms. Systems before Vista lack the call and take the move.
SetFileInformationByHandleFn RenameByHandle() {
  static const SetFileInformationByHandleFn fn =
      reinterpret_cast<SetFileInformationByHandleFn>(reinterpret_cast<void*>(
          GetProcAddress(GetModuleHandleA("kernel32.dll"), "SetFileInformationByHandle")));
  return fn;
}

// The rename request for `path`, as a full path (the call does not resolve a
// relative one on every system); empty when the name cannot be converted.
std::string RenameRequest(const std::string& path) {
  char full[MAX_PATH * 4];
  DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  if (n == 0 || n >= sizeof full) return {};
  int chars = MultiByteToWideChar(CP_ACP, 0, full, static_cast<int>(n), nullptr, 0);
  if (chars <= 0) return {};
  // Room for the terminator and the structure's own padding, which some
  // systems count in the size they expect.
  std::string request(offsetof(RenameInfo, fileName) + (static_cast<size_t>(chars) + 2) * sizeof(WCHAR),
                      '\0');
  auto* info = reinterpret_cast<RenameInfo*>(&request[0]);
  info->replaceIfExists = TRUE;
  info->rootDirectory = nullptr;
  info->fileNameLength = static_cast<DWORD>(chars) * sizeof(WCHAR);
  MultiByteToWideChar(CP_ACP, 0, full, static_cast<int>(n), info->fileName, chars);
  return request;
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

bool ReplaceFileContent(const std::string& path, const std::string& content, bool waitForReaders) {
  // Windows refuses to replace a read-only file, as its profile functions
  // refuse to write one; Wine replaces it. Both refuse here, at once.
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  std::string temp = TempFileFor(path, CurrentProcessId());
  SetFileInformationByHandleFn rename = RenameByHandle();
  std::string request = rename ? RenameRequest(path) : std::string();
  DWORD access = request.empty() ? GENERIC_WRITE : GENERIC_WRITE | DELETE;
  // Once renamed, this handle is open on the settings themselves until it is
  // closed: a reader that comes meanwhile must not be refused.
  HANDLE h = CreateFileA(temp.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = WriteFile(h, content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
            written == content.size();
  // On disk before the rename: after a power cut NTFS may keep the rename
  // and lose unflushed data, leaving settings of zeros.
  ok = ok && FlushFileBuffers(h);
  bool moved = false;
  if (ok && !request.empty()) {
    moved = MoveWaitingForReaders(waitForReaders,
        [&] { return rename(h, kFileRenameInfo, &request[0], static_cast<DWORD>(request.size())) != FALSE; });
    // Refused for another reason than a reader (a file system without the
    // call): the move below tries again.
    ok = moved || !Blocked(GetLastError());
  }
  ok = CloseHandle(h) && ok;
  if (ok && !moved)
    ok = MoveWaitingForReaders(waitForReaders,
        [&] { return MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE; });
  if (!ok) DeleteFileA(temp.c_str());
  return ok;
}
