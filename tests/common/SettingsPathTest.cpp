#include "common/SettingsPath.h"

#include <gtest/gtest.h>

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
