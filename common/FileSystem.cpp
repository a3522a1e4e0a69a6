#include "FileSystem.h"

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "common/Installed.h"

std::string TempFileFor(const std::string& path, unsigned long pid) {
  return path + "." + std::to_string(pid) + ".tmp";
}

// One per platform: a path as the system's file functions take it, and a
// name from the system back as the program's text.
std::filesystem::path SystemPath(const std::string& path);
std::string PathText(const std::filesystem::path& path);

InPlaceEdit EditBetween(const std::string& before, const std::string& after) {
  size_t head = 0;
  while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
  size_t beforeEnd = before.size(), afterEnd = after.size();
  if (before.size() == after.size())
    while (beforeEnd > head && before[beforeEnd - 1] == after[afterEnd - 1]) --beforeEnd, --afterEnd;
  InPlaceEdit edit;
  edit.offset = head;
  edit.expected = before.substr(head, beforeEnd - head);
  edit.bytes = after.substr(head, afterEnd - head);
  edit.oldSize = before.size();
  edit.newSize = after.size();
  return edit;
}

// One per platform: a file opened for in-place edits (a descriptor or a
// handle; -1 when it did not open), written, closed, and its stamp read
// through it; false when it has lost its name (removed, or replaced by a
// rename) or was made read-only.
intptr_t OpenForRewrite(const std::string& path, bool waitForReaders);
bool RewriteOpenFile(intptr_t file, const InPlaceEdit& edit, bool flush);
bool CloseRewriteFile(intptr_t file);
bool StampOpenFile(intptr_t file, FileStamp& stamp);

namespace {
constexpr intptr_t kNoRewriteFile = -1;

struct KeptFile {
  std::mutex lock;
  int holders = 0;
  std::string path;
  intptr_t file = kNoRewriteFile;

  void Close() {
    if (file != kNoRewriteFile) CloseRewriteFile(file);
    file = kNoRewriteFile;
    path.clear();
  }
};

KeptFile& Kept() {
  static KeptFile kept;
  return kept;
}
}  // namespace

RewrittenFileKeptOpen::RewrittenFileKeptOpen() {
  KeptFile& kept = Kept();
  std::lock_guard<std::mutex> guard(kept.lock);
  ++kept.holders;
}

RewrittenFileKeptOpen::~RewrittenFileKeptOpen() {
  KeptFile& kept = Kept();
  std::lock_guard<std::mutex> guard(kept.lock);
  if (--kept.holders == 0) kept.Close();
}

void LetGoOfKeptFile(const std::string& path) {
  KeptFile& kept = Kept();
  std::lock_guard<std::mutex> guard(kept.lock);
  if (kept.path == path) kept.Close();
}

namespace {
// Whether the open file is still the one `path` names: the stamp the name
// gave the writer (or gives now) is the open file's.
bool StillNamedBy(intptr_t file, const std::string& path, const FileStamp& named) {
  FileStamp open;
  return StampOpenFile(file, open) && open == (named.exists ? named : StampFile(path));
}
}  // namespace

bool RewriteFileInPlace(const std::string& path, const InPlaceEdit& edit, bool flush, bool waitForReaders) {
  KeptFile& kept = Kept();
  std::lock_guard<std::mutex> guard(kept.lock);
  if (kept.holders == 0) {
    intptr_t file = OpenForRewrite(path, waitForReaders);
    if (file == kNoRewriteFile) return false;
    bool ok = RewriteOpenFile(file, edit, flush);
    return CloseRewriteFile(file) && ok;
  }
  if (kept.file != kNoRewriteFile && (kept.path != path || !StillNamedBy(kept.file, path, edit.stamp))) kept.Close();
  if (kept.file == kNoRewriteFile) {
    kept.file = OpenForRewrite(path, waitForReaders);
    if (kept.file == kNoRewriteFile) return false;
    kept.path = path;
  }
  bool ok = RewriteOpenFile(kept.file, edit, flush);
  if (!ok) kept.Close();
  return ok;
}

bool ReplaceFileContent(const std::string& path, const std::string& content, bool waitForReaders) {
  return TryReplaceFileContent(path, content, waitForReaders) == ReplaceResult::Replaced;
}

bool InOneBlock(const InPlaceEdit& edit) {
  if (edit.oldSize != edit.newSize) return false;
  if (edit.bytes.empty()) return true;
  return edit.offset / kAtomicBlockBytes == (edit.offset + edit.bytes.size() - 1) / kAtomicBlockBytes;
}

namespace {
FileSystem& PlatformFileSystem() {
  static FileSystem platform;
  return platform;
}
Installed<FileSystem> fileSystems(&PlatformFileSystem);
}  // namespace

FileSystem& CurrentFileSystem() {
  return fileSystems.Current();
}

FileSystem* SetFileSystem(FileSystem* fileSystem) {
  return fileSystems.Install(fileSystem);
}

namespace {
// The process id in "<name>.<pid>.tmp", as TempFileFor writes it; 0 for any
// other name.
unsigned long TempFileOwner(const std::string& entry, const std::string& name) {
  const std::string tail = ".tmp";
  if (entry.size() <= name.size() + 1 + tail.size() || entry.compare(0, name.size(), name) != 0 ||
      entry[name.size()] != '.' || entry.compare(entry.size() - tail.size(), tail.size(), tail) != 0)
    return 0;
  std::string digits = entry.substr(name.size() + 1, entry.size() - name.size() - 1 - tail.size());
  if (digits.size() > 10 || digits[0] == '0') return 0;
  unsigned long long pid = 0;
  for (char c : digits) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
    pid = pid * 10 + static_cast<unsigned>(c - '0');
  }
  return pid <= 0xFFFFFFFFull ? static_cast<unsigned long>(pid) : 0;
}
}  // namespace

void RemoveLeftoverTempFiles(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path file = SystemPath(path);
  fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  std::string name = PathText(file.filename());
  if (name.empty()) return;
  unsigned long self = CurrentProcessId();
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    unsigned long owner = TempFileOwner(PathText(it->path().filename()), name);
    // A running process may be in the middle of its write.
    if (owner == 0 || owner == self || ProcessRunning(owner) || !it->is_regular_file(ec)) continue;
    fs::remove(it->path(), ec);
  }
}
