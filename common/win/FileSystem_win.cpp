#include <windows.h>

#include <cstddef>
#include <filesystem>
#include <utility>

#include "../FileSystem.h"
#include "../Host.h"
#include "FileSecurity.h"
#include "WideText.h"

std::filesystem::path SystemPath(const std::string& path) {
  return std::filesystem::path(WideFromUtf8(path));
}

std::string PathText(const std::filesystem::path& path) {
  return Utf8FromWide(path.wstring());
}

FileStamp StampFile(const std::string& path) {
  FileStamp stamp;
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(WideFromUtf8(path).c_str(), GetFileExInfoStandard, &data)) return stamp;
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
  HANDLE h = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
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

BoundedRead ReadDiskFile(const std::string& path, uint64_t limit, std::string& content) {
  content.clear();
  HANDLE h = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return BoundedRead::Unreadable;
  LARGE_INTEGER size;
  BoundedRead result = BoundedRead::Read;
  // A volume is a disk too, but it has no size of a file.
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileSizeEx(h, &size))
    result = BoundedRead::NotAFile;
  else if (static_cast<uint64_t>(size.QuadPart) > limit)
    result = BoundedRead::TooLarge;
  char buf[16384];
  while (result == BoundedRead::Read) {
    DWORD n = 0;
    if (!ReadFile(h, buf, sizeof buf, &n, nullptr)) result = BoundedRead::Unreadable;
    if (result != BoundedRead::Read || n == 0) break;
    if (content.size() + n > limit) result = BoundedRead::TooLarge;
    else content.append(buf, n);
  }
  CloseHandle(h);
  if (result != BoundedRead::Read) content.clear();
  return result;
}

bool FlushToDisk(intptr_t file) {
  return FlushFileBuffers(reinterpret_cast<HANDLE>(file)) != FALSE;
}

namespace {
template <typename Call, typename Bytes>
bool AllAt(Call call, intptr_t file, uint64_t offset, Bytes* p, size_t bytes) {
  while (bytes > 0) {
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD chunk = bytes > 0x10000000 ? 0x10000000 : static_cast<DWORD>(bytes);
    DWORD n = 0;
    if (!call(reinterpret_cast<HANDLE>(file), p, chunk, &n, &at)) return false;
    if (n == 0) {
      SetLastError(ERROR_HANDLE_EOF);
      return false;
    }
    p += n;
    bytes -= n;
    offset += n;
  }
  return true;
}
}  // namespace

bool WriteFileAt(intptr_t file, uint64_t offset, const char* data, size_t bytes) {
  return AllAt(WriteFile, file, offset, data, bytes);
}

bool ReadFileAt(intptr_t file, uint64_t offset, char* out, size_t bytes) {
  return AllAt(ReadFile, file, offset, out, bytes);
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
// relative one on every system); empty when the name cannot be resolved.
std::string RenameRequest(const std::wstring& path) {
  DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return {};
  std::wstring full(size, L'\0');
  DWORD chars = GetFullPathNameW(path.c_str(), size, &full[0], nullptr);
  if (chars == 0 || chars >= size) return {};
  // Room for the terminator and the structure's own padding, which some
  // systems count in the size they expect.
  std::string request(offsetof(RenameInfo, fileName) + (static_cast<size_t>(chars) + 2) * sizeof(WCHAR),
                      '\0');
  auto* info = reinterpret_cast<RenameInfo*>(&request[0]);
  info->replaceIfExists = TRUE;
  info->rootDirectory = nullptr;
  info->fileNameLength = chars * sizeof(WCHAR);
  full.copy(info->fileName, chars);
  return request;
}

// Windows refuses to replace a read-only file, as its profile functions
// refuse to write one; Wine replaces it. Both refuse here, at once.
bool ReadOnly(DWORD attributes) {
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY)) return false;
  SetLastError(ERROR_ACCESS_DENIED);
  return true;
}

