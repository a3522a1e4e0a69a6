#include "common/ScratchFile.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "common/FileSystem.h"

namespace {

class PosixScratchFile : public ScratchFile {
 public:
  explicit PosixScratchFile(int fd) : fd_(fd) {}
  ~PosixScratchFile() override { close(fd_); }
  bool WriteAt(uint64_t offset, const char* data, size_t bytes) override {
    return WriteFileAt(fd_, offset, data, bytes);
  }
  bool ReadAt(uint64_t offset, char* out, size_t bytes) override { return ReadFileAt(fd_, offset, out, bytes); }

 private:
  int fd_;
};

}  // namespace

std::unique_ptr<ScratchFile> OpenScratchFile(const std::string& folder) {
  std::string dir = folder;
  if (dir.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    dir = tmp && *tmp ? tmp : "/tmp";
  }
  std::string name = dir + "/etheron-XXXXXX";
  std::vector<char> path(name.begin(), name.end());
  path.push_back('\0');
  int fd = mkstemp(path.data());
  if (fd < 0) return nullptr;
  unlink(path.data());
  return std::make_unique<PosixScratchFile>(fd);
}
