#include "app/AppRules.h"

#include <gtest/gtest.h>

namespace {

TEST(AppRules, RemoteControlMatchesTheLastTwelveCharacters) {
  struct Case {
    const char* exe;
    bool match;
  } cases[] = {
      {"AVREMOTE.EXE", true},
      {"avremote.exe", true},
      {"C:\\Program Files\\AVerMedia\\AvRemote.Exe", true},
      {"MYAVREMOTE.EXE", true},  // only the tail is compared
      {"AVREMOTE.EXE.bak", false},
      {"VREMOTE.EXE", false},  // shorter than the name
      {"", false},
      {"C:\\AVREMOTE.COM", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsRemoteControlExe(c.exe), c.match) << c.exe;
}

TEST(AppRules, ProgramDirectoryCutsAtTheLastBackslash) {
  struct Case {
    const char* exe;
    const char* directory;
  } cases[] = {
      {"C:\\Program Files\\Etheron\\Etheron.exe", "C:\\Program Files\\Etheron"},
      {"C:\\Etheron.exe", "C:"},
      {"\\\\server\\share\\Etheron.exe", "\\\\server\\share"},
      {"\\Etheron.exe", ""},  // the first character is never a cut
      {"Etheron.exe", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ProgramDirectory(c.exe), c.directory) << c.exe;
}

}  // namespace
