#include "common/ScratchFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempDir.h"

namespace {

size_t FilesIn(const std::string& folder) {
  size_t n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) (void)entry, ++n;
  return n;
}

// Written and read at offsets, out of order; nothing is left in the folder
// once it closes.
TEST(ScratchFile, ReadsBackWhatWasWrittenAndLeavesNothing) {
  TempDir dir;
  {
    std::unique_ptr<ScratchFile> file = OpenScratchFile(dir.Path());
    ASSERT_TRUE(file);
    const std::string a(70000, 'a'), b = "the second";
    ASSERT_TRUE(file->WriteAt(100000, b.data(), b.size()));
    ASSERT_TRUE(file->WriteAt(0, a.data(), a.size()));
    std::string out(b.size(), '\0');
    ASSERT_TRUE(file->ReadAt(100000, &out[0], out.size()));
    EXPECT_EQ(out, b);
    out.assign(10, '\0');
    ASSERT_TRUE(file->ReadAt(69995, &out[0], out.size()));
    EXPECT_EQ(out, std::string(5, 'a') + std::string(5, '\0'));
    // Past the end there is nothing to read.
    EXPECT_FALSE(file->ReadAt(200000, &out[0], out.size()));
  }
  EXPECT_EQ(FilesIn(dir.Path()), 0u);
}

TEST(ScratchFile, NoneInAFolderThatIsNot) {
  TempDir dir;
  EXPECT_FALSE(OpenScratchFile(dir.File("missing")));
}

}  // namespace
