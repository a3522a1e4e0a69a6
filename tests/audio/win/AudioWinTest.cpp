// The audio adapters under Wine: winmm's real mixer on the bench's null sink
// behind a small panel window of trackbars, DirectSound without EAX, the
// posted quit of a failed set-up and the reverb's pop-up menu.
#include <windows.h>
#include <commctrl.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "../AudioFakes.h"
#include "TempDir.h"
#include "audio/win/AudioWin.h"
#include "common/Settings.h"
#include "win/BenchMixer.h"
#include "win/MessageBoxCatcher.h"

namespace {

class TrackbarSlider : public MixerSlider {
 public:
  explicit TrackbarSlider(HWND w) : w_(w) {}
  void SetPos(int p) override { SendMessageA(w_, TBM_SETPOS, TRUE, p); }
  int Position() const override { return static_cast<int>(SendMessageA(w_, TBM_GETPOS, 0, 0)); }
  int Minimum() const override { return static_cast<int>(SendMessageA(w_, TBM_GETRANGEMIN, 0, 0)); }
  int Maximum() const override { return static_cast<int>(SendMessageA(w_, TBM_GETRANGEMAX, 0, 0)); }
  bool Centred() const override { return false; }
  void SetRange(int minimum, int maximum) override {
    SendMessageA(w_, TBM_SETRANGEMIN, FALSE, minimum);
    SendMessageA(w_, TBM_SETRANGEMAX, TRUE, maximum);
  }
  void SetRangeThird(int value) override { SendMessageA(w_, TBM_SETPAGESIZE, 0, value); }
  void Disable() override { EnableWindow(w_, FALSE); }
  void Enable() override { EnableWindow(w_, TRUE); }

 private:
  HWND w_;
};

// A stand-in for the front panel: four trackbars, the hint line as a record,
// and the panel's routing of scrolls, notifications and commands.
class TestPanel : public WindowMixerPanel {
 public:
  explicit TestPanel(Mixer& mixer, Reverb* reverb = nullptr) : mixer_(mixer), reverb_(reverb) {
    static bool registered = [] {
      InitCommonControls();
      WNDCLASSA wc = {};
      wc.lpfnWndProc = Proc;
      wc.hInstance = GetModuleHandleA(nullptr);
      wc.lpszClassName = "AudioTestPanel";
      return RegisterClassA(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    window = CreateWindowA("AudioTestPanel", "Audio test panel", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                           nullptr, GetModuleHandleA(nullptr), this);
    SetWindow(window);
    for (int id = kVolumeSliderId; id <= kReverbSliderId; ++id) {
      HWND bar =
          CreateWindowA(TRACKBAR_CLASSA, "", WS_CHILD | WS_VISIBLE, 0, (id - kVolumeSliderId) * 30, 200, 30,
                        window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
      bars[id] = bar;
      sliders_.emplace(id, TrackbarSlider(bar));
    }
  }
  ~TestPanel() override {
    mixer_.DetachPanel();
    DestroyWindow(window);
  }
  MixerSlider* Slider(int id) override { return &sliders_.at(id); }
  void ShowHint(const std::string& text, unsigned) override { hints.push_back(text); }

  int Pos(int id) const { return static_cast<int>(SendMessageA(bars.at(id), TBM_GETPOS, 0, 0)); }
  int Max(int id) const { return static_cast<int>(SendMessageA(bars.at(id), TBM_GETRANGEMAX, 0, 0)); }
  bool Enabled(int id) const { return IsWindowEnabled(bars.at(id)) != 0; }
  // A user's move: the thumb goes there and the trackbar reports a scroll.
  void Move(int id, int position) {
    SendMessageA(bars[id], TBM_SETPOS, TRUE, position);
    SendMessageA(window, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, position),
                 reinterpret_cast<LPARAM>(bars[id]));
  }

  HWND window = nullptr;
  std::map<int, HWND> bars;
  std::vector<std::string> hints;
  std::vector<uint32_t> notified;
  // What the menu's owner saw: the items' texts and the checked position.
  std::vector<std::string> menuTexts;
  int checkedPosition = -1;
  std::vector<WPARAM> keys;  // keys to give the open menu, in order

 private:
  static LRESULT CALLBACK Proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE)
      SetWindowLongPtrA(w, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams));
    auto* self = reinterpret_cast<TestPanel*>(GetWindowLongPtrA(w, GWLP_USERDATA));
    if (!self) return DefWindowProcA(w, msg, wp, lp);
    switch (msg) {
      case WM_HSCROLL:
        self->mixer_.OnSliderMoved(GetDlgCtrlID(reinterpret_cast<HWND>(lp)));
        return 0;
      case kMixerControlChange:
        self->notified.push_back(static_cast<uint32_t>(lp));
        self->mixer_.OnControlChange(static_cast<MixerHandle>(wp), static_cast<uint32_t>(lp));
        return 0;
      case WM_INITMENUPOPUP: {
        HMENU menu = reinterpret_cast<HMENU>(wp);
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
          char text[64] = {};
          GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
          self->menuTexts.push_back(text);
          if (GetMenuState(menu, i, MF_BYPOSITION) & MF_CHECKED) self->checkedPosition = i;
        }
        return 0;
      }
      case WM_ENTERIDLE:
        if (wp == MSGF_MENU) {
          HWND menuWindow = reinterpret_cast<HWND>(lp);
          if (self->keys.empty()) {
            EndMenu();
          } else {
            for (WPARAM key : self->keys) PostMessageA(menuWindow, WM_KEYDOWN, key, 0);
            self->keys.clear();
          }
        }
        return 0;
    }
    return DefWindowProcA(w, msg, wp, lp);
  }

  Mixer& mixer_;
  Reverb* reverb_;
  std::map<int, TrackbarSlider> sliders_;
};

