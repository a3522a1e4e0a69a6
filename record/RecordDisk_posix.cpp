#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/FileSystem.h"
#include "record/RecordDisk.h"

namespace {

class PosixRecordFile : public RecordFile {
 public:
  explicit PosixRecordFile(int fd) : fd_(fd) {}
  ~PosixRecordFile() override { close(fd_); }

  WriteResult WriteAt(uint64_t offset, const void* data, size_t bytes) override {
    errno = 0;
    if (WriteFileAt(fd_, offset, static_cast<const char*>(data), bytes)) return WriteResult::Ok;
    return errno == ENOSPC || errno == EDQUOT ? WriteResult::DiskFull : WriteResult::Failed;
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
