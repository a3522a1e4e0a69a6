// Etheron.exe on the sound bench: the sliders Wine's mixer lacks (it has no
// tone controls, no line input volume and no EAX) are the stream's only
// while the program plays the sound, and the About box shows the figures
// of the sound's path.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EtheronDriver.h"
#include "panel/AboutText.h"
#include "radio/CommandIds.h"

namespace {

constexpr int kStreamed[] = {kVolumeSliderId, kTrebleSliderId, kBassSliderId, kReverbSliderId};

class SoundPath : public ::testing::Test {
 protected:
  void TearDown() override {
    if (program && program->Running()) {
      ClosePanel(panel);
      program->WaitExit();
    }
  }
  void Start(const std::string& monitor) {
    in.WriteSettings(in.app, "[Etheron]\r\nSkin=Graphite\r\nChannel=1\r\n" + monitor +
                                 "[Channels]\r\nK1=10290 ; Europa+\r\n");
    program = std::make_unique<Process>(in.File("Etheron.exe"), in.app);
    panel = WaitPanel(*program);
  }
  bool Says(const std::string& text) {
    return WaitFor([&] { return ControlText(GetDlgItem(panel, kHintLineId)) == text; });
  }
  // Whether every slider the stream would serve is enabled (or every one off).
  bool SlidersAre(bool enabled) {
    for (int id : kStreamed)
      if ((IsWindowEnabled(GetDlgItem(panel, id)) != FALSE) != enabled) return false;
    return true;
  }
  std::string AboutFigures() {
    PostMessageA(panel, WM_COMMAND, kCmdAbout, 0);
    HWND about = nullptr;
    std::string figures;
    WaitFor([&] {
      about = FindProcessWindow(program->pi.dwProcessId, "#32770", "About Etheron");
      figures = about ? ControlText(GetDlgItem(about, kAboutFiguresId)) : "";
      return !figures.empty();
    });
    if (about) {
      PostMessageA(about, WM_COMMAND, IDOK, 0);
      WaitFor([&] { return !IsWindow(about); });
    }
    return figures;
  }

  Install in;
  std::unique_ptr<Process> program;
  HWND panel = nullptr;
};

TEST_F(SoundPath, TheSlidersTheMixerLacksAreTheStreamsOnlyWhileItPlays) {
  Start("Monitor=1\r\n");
  ASSERT_TRUE(panel);
  ASSERT_TRUE(Says("Etheron plays the sound of the line input."));
  // Once an output plays, the figures name it.
  std::string figures;
  ASSERT_TRUE(WaitFor([&] { return (figures = AboutFigures()).find("(WASAPI)") != std::string::npos; }))
      << figures;
  EXPECT_TRUE(SlidersAre(true));

  PostMessageA(panel, WM_SYSCOMMAND, kCmdMonitor, 0);
  ASSERT_TRUE(Says("Etheron does not play the sound (Monitor=0)."));
  EXPECT_TRUE(WaitFor([&] { return SlidersAre(false); })) << "the mixer has none of them";
  PostMessageA(panel, WM_SYSCOMMAND, kCmdMonitor, 0);
  EXPECT_TRUE(WaitFor([&] { return SlidersAre(true); })) << "the stream's again";
}

TEST_F(SoundPath, StartedWithMonitorOffTheSlidersAreTheMixersAndTheFiguresSaySo) {
  Start("Monitor=0\r\n");
  ASSERT_TRUE(panel);
  ASSERT_TRUE(Says("Etheron does not play the sound (Monitor=0)."));
  EXPECT_TRUE(WaitFor([&] { return SlidersAre(false); }));
  std::string figures = AboutFigures();
  EXPECT_EQ(figures.rfind("Sound through Etheron: not playing\r\nUnderruns since start: 0\r\n", 0), 0u) << figures;
  EXPECT_NE(figures.find("Blocks dropped by the capture: "), std::string::npos) << figures;
}

}  // namespace
