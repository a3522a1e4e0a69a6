#include "FileSystem.h"

#include <cctype>
#include <filesystem>
#include <system_error>

std::string TempFileFor(const std::string& path, unsigned long pid) {
  return path + "." + std::to_string(pid) + ".tmp";
}

namespace {
FileSystem* installedFileSystem = nullptr;
}  // namespace

FileSystem& CurrentFileSystem() {
  static FileSystem platform;
  return installedFileSystem ? *installedFileSystem : platform;
}

FileSystem* SetFileSystem(FileSystem* fileSystem) {
  FileSystem* previous = installedFileSystem;
  installedFileSystem = fileSystem;
  return previous;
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
  fs::path file(path);
  fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  std::string name = file.filename().string();
  if (name.empty()) return;
  unsigned long self = CurrentProcessId();
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    unsigned long owner = TempFileOwner(it->path().filename().string(), name);
    // A running process may be in the middle of its write.
    if (owner == 0 || owner == self || ProcessRunning(owner) || !it->is_regular_file(ec)) continue;
    fs::remove(it->path(), ec);
  }
}
