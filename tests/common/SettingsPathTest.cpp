#include "common/SettingsPath.h"

#include <gtest/gtest.h>

#include "TempDir.h"
#include "common/Host.h"
#include "common/Settings.h"

TEST(SettingsPath, CurrentDirectoryWinsThenBesideTheProgram) {
  auto yes = [](const std::string& name) { return name == "Etheron.ini"; };
  auto no = [](const std::string&) { return false; };
  struct {
    const char* cwd;
    const char* exe;
    bool here;
    std::string expected;
  } cases[] = {
      {"C:\\work", "C:\\Program Files\\Etheron\\Etheron.exe", true, "C:\\work\\Etheron.ini"},
      {"C:\\work", "C:\\Program Files\\Etheron\\Etheron.exe", false,
       "C:\\Program Files\\Etheron\\Etheron.ini"},
      {"C:\\work", "Etheron.exe", false, ""},
      {"", "C:\\e\\Etheron.exe", true, "C:\\e\\Etheron.ini"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ResolveSettingsPath(c.cwd, c.exe, c.here ? yes : no), c.expected) << c.cwd << " " << c.here;
}

TEST(SettingsPath, TooLongPathsAreNeverCut) {
  auto yes = [](const std::string&) { return true; };
  std::string exeDir = "C:\\" + std::string(300, 'e');
  std::string cwd = "C:\\" + std::string(260, 'c');
  // The current directory does not fit: the file beside the program is used.
  EXPECT_EQ(ResolveSettingsPath(cwd, "C:\\p\\Etheron.exe", yes), "C:\\p\\Etheron.ini");
  // Neither fits: no settings file at all (defaults, no writes).
  EXPECT_EQ(ResolveSettingsPath(cwd, exeDir + "\\Etheron.exe", yes), "");
  // Exactly 259 characters still fit.
  std::string dir = "C:\\" + std::string(259 - 3 - 12, 'd');
  EXPECT_EQ(ResolveSettingsPath(dir, "x", yes).size(), 259u);
  // Counted as Windows counts it: 244 Cyrillic letters are 488 bytes of
  // UTF-8 but 244 characters, and fit; one letter beyond the basic plane
  // counts two.
  std::string cyrillic = "C:\\";
  for (int i = 0; i < 259 - 3 - 12; ++i) cyrillic += "\xD0\x96";
  EXPECT_EQ(ResolveSettingsPath(cyrillic, "x", yes), cyrillic + "\\Etheron.ini");
  EXPECT_EQ(ResolveSettingsPath(cyrillic.substr(0, cyrillic.size() - 2) + "\xF0\x9F\x93\xBB", "x", yes), "");
}

TEST(RecordingsFolder, ConfiguredThenTheUsersFoldersForAnInstalledCopyElseBeside) {
  const std::string installedIni = "C:\\Program Files\\Etheron\\Etheron.ini";
  struct {
    const char* name;
    const char* settings;
    const char* configured;
    bool installed;
    const char* music;
    const char* documents;
    const char* expected;
  } cases[] = {
      {"portable", "E:\\Etheron\\Etheron.ini", "", false, "C:\\Users\\u\\Music", "", "E:\\Etheron\\Recordings"},
      {"installed", installedIni.c_str(), "", true, "C:\\Users\\u\\Music", "C:\\Users\\u\\Documents",
       "C:\\Users\\u\\Music\\Etheron"},
      {"installed, no Music", installedIni.c_str(), "", true, "", "C:\\Users\\u\\Documents",
       "C:\\Users\\u\\Documents\\Etheron"},
      {"installed, neither", installedIni.c_str(), "", true, "", "", "C:\\Program Files\\Etheron\\Recordings"},
      {"a folder at a drive's root", installedIni.c_str(), "", true, "M:\\", "", "M:\\Etheron"},
      {"configured", installedIni.c_str(), "D:\\Radio", true, "C:\\Users\\u\\Music", "", "D:\\Radio"},
      {"configured with a separator", "E:\\Etheron\\Etheron.ini", " D:\\Radio\\ ", false, "", "", "D:\\Radio"},
      {"configured as a drive's root", "E:\\Etheron\\Etheron.ini", "D:\\", false, "", "", "D:\\"},
      {"configured as a share", "E:\\Etheron\\Etheron.ini", "\\\\nas\\radio", false, "", "", "\\\\nas\\radio"},
      {"configured relative", "E:\\Etheron\\Etheron.ini", "rec", true, "C:\\Users\\u\\Music", "",
       "E:\\Etheron\\rec"},
      {"a settings file with no folder", "Etheron.ini", "", false, "", "", "Recordings"},
      {"POSIX paths", "/home/u/Etheron.ini", "", false, "", "", "/home/u/Recordings"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChooseRecordingsFolder({c.settings, c.configured, c.installed, c.music, c.documents}), c.expected);
  }
}

namespace {
// Answers for the user's folders as a system with or without them would.
class FoldersHost : public Host {
 public:
  FoldersHost() { previous_ = SetHost(this); }
  ~FoldersHost() override { SetHost(previous_); }
  int ShowMessage(const std::string&, const std::string&, unsigned) override { return kBoxAnswerOk; }
  void Beep(unsigned, unsigned) override {}
  void Pause(unsigned) override {}
  std::string UserFolderPath(UserFolder which) override {
    ++asked;
    return which == UserFolder::Music ? music : documents;
  }
  std::string music, documents;
  int asked = 0;

 private:
  Host* previous_ = nullptr;
};
}  // namespace

// What the recorder is given: the installer's uninstaller beside the
// settings file makes it an installed copy, whose folder a standard user
// may not write.
TEST(RecordingsFolder, AnInstalledCopyIsKnownByItsUninstaller) {
  TempDir dir;
  dir.Write("Etheron.ini", "[Etheron]\r\nSkin=Graphite\r\n");
  FoldersHost host;
  host.music = dir.File("Music");
  ProfileFile& settings = SettingsFile();
  const std::string previous = settings.Path();
  settings.SetPath(dir.File("Etheron.ini"));
  EXPECT_FALSE(IsInstalledCopy(settings.Path()));
  EXPECT_EQ(CurrentRecordingsFolder(), dir.File("Recordings"));
  EXPECT_EQ(host.asked, 0) << "a portable copy never asks for the user's folders";

  dir.Write("Uninstall.exe", "");
  EXPECT_TRUE(IsInstalledCopy(settings.Path()));
  EXPECT_EQ(CurrentRecordingsFolder(), dir.File("Music") + "\\Etheron");
  host.music.clear();
  host.documents = "C:\\Users\\u\\Documents";
  EXPECT_EQ(CurrentRecordingsFolder(), "C:\\Users\\u\\Documents\\Etheron");

  settings.WriteString(kMainSection, kRecordingsKey, "D:\\Radio");
  EXPECT_EQ(CurrentRecordingsFolder(), "D:\\Radio");
  settings.SetPath(previous);
}