// Handles what was posted to this thread before the call, such as the
// change notifications winmm posted for the writes: a marker posted now
// comes out of the queue after them, however slow the thread is.
void HandlePosted(HWND window) {
  const UINT marker = WM_APP + 1;
  PostMessageA(window, marker, 0, 0);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == marker && msg.hwnd == window) return;
    DispatchMessageA(&msg);
  }
}

class AudioWinTest : public ::testing::Test {
 protected:
  // The program's reverb resolves the settings path itself, to the file in
  // the current directory: the test's own.
  void SetUp() override {
    dir.Write("Etheron.ini", "[EAX]\r\nReverb=30\r\n");
    GetCurrentDirectoryA(MAX_PATH, before);
    SetCurrentDirectoryA(dir.Path().c_str());
    SettingsFile().SetPath(dir.File("Etheron.ini"));
  }
  void TearDown() override {
    SettingsFile().SetPath({});
    SetCurrentDirectoryA(before);
  }
  TempDir dir;
  char before[MAX_PATH] = "";
};

TEST_F(AudioWinTest, DirectSoundOnWineOffersNoEaxAndTheSoftwareReverbTakesItsPlace) {
  InitReverb();
  EXPECT_TRUE(ReverbAvailable());
  EXPECT_FALSE(ProgramReverb().HasEax());
  EXPECT_EQ(ProgramReverb().Level(), 30);
  MessageBoxCatcher boxes;
  EXPECT_TRUE(ApplyReverb(50));
  EXPECT_EQ(SettingsFile().GetInt(kEaxSection, "Reverb", 0), 50u);
  EXPECT_TRUE(boxes.Boxes().empty());
}