// ReplaceFileW gives the new content the replaced file's security,
// attributes and creation time, so that a grant the installer put on the
// file survives the first write by another account. Wine's keeps none of
// them and moves the settings away before it moves the new file in (a kill
// between leaves no settings; a blocked move leaves its own temporary file),
// so there the rename through the handle stays.
bool ReplaceFileKeepsSecurity() {
  static const bool keeps = GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") == nullptr;
  return keeps;
}

}  // namespace

std::vector<BYTE> FileAccessList(const std::wstring& path) {
  DWORD needed = 0;
  GetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &needed);
  std::vector<BYTE> descriptor(needed);
  if (needed == 0 ||
      !GetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, descriptor.data(), needed, &needed))
    return {};
  return descriptor;
}

bool MoveKeepingAccessList(const std::wstring& from, const std::wstring& to, std::vector<BYTE> accessList,
                           bool waitForReaders) {
  // Before the move, so that the file never bears its name without the
  // grant. The file beside is ours, and its owner may set its list; where
  // that still fails the content matters more, and it moves all the same.
  if (!accessList.empty())
    SetFileSecurityW(from.c_str(), DACL_SECURITY_INFORMATION, accessList.data());
  return MoveWaitingForReaders(
      waitForReaders, [&] { return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE; });
}

