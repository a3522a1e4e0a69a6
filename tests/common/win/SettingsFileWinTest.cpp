// The settings file as Windows sees it: paths through the wide functions and
// a folder the user may not create files in. (That a replace keeps the file's
// security is ReplaceFileW's documented behaviour; Wine keeps neither ACLs
// nor the replaced file's attributes, so it cannot be shown here.)
#include <windows.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"
#include "common/FileSystem.h"
#include "common/ProfileFile.h"
#include "common/win/FileSecurity.h"
#include "common/win/WideText.h"

namespace {

constexpr const char* kSettings = "[Etheron]\r\nSkin=Amber\r\nFreq=10290\r\n[Channels]\r\nK1=10470 ; Rock Line\r\n";

std::string ReadWide(const std::wstring& path) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "<missing>";
  std::string content(65536, '\0');
  DWORD n = 0;
  ReadFile(h, &content[0], static_cast<DWORD>(content.size()), &n, nullptr);
  CloseHandle(h);
  content.resize(n);
  return content;
}

void WriteWide(const std::wstring& path, const std::string& bytes) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
  CloseHandle(h);
}

// Which file the name leads to: a rewrite in place keeps it, a replace does not.
uint64_t FileIndex(const std::wstring& path) {
  HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 0;
  BY_HANDLE_FILE_INFORMATION info{};
  GetFileInformationByHandle(h, &info);
  CloseHandle(h);
  return (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
}

int EntriesIn(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return -1;
  int n = 0;
  do {
    std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") ++n;
  } while (FindNextFileW(h, &found));
  FindClose(h);
  return n;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

// A portable copy under a folder named in Cyrillic, on a system whose ANSI
// code page is Western: every write way reaches the file, reads see it.
TEST(SettingsFileOnWindows, AFolderOutsideTheAnsiCodePageHoldsTheSettings) {
  const std::wstring folderName = L"\u041D\u0430\u0441\u0442\u0440\u043E\u0439\u043A\u0438";  // "Настройки"
  BOOL lossy = FALSE;
  char ansi[64];
  WideCharToMultiByte(CP_ACP, 0, folderName.c_str(), -1, ansi, sizeof ansi, nullptr, &lossy);
  ASSERT_TRUE(lossy) << "code page " << GetACP() << " holds Cyrillic: the case would prove nothing";

  TempDir dir;
  const std::wstring folder = WideFromUtf8(dir.Path()) + L"\\" + folderName;
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  const std::wstring file = folder + L"\\Etheron.ini";
  const std::string path = Utf8FromWide(file);
  ASSERT_EQ(WideFromUtf8(path), file) << "the helpers round-trip";

  ProfileFile ini(path);
  ASSERT_TRUE(ini.WriteString("Etheron", "Skin", "Amber")) << "a new file";
  ASSERT_TRUE(ini.WriteInt("Etheron", "Freq", 10290)) << "a replace";
  ASSERT_TRUE(ini.WriteInt("Etheron", "Freq", 10295)) << "in place, the same length";
  EXPECT_EQ(ReadWide(file), "[Etheron]\r\nSkin=Amber\r\nFreq=10295\r\n");
  EXPECT_EQ(EntriesIn(folder), 1) << "nothing left beside";

  WriteWide(file, kSettings);  // another program's change
  ProfileFile other(path);
  EXPECT_EQ(other.GetString("Etheron", "Skin", ""), "Amber");
  EXPECT_EQ(ini.GetInt("Channels", "K1", 0), 10470u);
  EXPECT_TRUE(FileExists(path));
}

// Program Files to a standard user: no file can be created beside the
// settings (here a folder holds the name), while the file grants writing.
// Every write then goes into the file itself; none is lost.
TEST(SettingsFileOnWindows, WhereNoFileCanBeCreatedBesideTheFileIsRewrittenInPlace) {
  TempDir dir;
  const std::string path = dir.File("Etheron.ini");
  const std::wstring file = WideFromUtf8(path);
  WriteWide(file, kSettings);
  const std::wstring beside = WideFromUtf8(TempFileFor(path, CurrentProcessId()));
  ASSERT_TRUE(CreateDirectoryW(beside.c_str(), nullptr));
  const uint64_t index = FileIndex(file);
  ASSERT_NE(index, 0u);

  ProfileFile ini(path);
  std::string expected = kSettings;
  struct Step {
    const char* key;
    const char* value;
    const char* from;
    const char* to;
  } steps[] = {
      {"Freq", "9975", "Freq=10290", "Freq=9975"},
      {"Freq", "101000", "Freq=9975", "Freq=101000"},
      {"Skin", nullptr, "Skin=Amber\r\n", ""},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.to);
    ASSERT_TRUE(ini.WriteString("Etheron", s.key, s.value));
    expected = Replaced(expected, s.from, s.to);
    EXPECT_EQ(ReadWide(file), expected);
    EXPECT_EQ(FileIndex(file), index) << "the same file, rewritten";
  }
  EXPECT_EQ(ini.GetString("Etheron", "Freq", ""), "101000");

  // With room beside again, a change of length is a replace once more.
  ASSERT_TRUE(RemoveDirectoryW(beside.c_str()));
  ASSERT_TRUE(ini.WriteInt("Etheron", "Freq", 10290));
  EXPECT_EQ(ReadWide(file), Replaced(expected, "Freq=101000", "Freq=10290"));
  EXPECT_NE(FileIndex(file), index);
}

}  // namespace

