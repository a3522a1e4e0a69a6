// The user's folders as the Windows host finds them, against the shell's
// older lookup of the same folders.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include "common/Host.h"
#include "common/win/WideText.h"

namespace {

std::string ShellFolder(int csidl) {
  wchar_t path[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
  return Utf8FromWide(path);
}

TEST(UserFolders, MusicAndDocumentsAreTheShellsAndExist) {
  struct {
    UserFolder which;
    int csidl;
  } cases[] = {{UserFolder::Music, CSIDL_MYMUSIC}, {UserFolder::Documents, CSIDL_PERSONAL}};
  for (const auto& c : cases) {
    std::string folder = CurrentHost().UserFolderPath(c.which);
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder, ShellFolder(c.csidl));
    DWORD attributes = GetFileAttributesW(WideFromUtf8(folder).c_str());
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) << folder;
  }
}

// The settings' text is ANSI; a path made of it crosses to the system as
// the program's UTF-8.
TEST(UserFolders, ASettingsPathInAnsiBecomesUtf8) {
  const std::string ansi = "D:\\R\xE4" "dio";  // "Rädio" in the western code page
  EXPECT_EQ(CurrentHost().PathFromSettingsText(ansi), Utf8FromAnsi(ansi));
  EXPECT_EQ(CurrentHost().PathFromSettingsText("D:\\Radio"), "D:\\Radio");
}

}  // namespace