namespace {
// Should the swap fail half-way, the new content is still under the
// temporary name: moving it finishes the write. The replaced file's access
// list is read first, since after ERROR_UNABLE_TO_MOVE_REPLACEMENT the file
// is gone, and the temporary one bears the folder's inherited list: the
// installer's grant would be lost with it.
bool ReplaceKeepingSecurity(const std::wstring& path, const std::wstring& temp, bool wait) {
  std::vector<BYTE> accessList = FileAccessList(path);
  bool swapped = MoveWaitingForReaders(wait, [&] {
    return ReplaceFileW(path.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                        nullptr) != FALSE;
  });
  if (swapped) return true;
  DWORD error = GetLastError();
  if (Blocked(error) || error == ERROR_UNABLE_TO_REMOVE_REPLACED) return false;
  // ERROR_UNABLE_TO_MOVE_REPLACEMENT(_2), or a file system without the call.
  return MoveKeepingAccessList(temp, path, std::move(accessList), wait);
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

ReplaceResult TryReplaceFileContent(const std::string& path, const std::string& content, bool waitForReaders) {
  // Windows refuses to rename over a file that is open.
  LetGoOfKeptFile(path);
  const std::wstring widePath = WideFromUtf8(path);
  DWORD attributes = GetFileAttributesW(widePath.c_str());
  if (ReadOnly(attributes)) return ReplaceResult::Failed;
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  const std::wstring temp = WideFromUtf8(TempFileFor(path, CurrentProcessId()));
  // A new file has no security of its own to keep: it takes the rename
  // through its own handle, one call where MoveFileEx opens both files again.
  const bool keepSecurity = exists && ReplaceFileKeepsSecurity();
  SetFileInformationByHandleFn rename = keepSecurity ? nullptr : RenameByHandle();
  std::string request = rename ? RenameRequest(widePath) : std::string();
  DWORD access = request.empty() ? GENERIC_WRITE : GENERIC_WRITE | DELETE;
  // Once renamed, this handle is open on the settings themselves until it is
  // closed: a reader that comes meanwhile must not be refused.
  HANDLE h = CreateFileW(temp.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    // A folder the user may not create files in, as Program Files is to a
    // standard user; the file itself may still grant writing.
    return exists && GetLastError() == ERROR_ACCESS_DENIED ? ReplaceResult::NoFileBeside : ReplaceResult::Failed;
  }
  DWORD written = 0;
  bool ok = WriteFile(h, content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
            written == content.size();
  // On disk before the rename: after a power cut NTFS may keep the rename
  // and lose unflushed data, leaving settings of zeros.
  ok = ok && CurrentFileSystem().Flush(reinterpret_cast<intptr_t>(h));
  bool moved = false;
  if (ok && !request.empty()) {
    moved = MoveWaitingForReaders(waitForReaders,
        [&] { return rename(h, kFileRenameInfo, &request[0], static_cast<DWORD>(request.size())) != FALSE; });
    // Refused for another reason than a reader (a file system without the
    // call): the move below tries again.
    ok = moved || !Blocked(GetLastError());
  }
  ok = CloseHandle(h) && ok;
  if (ok && !moved) {
    ok = keepSecurity ? ReplaceKeepingSecurity(widePath, temp, waitForReaders)
                : MoveWaitingForReaders(waitForReaders, [&] {
                    return MoveFileExW(temp.c_str(), widePath.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
                  });
  }
  if (!ok) DeleteFileW(temp.c_str());
  return ok ? ReplaceResult::Replaced : ReplaceResult::Failed;
}

intptr_t OpenForRewrite(const std::string& path, bool waitForReaders) {
  const std::wstring widePath = WideFromUtf8(path);
  if (ReadOnly(GetFileAttributesW(widePath.c_str()))) return -1;
  HANDLE h = INVALID_HANDLE_VALUE;
  // Readers that share neither writing (the Windows profile functions while
  // they read) hold the open back for a moment, as they hold a move.
  MoveWaitingForReaders(waitForReaders, [&] {
    h = CreateFileW(widePath.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    return h != INVALID_HANDLE_VALUE;
  });
  return reinterpret_cast<intptr_t>(h);
}

bool RewriteOpenFile(intptr_t file, const InPlaceEdit& edit, bool flush) {
  HANDLE h = reinterpret_cast<HANDLE>(file);
  auto seek = [&](uint64_t at) {
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(at);
    return SetFilePointerEx(h, to, nullptr, FILE_BEGIN) != FALSE;
  };
  LARGE_INTEGER size;
  bool ok = GetFileSizeEx(h, &size) && static_cast<uint64_t>(size.QuadPart) == edit.oldSize;
  if (ok && !edit.expected.empty()) {
    std::string seen(edit.expected.size(), '\0');
    DWORD read = 0;
    ok = seek(edit.offset) && ReadFile(h, &seen[0], static_cast<DWORD>(seen.size()), &read, nullptr) &&
         read == seen.size() && seen == edit.expected;
  }
  // One write, so that a kill leaves all of it or none.
  if (ok && !edit.bytes.empty()) {
    DWORD written = 0;
    ok = seek(edit.offset) && WriteFile(h, edit.bytes.data(), static_cast<DWORD>(edit.bytes.size()), &written,
                                        nullptr) && written == edit.bytes.size();
  }
  if (ok && edit.newSize != edit.oldSize) ok = seek(edit.newSize) && SetEndOfFile(h);
  if (ok && flush) ok = CurrentFileSystem().Flush(file);
  return ok;
}

bool CloseRewriteFile(intptr_t file) {
  return CloseHandle(reinterpret_cast<HANDLE>(file)) != FALSE;
}

// As StampFile gives it by the name. (GetFileInformationByHandle costs a
// millisecond under Wine, which reads the volume's serial number for it.)
bool StampOpenFile(intptr_t file, FileStamp& stamp) {
  HANDLE h = reinterpret_cast<HANDLE>(file);
  FILE_STANDARD_INFO standard;
  FILE_BASIC_INFO basic;
  if (!GetFileInformationByHandleEx(h, FileStandardInfo, &standard, sizeof standard) || standard.NumberOfLinks == 0 ||
      standard.DeletePending || !GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic) ||
      (basic.FileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
    return false;
  stamp.exists = true;
  stamp.size = static_cast<uint64_t>(standard.EndOfFile.QuadPart);
  stamp.modifiedTicks = basic.LastWriteTime.QuadPart;
  return true;
}