namespace {
std::wstring AccessListText(const std::wstring& path) {
  std::vector<BYTE> descriptor = FileAccessList(path);
  wchar_t* text = nullptr;
  if (descriptor.empty() || !ConvertSecurityDescriptorToStringSecurityDescriptorW(
                                descriptor.data(), SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr))
    return L"<none>";
  std::wstring out = text;
  LocalFree(text);
  return out;
}

bool SetAccessListText(const std::wstring& path, const wchar_t* sddl) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor, nullptr))
    return false;
  bool set = SetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, descriptor);
  LocalFree(descriptor);
  return set;
}
}  // namespace

// After ReplaceFileW fails half-way (ERROR_UNABLE_TO_MOVE_REPLACEMENT) the
// settings are gone and the new content still has its temporary name; the
// move that finishes the write gives it the list read from the settings
// before, so the installer's grant to the Users group stays. Wine answers
// every file with a list made from its mode bits and keeps none that is
// set: here the move is seen to finish the write whatever the list does,
// and the list itself only where the system keeps one. (That ReplaceFileW
// fails so is Microsoft's documentation; it cannot be made to here.)
TEST(SettingsFileOnWindows, TheFallbackMoveKeepsTheSettingsAccessList) {
  TempDir dir;
  const std::wstring settings = WideFromUtf8(dir.File("Etheron.ini"));
  const std::wstring beside = WideFromUtf8(dir.File("Etheron.ini.1.tmp"));
  WriteWide(settings, kSettings);
  // The installer's grant: Users read and write, beside full access for the
  // system and the administrators.
  SetAccessListText(settings, L"D:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;0x12019f;;;BU)");
  const std::wstring before = AccessListText(settings);
  const bool listsKept = before.find(L"BU") != std::wstring::npos;
  std::vector<BYTE> list = FileAccessList(settings);
  ASSERT_FALSE(list.empty());

  WriteWide(beside, Replaced(kSettings, "10290", "10470"));
  ASSERT_TRUE(DeleteFileW(settings.c_str()));  // what the failed swap leaves
  ASSERT_TRUE(MoveKeepingAccessList(beside, settings, list, true));
  EXPECT_EQ(ReadWide(settings), Replaced(kSettings, "10290", "10470"));
  EXPECT_EQ(GetFileAttributesW(beside.c_str()), INVALID_FILE_ATTRIBUTES);
  if (listsKept) EXPECT_EQ(AccessListText(settings), before);
}
