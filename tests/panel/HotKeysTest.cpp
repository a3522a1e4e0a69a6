// The hot keys as the settings name them.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "panel/HotKeys.h"
#include "radio/CommandIds.h"

namespace {

TEST(HotKeys, ReadAsTheSettingsWriteThem) {
  struct Case {
    const char* text;
    bool valid;
    unsigned modifiers;
    unsigned virtualKey;
  } cases[] = {
      {"Ctrl+Alt+Right", true, 3, 0x27}, {"win+f9", true, 8, 0x78},  {"Shift + Ctrl + S", true, 6, 'S'},
      {"F24", true, 0, 0x87},            {"Ctrl+7", true, 2, '7'},    {"Ctrl+Add", true, 2, 0x6B},
      {"F25", false, 0, 0},              {"F0", false, 0, 0},         {"Hyper+S", false, 0, 0},
      {"Ctrl+", false, 0, 0},            {"", false, 0, 0},           {"Ctrl+Alt", false, 0, 0},
      {"Ctrl+SS", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<HotKey> key = ParseHotKey(c.text);
    ASSERT_EQ(key.has_value(), c.valid);
    if (!key) continue;
    EXPECT_EQ(key->modifiers, c.modifiers);
    EXPECT_EQ(key->virtualKey, c.virtualKey);
  }
}

TEST(HotKeys, OffUnlessTurnedOnAndADamagedKeyIsNamed) {
  TempDir dir;
  ProfileFile settings(dir.File("Etheron.ini"));
  dir.Write("Etheron.ini", "[HotKeys]\r\nNextChannel=Ctrl+Alt+Right\r\nMute=Ctrl+Hyper\r\nSleep=Win+F9\r\n");
  std::vector<std::string> damaged;
  EXPECT_TRUE(LoadHotKeys(settings, &damaged).empty()) << "off by default";
  EXPECT_TRUE(damaged.empty());

  dir.Write("Etheron.ini",
            "[HotKeys]\r\nOn=1\r\nNextChannel=Ctrl+Alt+Right\r\nMute=Ctrl+Hyper\r\nSleep=Win+F9\r\n");
  std::vector<HotKeyBinding> bindings = LoadHotKeys(settings, &damaged);
  ASSERT_EQ(bindings.size(), 2u);
  EXPECT_EQ(bindings[0].command, kCmdNextChannel);
  EXPECT_EQ(bindings[0].text, "Ctrl+Alt+Right");
  EXPECT_EQ(bindings[1].command, kCmdSleep);
  EXPECT_EQ(damaged, std::vector<std::string>{"Mute=Ctrl+Hyper"});
}

}  // namespace
