#pragma once
// The few file operations the core needs, implemented once per platform
// (FileSystem_posix.cpp, win/FileSystem_win.cpp).

#include <cstddef>
#include <cstdint>
#include <string>

// What identifies one version of a file: a change of any field means the
// file may have changed since it was last read.
struct FileStamp {
  bool exists = false;
  uint64_t size = 0;
  int64_t modifiedTicks = 0;  // platform units, finer than a second
  uint64_t identity = 0;      // inode where the platform has one, else 0

  bool operator==(const FileStamp& other) const {
    return exists == other.exists && size == other.size && modifiedTicks == other.modifiedTicks &&
           identity == other.identity;
  }
  bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

FileStamp StampFile(const std::string& path);
bool FileExists(const std::string& path);
// The whole file as bytes; false (and empty) when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& content);
// A file another program names, read through one open: a device, a pipe or
// a console (what a name may lead to) is refused unread, since it could
// feed the reader without end; the size is the open file's, and more than
// `limit` bytes is refused before any is read (and when the file grows
// past it meanwhile). `content` holds the bytes only when Read.
enum class BoundedRead { Read, Unreadable, NotAFile, TooLarge };
BoundedRead ReadDiskFile(const std::string& path, uint64_t limit, std::string& content);
// How a replace ended. NoFileBeside: no file could be created beside the
// settings (a folder the user may not create files in) and nothing changed.
enum class ReplaceResult { Replaced, Failed, NoFileBeside };

// Writes the content beside the file and moves it over the file, so that a
// reader never sees a truncated or half-written file; on Windows a file that
// exists is replaced keeping its security and attributes (ReplaceFileW), so
// that a grant on it survives the write. On failure the old file stays as it
// was. Where another program's hold blocks the move (Windows), it is waited
// for a moment unless `waitForReaders` is false.
ReplaceResult TryReplaceFileContent(const std::string& path, const std::string& content, bool waitForReaders = true);
bool ReplaceFileContent(const std::string& path, const std::string& content, bool waitForReaders = true);

// A change written into the file itself: the file of `oldSize` bytes holds
// `expected` at `offset`; afterwards it holds `bytes` there and ends at
// `newSize`. `stamp`: the file's as the writer last saw it by its name, when
// it has one.
struct InPlaceEdit {
  uint64_t offset = 0;
  std::string expected;
  std::string bytes;
  uint64_t oldSize = 0;
  uint64_t newSize = 0;
  FileStamp stamp;
};
// The edit that turns `before` into `after`: the stretch between their
// common head and, when the size stays, their common tail.
InPlaceEdit EditBetween(const std::string& before, const std::string& after);
// What a disk writes whole: a sector. An edit inside one, of a file that
// keeps its size, leaves the old bytes or the new ones after a kill or a
// power cut, and changes nothing a flush would have to order.
constexpr uint64_t kAtomicBlockBytes = 512;
bool InOneBlock(const InPlaceEdit& edit);
// Writes the edit into the file, as Windows' own profile functions write;
// refused (false, the file untouched) when the file is not as the edit
// expects. `flush`: on disk before it returns.
bool RewriteFileInPlace(const std::string& path, const InPlaceEdit& edit, bool flush, bool waitForReaders = true);

// While one lives, the file an in-place write went into stays open for the
// next one: a scan writes "Freq" at every step, and under Wine opening and
// closing the file were most of such a write, with the bus idle. The file is
// opened again when the name no longer leads to it (another program replaced
// or removed it) and before it is replaced, and closed when the last one ends.
// Other programs still read and write it meanwhile; Windows refuses a
// rename over an open file, so another program's replace waits for the
// sweep's end or fails.
class RewrittenFileKeptOpen {
 public:
  RewrittenFileKeptOpen();
  ~RewrittenFileKeptOpen();
  RewrittenFileKeptOpen(const RewrittenFileKeptOpen&) = delete;
  RewrittenFileKeptOpen& operator=(const RewrittenFileKeptOpen&) = delete;
};
// Closes the file kept open when it is `path`: before a replace of it.
void LetGoOfKeptFile(const std::string& path);

// The file beside `path` that a write by process `pid` goes through.
std::string TempFileFor(const std::string& path, unsigned long pid);
// What a write killed half-way leaves: the files TempFileFor names for a
// process that no longer runs. They are removed; every other file stays.
void RemoveLeftoverTempFiles(const std::string& path);
unsigned long CurrentProcessId();
bool ProcessRunning(unsigned long pid);

// The flush of written bytes to the disk, through the open file (a
// descriptor or a handle).
bool FlushToDisk(intptr_t file);
// All of the bytes at an offset of the open file, in as many calls as the
// system takes; false leaves the system's error (errno, GetLastError) for
// the caller. A read past the end is false.
bool WriteFileAt(intptr_t file, uint64_t offset, const char* data, size_t bytes);
bool ReadFileAt(intptr_t file, uint64_t offset, char* out, size_t bytes);

// The file operations the settings engine goes through: by default the
// functions above; a test installs one whose reads or writes fail, as a
// file held by another program does, or one that sees when the flush of a
// replace's new content (before its rename) or of an in-place edit runs.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual FileStamp Stamp(const std::string& path) { return StampFile(path); }
  virtual bool Read(const std::string& path, std::string& content) { return ReadWholeFile(path, content); }
  virtual ReplaceResult Replace(const std::string& path, const std::string& content, bool waitForReaders) {
    return TryReplaceFileContent(path, content, waitForReaders);
  }
  virtual bool Rewrite(const std::string& path, const InPlaceEdit& edit, bool flush, bool waitForReaders) {
    return RewriteFileInPlace(path, edit, flush, waitForReaders);
  }
  virtual bool Flush(intptr_t file) { return FlushToDisk(file); }
};

FileSystem& CurrentFileSystem();
// Installs a file system (nullptr restores the default); returns the previous one.
FileSystem* SetFileSystem(FileSystem* fileSystem);
