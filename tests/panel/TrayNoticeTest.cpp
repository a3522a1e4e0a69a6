// The tray's one notice and the window that must come forward, without a
// window: what Windows answers (the shell took the balloon, the foreground
// was refused) is fed in.
#include "panel/TrayNotice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "panel/ComeForward.h"

namespace {

TEST(TrayNotice, GivenOnceWhenTheShellTakesItAndNeverAgain) {
  struct Case {
    const char* file;
    std::vector<bool> shellTakes;  // the shell's answer at each minimise
    int shown;                     // balloons asked for
    const char* after;
  } cases[] = {
      {"[Etheron]\r\nTray=1\r\n", {true, true, true}, 1, "[Etheron]\r\nTray=1\r\nTrayNotice=1\r\n"},
      // No shell yet (it starts later): told at the next minimise.
      {"[Etheron]\r\nTray=1\r\n", {false, true, true}, 2, "[Etheron]\r\nTray=1\r\nTrayNotice=1\r\n"},
      {"[Etheron]\r\nTrayNotice=1\r\n", {true, true}, 0, "[Etheron]\r\nTrayNotice=1\r\n"},
      {"", {true}, 1, "[Etheron]\r\nTrayNotice=1\r\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("Etheron.ini", c.file);
    ProfileFile settings;
    settings.SetPath(dir.File("Etheron.ini"));
    int shown = 0;
    for (bool takes : c.shellTakes) GiveTrayNoticeOnce(settings, [&] { ++shown; return takes; });
    EXPECT_EQ(shown, c.shown) << c.file;
    EXPECT_EQ(dir.Read("Etheron.ini"), c.after) << c.file;
  }
}

struct FakeWindow : ForwardWindow {
  bool granted = true;
  std::string calls;
  void Restore() override { calls += "restore "; }
  bool TakeForeground() override {
    calls += "foreground ";
    return granted;
  }
  void FlashUntilActive() override { calls += "flash "; }
};

TEST(ComeForward, RefusedForegroundFlashesTheTaskbarButton) {
  FakeWindow front;
  ComeForward(front);
  EXPECT_EQ(front.calls, "restore foreground ");
  FakeWindow background;
  background.granted = false;  // the foreground lock of a program in the background
  ComeForward(background);
  EXPECT_EQ(background.calls, "restore foreground flash ");
}

}  // namespace
