#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "record/RecordDisk.h"

namespace {

class PosixRecordFile : public RecordFile {
 public:
  explicit PosixRecordFile(int fd) : fd_(fd) {}
  ~PosixRecordFile() override { close(fd_); }

  WriteResult WriteAt(uint64_t offset, const void* data, size_t bytes) override {
    const char* p = static_cast<const char*>(data);
    while (bytes > 0) {
      ssize_t n = pwrite(fd_, p, bytes, static_cast<off_t>(offset));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return n < 0 && (errno == ENOSPC || errno == EDQUOT) ? WriteResult::DiskFull : WriteResult::Failed;
      p += n;
      bytes -= static_cast<size_t>(n);
      offset += static_cast<uint64_t>(n);
    }
    return WriteResult::Ok;
  }

 private:
  int fd_;
};

class PosixRecordDisk : public RecordDisk {
 public:
  bool MakeFolder(const std::string& path) override {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    return mkdir(path.c_str(), 0777) == 0;
  }

  std::unique_ptr<RecordFile> CreateNew(const std::string& path) override {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0) return nullptr;
    return std::make_unique<PosixRecordFile>(fd);
  }

  bool Exists(const std::string& path) override {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
  }
};

}  // namespace

RecordDisk& PlatformRecordDisk() {
  static PosixRecordDisk disk;
  return disk;
}
