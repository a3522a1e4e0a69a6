// The file system's own guarantees, on the platform's real files: a
// replace's content is on disk before its rename, and a file another program
// names is read only when it is a bounded file on a disk.
#include "common/FileSystem.h"

#include <gtest/gtest.h>

#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "TempDir.h"

namespace {

// Sees each flush, and what the replaced file's name led to at that moment:
// the old content while the rename is still to come.
class SeenFlush : public FileSystem {
 public:
  SeenFlush(std::string path, bool succeeds) : path_(std::move(path)), succeeds_(succeeds) {
    previous_ = SetFileSystem(this);
  }
  ~SeenFlush() override { SetFileSystem(previous_); }
  bool Flush(intptr_t file) override {
    ++flushes;
    ReadWholeFile(path_, namedAtFlush);
    return succeeds_ && FileSystem::Flush(file);
  }
  int flushes = 0;
  std::string namedAtFlush;

 private:
  std::string path_;
  bool succeeds_;
  FileSystem* previous_;
};

TEST(Replace, FlushesTheNewContentBeforeTheRenameAndAFailedFlushKeepsTheOldFile) {
  const struct {
    const char* name;
    bool flushSucceeds;
    ReplaceResult result;
    const char* after;
  } cases[] = {
      {"flushed", true, ReplaceResult::Replaced, "[Etheron]\r\nFreq=10290\r\n"},
      {"flush failed", false, ReplaceResult::Failed, "[Etheron]\r\nFreq=9853\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File("Etheron.ini");
    dir.Write("Etheron.ini", "[Etheron]\r\nFreq=9853\r\n");
    SeenFlush seen(path, c.flushSucceeds);
    EXPECT_EQ(TryReplaceFileContent(path, "[Etheron]\r\nFreq=10290\r\n"), c.result);
    EXPECT_EQ(seen.flushes, 1);
    EXPECT_EQ(seen.namedAtFlush, "[Etheron]\r\nFreq=9853\r\n") << "the rename came before the flush";
    EXPECT_EQ(dir.Read("Etheron.ini"), c.after);
    EXPECT_FALSE(dir.Exists(TempFileFor("Etheron.ini", CurrentProcessId())));
  }
}

TEST(ReadDiskFile, ReadsAFileUpToTheLimitAndRefusesMoreUnread) {
  TempDir dir;
  dir.Write("list.txt", "102.9 Europa+\r\n");
  const struct {
    const char* name;
    std::string path;
    uint64_t limit;
    BoundedRead result;
    const char* content;
  } cases[] = {
      {"under the limit", dir.File("list.txt"), 1000, BoundedRead::Read, "102.9 Europa+\r\n"},
      {"at the limit", dir.File("list.txt"), 15, BoundedRead::Read, "102.9 Europa+\r\n"},
      {"one byte over", dir.File("list.txt"), 14, BoundedRead::TooLarge, ""},
      {"missing", dir.File("missing.txt"), 1000, BoundedRead::Unreadable, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string content = "stale";
    EXPECT_EQ(ReadDiskFile(c.path, c.limit, content), c.result);
    EXPECT_EQ(content, c.content);
  }
}

// What a name may lead to besides a file: each could feed a reader without
// end, and none may block the reader (a pipe with no writer, a device).
TEST(ReadDiskFile, RefusesDevicesAndPipesWithoutReadingThem) {
  TempDir dir;
  std::string content = "stale";
#ifdef _WIN32
  const std::string pipe = "\\\\.\\pipe\\EtheronReadDiskFile" + std::to_string(GetCurrentProcessId());
  HANDLE server = CreateNamedPipeA(pipe.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, 4096, 4096,
                                   0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  EXPECT_EQ(ReadDiskFile(pipe, 1000, content), BoundedRead::NotAFile);
  EXPECT_EQ(content, "");
  CloseHandle(server);
  EXPECT_EQ(ReadDiskFile("\\\\.\\NUL", 1000, content), BoundedRead::NotAFile);
  // The old DOS device names lead to the device in any folder.
  EXPECT_EQ(ReadDiskFile(dir.File("NUL"), 1000, content), BoundedRead::NotAFile);
#else
  const std::string fifo = dir.File("list.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(ReadDiskFile(fifo, 1000, content), BoundedRead::NotAFile);
  EXPECT_EQ(content, "");
  EXPECT_EQ(ReadDiskFile("/dev/zero", 1000, content), BoundedRead::NotAFile);
#endif
  EXPECT_EQ(content, "");
}

}  // namespace
