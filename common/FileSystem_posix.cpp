#include "FileSystem.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

std::filesystem::path SystemPath(const std::string& path) {
  return std::filesystem::path(path);
}

std::string PathText(const std::filesystem::path& path) {
  return path.string();
}

FileStamp StampFile(const std::string& path) {
  FileStamp stamp;
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return stamp;
  stamp.exists = true;
  stamp.size = static_cast<uint64_t>(st.st_size);
  stamp.modifiedTicks = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  stamp.identity = static_cast<uint64_t>(st.st_ino);
  return stamp;
}

bool FileExists(const std::string& path) {
  return StampFile(path).exists;
}

bool ReadWholeFile(const std::string& path, std::string& content) {
  content.clear();
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char buf[16384];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) content.append(buf, n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  if (!ok) content.clear();
  return ok;
}

BoundedRead ReadDiskFile(const std::string& path, uint64_t limit, std::string& content) {
  content.clear();
  // Not blocking: a FIFO's open would wait for a writer.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return BoundedRead::Unreadable;
  struct stat st {};
  BoundedRead result = BoundedRead::Read;
  if (fstat(fd, &st) != 0)
    result = BoundedRead::Unreadable;
  else if (!S_ISREG(st.st_mode))
    result = BoundedRead::NotAFile;
  else if (static_cast<uint64_t>(st.st_size) > limit)
    result = BoundedRead::TooLarge;
  char buf[16384];
  while (result == BoundedRead::Read) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) result = BoundedRead::Unreadable;
    if (n <= 0) break;
    if (content.size() + static_cast<size_t>(n) > limit) result = BoundedRead::TooLarge;
    else content.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  if (result != BoundedRead::Read) content.clear();
  return result;
}

bool FlushToDisk(intptr_t file) {
  return fsync(static_cast<int>(file)) == 0;
}

namespace {
template <typename Call, typename Bytes>
bool AllAt(Call call, intptr_t file, uint64_t offset, Bytes* p, size_t bytes) {
  while (bytes > 0) {
    ssize_t n = call(static_cast<int>(file), p, bytes, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    bytes -= static_cast<size_t>(n);
    offset += static_cast<uint64_t>(n);
  }
  return true;
}
}  // namespace

bool WriteFileAt(intptr_t file, uint64_t offset, const char* data, size_t bytes) {
  return AllAt(pwrite, file, offset, data, bytes);
}

bool ReadFileAt(intptr_t file, uint64_t offset, char* out, size_t bytes) {
  return AllAt(pread, file, offset, out, bytes);
}

unsigned long CurrentProcessId() {
  return static_cast<unsigned long>(getpid());
}

bool ProcessRunning(unsigned long pid) {
  return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

ReplaceResult TryReplaceFileContent(const std::string& path, const std::string& content, bool) {
  LetGoOfKeptFile(path);
  std::string temp = TempFileFor(path, CurrentProcessId());
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) {
    bool denied = errno == EACCES || errno == EPERM || errno == EROFS;
    return denied && FileExists(path) ? ReplaceResult::NoFileBeside : ReplaceResult::Failed;
  }
  bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
  // On disk before the rename: after a power cut the file system may keep
  // the rename and lose unflushed data, leaving settings of zeros.
  ok = ok && std::fflush(f) == 0 && CurrentFileSystem().Flush(fileno(f));
  ok = (std::fclose(f) == 0) && ok;
  struct stat st {};
  if (ok && stat(path.c_str(), &st) == 0) chmod(temp.c_str(), st.st_mode & 07777);
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok ? ReplaceResult::Replaced : ReplaceResult::Failed;
}

intptr_t OpenForRewrite(const std::string& path, bool) {
  return open(path.c_str(), O_RDWR | O_CLOEXEC);
}

bool RewriteOpenFile(intptr_t file, const InPlaceEdit& edit, bool flush) {
  const int fd = static_cast<int>(file);
  struct stat st {};
  bool ok = fstat(fd, &st) == 0 && static_cast<uint64_t>(st.st_size) == edit.oldSize;
  if (ok && !edit.expected.empty()) {
    std::string seen(edit.expected.size(), '\0');
    ok = pread(fd, &seen[0], seen.size(), static_cast<off_t>(edit.offset)) == static_cast<ssize_t>(seen.size()) &&
         seen == edit.expected;
  }
  // One write, so that a kill leaves all of it or none.
  if (ok && !edit.bytes.empty())
    ok = pwrite(fd, edit.bytes.data(), edit.bytes.size(), static_cast<off_t>(edit.offset)) ==
         static_cast<ssize_t>(edit.bytes.size());
  if (ok && edit.newSize != edit.oldSize) ok = ftruncate(fd, static_cast<off_t>(edit.newSize)) == 0;
  if (ok && flush) ok = CurrentFileSystem().Flush(fd);
  return ok;
}

bool CloseRewriteFile(intptr_t file) {
  return close(static_cast<int>(file)) == 0;
}

bool StampOpenFile(intptr_t file, FileStamp& stamp) {
  struct stat st {};
  if (fstat(static_cast<int>(file), &st) != 0 || st.st_nlink == 0 || !S_ISREG(st.st_mode)) return false;
  stamp.exists = true;
  stamp.size = static_cast<uint64_t>(st.st_size);
  stamp.modifiedTicks = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  stamp.identity = static_cast<uint64_t>(st.st_ino);
  return true;
}