// Wine 8 keeps no value in the source's volume control (it reads 0 after
// any write, also through the writing handle), so what can be seen of a move
// is winmm accepting the write: a refused one would show the line-116 box.
TEST_F(AudioWinTest, TheVolumeSliderDrivesWinesMasterVolumeSource) {
  BenchMixer wine;
  ASSERT_NE(wine.volumeId, 0u);
  ASSERT_EQ(wine.sourceName, "Master Volume");
  ASSERT_EQ(wine.sourceType, kLineWaveOut);
  SettingsFile().WriteString(kMainSection, "MixerLine", "master VOLUME");
  MessageBoxCatcher boxes;
  TestPanel panel(ProgramMixer());
  ASSERT_EQ(ProgramMixer().MixerSetup(panel), MixerSetupResult::Done);
  EXPECT_EQ(ProgramMixer().ControlOf(kVolumeSliderId), wine.volumeId);
  EXPECT_EQ(panel.notified, std::vector<uint32_t>{wine.volumeId});
  EXPECT_TRUE(panel.Enabled(kVolumeSliderId));
  EXPECT_EQ(panel.Max(kVolumeSliderId), wine.volumeMax);
  EXPECT_EQ(panel.Pos(kVolumeSliderId), static_cast<int>(wine.Value(wine.volumeId)));
  // Wine's speakers line has no tone controls and no on/off switch, and no
  // EAX: the stream's stages serve them.
  for (int id : {kTrebleSliderId, kBassSliderId, kReverbSliderId}) {
    EXPECT_TRUE(panel.Enabled(id)) << id;
    EXPECT_EQ(panel.Max(id), 100) << id;
    EXPECT_EQ(ProgramMixer().ControlOf(id), 0u) << id;
  }

  panel.Move(kVolumeSliderId, 40000);
  EXPECT_EQ(panel.hints.back(), "Volume: 61%");
  ProgramMixer().StepVolume(false);
  EXPECT_EQ(panel.Pos(kVolumeSliderId), 40000 - 65535 / 30);
  SettingsFile().WriteString(kMainSection, "MixerChannels", "2");
  panel.Move(kVolumeSliderId, 65535);
  EXPECT_EQ(panel.hints.back(), "Volume: 100%");
  HandlePosted(panel.window);
  EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes()[0].text;
}

TEST_F(AudioWinTest, WithoutALineInputTheStreamServesEverySlider) {
  MessageBoxCatcher boxes;
  TestPanel panel(ProgramMixer());
  EXPECT_EQ(ProgramMixer().MixerSetup(panel), MixerSetupResult::Done);
  for (int id : {kVolumeSliderId, kTrebleSliderId, kBassSliderId, kReverbSliderId}) {
    EXPECT_TRUE(panel.Enabled(id)) << id;
    EXPECT_EQ(ProgramMixer().ControlOf(id), 0u) << id;
  }
  EXPECT_EQ(ProgramMixer().TakeDisabledNotice(), "");
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(AudioWinTest, AFailedOpenShowsTheStopBoxAndPostsTheQuit) {
  FakeMixer failing;
  failing.openResult = kBadDeviceId;
  Reverb none;
  Mixer mixer(failing, none);
  MessageBoxCatcher boxes;
  TestPanel panel(mixer);
  EXPECT_EQ(mixer.MixerSetup(panel), MixerSetupResult::Abandoned);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].caption, "Etheron");
  EXPECT_EQ(boxes.Boxes()[0].text.rfind("Error 2 in ", 0), 0u);
  MSG msg;
  EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  for (int id : {kVolumeSliderId, kTrebleSliderId, kBassSliderId, kReverbSliderId})
    EXPECT_TRUE(panel.Enabled(id)) << id;
}

TEST_F(AudioWinTest, TheReverbMenuShowsTheEnvironmentsAndReturnsTheChoice) {
  FakeReverb::Log log;
  Reverb reverb;
  reverb.InitReverb(std::make_unique<FakeReverb>(log), nullptr);
  log.driverEnvironment = 22;
  FakeMixer unused;
  Mixer mixer(unused, reverb);
  TestPanel panel(mixer, &reverb);
  ShowWindow(panel.window, SW_SHOW);

  ShowReverbMenu(reverb, panel.window, MAKELPARAM(150, 0));  // dismissed
  ASSERT_EQ(panel.menuTexts.size(), 26u);
  EXPECT_EQ(panel.menuTexts[22], "Underwater");
  EXPECT_EQ(panel.checkedPosition, 22);
  EXPECT_EQ(SettingsFile().GetString(kEaxSection, "Env", "none"), "none");

  panel.keys = {VK_UP, VK_RETURN};  // from no selection up to the last item
  ShowReverbMenu(reverb, panel.window, MAKELPARAM(150, 0));
  EXPECT_EQ(SettingsFile().GetString(kEaxSection, "Env", ""), "25 ; Psychotic");
  EXPECT_EQ(log.environments.back(), 25u);
}

}  // namespace
