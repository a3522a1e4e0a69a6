// The clock radio end to end: the real Etheron.exe on the simulated card
// and the bench's mixer, its clock moved by the test through the section
// ETHERON_TEST_CLOCK names (app/ProgramClock.h).
#include <windows.h>
#include <commctrl.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "EtheronDriver.h"
#include "app/ProgramClock.h"
#include "radio/CommandIds.h"
#include "win/BenchMixer.h"
#include "win/SimCardControl.h"

namespace {

constexpr const char* kChannels =
    "[Channels]\r\nK1=10470 ; Rock Line\r\nK2=10650\r\nK3=9850 ; Dance Wave\r\n";
constexpr int64_t kMinuteMs = 60000;

// The notification area's window, as Wine's shell32 finds it: this prefix
// runs no shell, so without it every icon and balloon is refused.
class FakeShellTray {
 public:
  FakeShellTray() {
    thread_ = std::thread([this] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = &Answer;
      wc.hInstance = GetModuleHandleA(nullptr);
      wc.lpszClassName = "Shell_TrayWnd";
      RegisterClassA(&wc);
      window_ = CreateWindowExA(0, "Shell_TrayWnd", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, wc.hInstance, nullptr);
      threadId_ = GetCurrentThreadId();
      ready_ = true;
      MSG msg;
      while (window_ && GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
      if (window_) DestroyWindow(window_);
    });
    while (!ready_) Sleep(1);
  }
  static LRESULT CALLBACK Answer(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return m == WM_COPYDATA ? TRUE : DefWindowProcA(w, m, wp, lp);
  }
  ~FakeShellTray() {
    PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
    thread_.join();
  }

 private:
  std::thread thread_;
  std::atomic<bool> ready_{false};
  DWORD threadId_ = 0;
  HWND window_ = nullptr;
};

class ClockRadioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    SetEnvironmentVariableA("ETHERON_SIM_CARD", ("EtheronClock_" + name).c_str());
    sim_ = std::make_unique<SimCard>("hwiodrv.dll");
    std::string clockName = "EtheronTestClock_" + name;
    section_ = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(TestClockShift),
                                  clockName.c_str());
    ASSERT_TRUE(section_);
    shift_ = static_cast<TestClockShift*>(MapViewOfFile(section_, FILE_MAP_WRITE, 0, 0, sizeof(TestClockShift)));
    ASSERT_TRUE(shift_);
    SetEnvironmentVariableA(kTestClockVariable, clockName.c_str());
  }
  void TearDown() override {
    SetEnvironmentVariableA(kTestClockVariable, nullptr);
    if (shift_) UnmapViewOfFile(shift_);
    if (section_) CloseHandle(section_);
  }

  HWND Start(const std::string& mainLines) {
    in_.WriteSettings(in_.app, "[Etheron]\r\nSkin=Graphite\r\nMixerLine=Master Volume\r\n" + mainLines + kChannels);
    process_ = std::make_unique<Process>(in_.File("Etheron.exe"), in_.app);
    panel_ = WaitPanel(*process_);
    return panel_;
  }
  void MoveTick(int64_t ms) { InterlockedExchange64(&shift_->tickMs, ms); }
  void MoveWall(int64_t seconds) { InterlockedExchange64(&shift_->wallSeconds, seconds); }
  HWND Item(int id) const { return GetDlgItem(panel_, id); }
  int Volume() const { return static_cast<int>(SendMessageA(Item(kVolumeSliderId), TBM_GETPOS, 0, 0)); }
  void Command(int id) const { PostMessageA(panel_, WM_COMMAND, id, 0); }
  void Key(UINT vk) const {
    PostMessageA(panel_, WM_KEYDOWN, vk, 1);
    PostMessageA(panel_, WM_KEYUP, vk, 0xC0000001);
  }
  // The panel's Volume slider moved as a user moves it: the mixer follows.
  void SetVolume(int value) const {
    HWND volume = Item(kVolumeSliderId);
    SendMessageTimeoutA(volume, TBM_SETPOS, TRUE, value, SMTO_NORMAL, kWaitMs, nullptr);
    PostMessageA(panel_, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, value), reinterpret_cast<LPARAM>(volume));
  }
  std::string Tip() const {
    HWND record = FindWindowA("EtheronTray", nullptr);
    return record ? ControlText(record) : "<no icon>";
  }

  std::unique_ptr<SimCard> sim_;
  HANDLE section_ = nullptr;
  TestClockShift* shift_ = nullptr;
  Install in_;
  std::unique_ptr<Process> process_;
  HWND panel_ = nullptr;
};

// The sleep timer across a skin change and a second start, then its last
// 30 seconds brought by the clock: the volume falls through the mixer, the
// card is muted and the program ends (the volume given back behind the mute
// is checked in the core: here it happens as the program ends).
TEST_F(ClockRadioTest, SleepTimerFadesThenMutesAndCloses) {
  BenchMixer mixer;
  ASSERT_NE(mixer.volumeId, 0u);
  ASSERT_TRUE(Start("Channel=1\r\n"));
  ASSERT_TRUE(WaitFor([&] { return sim_->TunedKHz() == 104700; }));
  SetVolume(40000);
  ASSERT_FALSE(sim_->Muted());

  // An upper bound of the time the timer has run when the clock is moved.
  DWORD pressed = GetTickCount();
  Key('S');
  EXPECT_TRUE(WaitFor([&] { return ControlText(Item(kHintLineId)) == "Sleep: 15 min"; })) << ControlText(Item(kHintLineId));

  HWND old = panel_;
  PostMessageA(panel_, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(40, 40));
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(old); }));
  panel_ = WaitPanel(*process_, old);
  ASSERT_TRUE(panel_) << "the next skin";
  EXPECT_TRUE(WaitFor([&] { return ControlText(Item(kHintLineId)) == "Sleep: 15 min"; })) << "kept across the skin";
  Process second(in_.File("Etheron.exe"), in_.app);
  ASSERT_TRUE(second.WaitExit()) << "the first instance takes over";
  // Set on this panel: the bench's mixer reads back 0 to a new panel.
  SetVolume(40000);
  ASSERT_TRUE(WaitFor([&] { return Volume() == 40000; }));

  // 20 seconds or a little more before the end: the fade has begun. The
  // slider shows what the program writes to the mixer (another process's
  // mixer volume cannot be read under Wine).
  MoveTick(15 * kMinuteMs - 20000 - static_cast<int64_t>(GetTickCount() - pressed));
  EXPECT_TRUE(WaitFor([&] { return Volume() > 0 && Volume() < 40000; })) << Volume();
  EXPECT_FALSE(sim_->Muted());
  EXPECT_TRUE(process_->Running());

  MoveTick(16 * kMinuteMs);
  ASSERT_TRUE(process_->WaitExit()) << "closed as by Escape";
  EXPECT_TRUE(sim_->Muted());
}

// The tip follows every tune; the menu holds the channels and the commands;
// minimised, the panel leaves the taskbar and a click brings it back.
TEST_F(ClockRadioTest, TrayTipMenuAndRestore) {
  FakeShellTray shell;
  // Without the sound through Etheron: the live pause's items stay out of
  // the menu (they come once its first block plays).
  ASSERT_TRUE(Start("Channel=1\r\nMonitor=0\r\n"));
  EXPECT_TRUE(WaitFor([&] { return Tip() == "Rock Line \x97 104.70 MHz"; })) << Tip();
  Command(kCmdPresetFirst + 3);
  EXPECT_TRUE(WaitFor([&] { return Tip() == "Dance Wave \x97 98.50 MHz"; })) << Tip();
  Key(VK_RIGHT);  // a tune off the channel
  EXPECT_TRUE(WaitFor([&] { return Tip() != "Dance Wave \x97 98.50 MHz"; })) << Tip();
  EXPECT_EQ(Tip().find("Dance Wave \x97 98."), 0u) << Tip();
  // A scan shows its steps at its pump's pace; its end shows where it stopped.
  sim_->ClearStations();
  sim_->SetStation(10050, 1, "Up");
  Command(kCmdScanUp);
  EXPECT_TRUE(WaitFor([&] { return Tip() == "Dance Wave \x97 100.50 MHz"; }, 30000)) << Tip();

  Key('S');
  ASSERT_TRUE(WaitFor([&] { return ControlText(Item(kHintLineId)) == "Sleep: 15 min"; })) << ControlText(Item(kHintLineId));
  PostMessageA(panel_, kTrayCallbackMessage, 1, WM_RBUTTONUP);
  HWND record = FindWindowA("EtheronTray", nullptr);
  ASSERT_TRUE(record);
  HWND menu = GetDlgItem(record, 1);
  EXPECT_TRUE(WaitFor([&] { return !ControlText(menu).empty(); }));
  EXPECT_EQ(ControlText(menu),
            "1. Rock Line\r\n2.\r\n* 3. Dance Wave\r\n-\r\nMute\r\n* Sleep (15 min)\r\nAlarm...\r\n-\r\nRestore\r\nExit");
  // The menu, if the shell shows one, closes on Escape.
  PostMessageA(panel_, WM_KEYDOWN, VK_ESCAPE, 1);
  PostMessageA(panel_, WM_KEYUP, VK_ESCAPE, 0xC0000001);

  Command(kCmdMinimise);
  EXPECT_TRUE(WaitFor([&] { return IsIconic(panel_) && !IsWindowVisible(panel_); })) << "in the tray";
  // The first time in the tray it says where it went, and remembers it.
  HWND notice = GetDlgItem(record, 2);
  EXPECT_EQ(ControlText(notice).find("Etheron is still playing\r\nThe radio is in the notification area."), 0u)
      << ControlText(notice);
  EXPECT_NE(in_.temp.Read("app\\Etheron.ini").find("\r\nTrayNotice=1\r\n"), std::string::npos);
  SetWindowTextA(notice, "");
  PostMessageA(panel_, kTrayCallbackMessage, 1, WM_LBUTTONUP);
  EXPECT_TRUE(WaitFor([&] { return !IsIconic(panel_) && IsWindowVisible(panel_); })) << "restored";
  // A second start brings the hidden panel back as well.
  Command(kCmdMinimise);
  ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(panel_); }));
  EXPECT_EQ(ControlText(notice), "") << "said once";
  Process second(in_.File("Etheron.exe"), in_.app);
  ASSERT_TRUE(second.WaitExit());
  EXPECT_TRUE(WaitFor([&] { return !IsIconic(panel_) && IsWindowVisible(panel_); })) << "handed over";
  Command(kCmdClose);
  ASSERT_TRUE(process_->WaitExit());
}

// A card without a pause between transfers leaves the sweep no pause to
// paint in: its pump then shows what the display holds, here while a scan
// without a station above runs on at the band's top.
TEST_F(ClockRadioTest, ASweepWithoutPausesStillShowsItsSteps) {
  ASSERT_TRUE(Start("Channel=1\r\nTVCard=Quick\r\n[Quick]\r\nDelay=0\r\n"));
  const std::string start = "Rock Line \x97 104.70 MHz";
  ASSERT_TRUE(WaitFor([&] { return Tip() == start; })) << Tip();
  sim_->ClearStations();
  Command(kCmdScanUp);
  EXPECT_TRUE(WaitFor([&] { return Tip() != start; })) << "the scan's steps never reached the tip";
  EXPECT_TRUE(process_->Running());
  Key(VK_ESCAPE);
  Command(kCmdClose);
  ASSERT_TRUE(process_->WaitExit());
}

// The keyboard's media keys, sent where the focus is (a control of the
// panel): the card steps channels and mutes, the mixer's volume steps.
TEST_F(ClockRadioTest, MediaKeysReachTheCardAndTheMixer) {
  BenchMixer mixer;
  ASSERT_NE(mixer.volumeId, 0u);
  ASSERT_TRUE(Start("Channel=1\r\n"));
  ASSERT_TRUE(WaitFor([&] { return sim_->TunedKHz() == 104700; }));
  SetVolume(30000);
  ASSERT_TRUE(WaitFor([&] { return Volume() == 30000; }));
  const int step = mixer.volumeMax / 30;
  struct Case {
    int appCommand;
    int tunedKHz;
    bool muted;
    int volume;
  } cases[] = {
      {APPCOMMAND_MEDIA_NEXTTRACK, 106500, false, 30000},
      {APPCOMMAND_MEDIA_NEXTTRACK, 98500, false, 30000},
      {APPCOMMAND_MEDIA_PREVIOUSTRACK, 106500, false, 30000},
      {APPCOMMAND_MEDIA_PLAY_PAUSE, 106500, true, 30000},
      {APPCOMMAND_MEDIA_STOP, 106500, true, 30000},  // stays muted
      {APPCOMMAND_MEDIA_PLAY_PAUSE, 106500, false, 30000},
      {APPCOMMAND_MEDIA_STOP, 106500, true, 30000},
      {APPCOMMAND_VOLUME_MUTE, 106500, false, 30000},
      {APPCOMMAND_VOLUME_UP, 106500, false, 30000 + step},
      {APPCOMMAND_VOLUME_DOWN, 106500, false, 30000},
  };
  HWND focus = Item(kChannelLineId);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.appCommand);
    SendMessageTimeoutA(focus, WM_APPCOMMAND, reinterpret_cast<WPARAM>(focus), MAKELPARAM(0, c.appCommand),
                        SMTO_NORMAL, kWaitMs, nullptr);
    EXPECT_TRUE(WaitFor([&] {
      return sim_->TunedKHz() == c.tunedKHz && sim_->Muted() == c.muted &&
             Volume() == c.volume;
    })) << sim_->TunedKHz() << " " << sim_->Muted() << " " << Volume();
  }
  Command(kCmdClose);
  ASSERT_TRUE(process_->WaitExit());
}

// The "Alarm" section for an alarm every day at the minute that is one to
// two minutes ahead of now.
std::string AlarmSoon(int channel) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  int minute = (now.wHour * 60 + now.wMinute + 2) % 1440;
  char text[160];
  wsprintfA(text, "[Alarm]\r\nOn=1\r\nTime=%02d:%02d\r\nDays=Every day\r\nChannel=%d\r\nVolume=50\r\nFadeIn=2\r\n",
            minute / 60, minute % 60, channel);
  return text;
}

// In the tray and muted, the alarm's minute brought by the clock: the panel
// comes forward, the alarm's channel plays, the volume fades in to half;
// the snooze key mutes it for 9 minutes, then it sounds again.
TEST_F(ClockRadioTest, AlarmWakesThePanelInTheTrayAndSnoozes) {
  BenchMixer mixer;
  ASSERT_NE(mixer.volumeId, 0u);
  ASSERT_TRUE(Start("Channel=1\r\n" + AlarmSoon(3)));
  ASSERT_TRUE(WaitFor([&] { return sim_->TunedKHz() == 104700; }));
  const int half = static_cast<int>(SendMessageA(Item(kVolumeSliderId), TBM_GETRANGEMAX, 0, 0)) / 2;
  Command(kCmdMute);
  Command(kCmdMinimise);
  ASSERT_TRUE(WaitFor([&] { return sim_->Muted() && !IsWindowVisible(panel_); }));

  MoveWall(3 * 60);
  EXPECT_TRUE(WaitFor([&] {
    return IsWindowVisible(panel_) && !IsIconic(panel_) && sim_->TunedKHz() == 98500 && !sim_->Muted() &&
           Volume() == half;
  })) << IsWindowVisible(panel_) << " " << sim_->TunedKHz() << " " << sim_->Muted() << " " << Volume();
  EXPECT_EQ(ControlText(Item(kHintLineId)).rfind("Alarm ", 0), 0u) << ControlText(Item(kHintLineId));

  Key('Z');
  EXPECT_TRUE(WaitFor([&] { return sim_->Muted() && ControlText(Item(kHintLineId)) == "Snooze: 9 min  Muted"; }));
  MoveTick(9 * kMinuteMs);
  EXPECT_TRUE(WaitFor([&] { return !sim_->Muted(); })) << "it sounds again";

  // The tray offers the snooze while it sounds; a tune ends the alarm.
  HWND menu = GetDlgItem(FindWindowA("EtheronTray", nullptr), 1);
  auto trayMenu = [&] {
    SetWindowTextA(menu, "");
    PostMessageA(panel_, kTrayCallbackMessage, 1, WM_RBUTTONUP);
    WaitFor([&] { return !ControlText(menu).empty(); });
    PostMessageA(panel_, WM_KEYDOWN, VK_ESCAPE, 1);
    PostMessageA(panel_, WM_KEYUP, VK_ESCAPE, 0xC0000001);
    return ControlText(menu);
  };
  EXPECT_NE(trayMenu().find("\r\nSnooze\r\n"), std::string::npos);
  Command(kCmdNextChannel);
  EXPECT_TRUE(WaitFor([&] { return sim_->TunedKHz() != 98500; }));
  EXPECT_EQ(trayMenu().find("Snooze"), std::string::npos) << "dismissed";
  Command(kCmdClose);
  ASSERT_TRUE(process_->WaitExit());
}

// A global hot key another program holds is named; the others work, each
// as its command.
TEST_F(ClockRadioTest, AHotKeyTakenByAnotherProgramIsNamed) {
  ASSERT_TRUE(RegisterHotKey(nullptr, 1, MOD_CONTROL | MOD_ALT, VK_RIGHT));
  ASSERT_TRUE(Start("Channel=1\r\n[HotKeys]\r\nOn=1\r\nNextChannel=Ctrl+Alt+Right\r\nMute=Ctrl+Alt+M\r\n"));
  EXPECT_TRUE(WaitFor([&] { return ControlText(Item(kHintLineId)) == "Hot key Ctrl+Alt+Right is taken by another program"; }))
      << ControlText(Item(kHintLineId));
  PostMessageA(panel_, WM_HOTKEY, kCmdMute, MAKELPARAM(MOD_CONTROL | MOD_ALT, 'M'));
  EXPECT_TRUE(WaitFor([&] { return sim_->Muted(); }));
  UnregisterHotKey(nullptr, 1);
  Command(kCmdClose);
  ASSERT_TRUE(process_->WaitExit());
}

// A channel no longer stored: the alarm says why (its beeps go to the
// system's beep, which Wine does not sound).
TEST_F(ClockRadioTest, AlarmOnAMissingChannelSaysWhy) {
  ASSERT_TRUE(Start("Channel=1\r\n" + AlarmSoon(7)));
  ASSERT_TRUE(WaitFor([&] { return sim_->TunedKHz() == 104700; }));
  MoveWall(3 * 60);
  EXPECT_TRUE(WaitFor([&] { return ControlText(Item(kHintLineId)) == "Alarm: channel 7 no longer exists"; }))
      << ControlText(Item(kHintLineId));
  EXPECT_EQ(sim_->TunedKHz(), 104700);
  Command(kCmdClose);
  ASSERT_TRUE(process_->WaitExit());
}

// A damaged "Alarm" section is named before the dialog shows it as its
// defaults; OK writes what the dialog holds, the readable values kept.
TEST_F(ClockRadioTest, AlarmDialogNamesADamagedSectionAndSavesTheChoice) {
  ASSERT_TRUE(Start("Channel=1\r\n[Alarm]\r\nOn=1\r\nTime=25:99\r\nDays=Weekdays\r\nVolume=70\r\n"));
  const DWORD pid = process_->pi.dwProcessId;
  Command(kCmdAlarm);
  HWND box = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (box = FindProcessWindow(pid, "#32770", "Etheron", panel_)) != nullptr; }));
  HWND text = nullptr;
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (ControlText(child).find("Time=25:99") != std::string::npos) text = child;
  EXPECT_TRUE(text) << "the box names the damaged value";
  PostMessageA(box, WM_COMMAND, IDOK, 0);

  HWND dialog = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (dialog = FindProcessWindow(pid, "#32770", "Alarm")) != nullptr; }));
  EXPECT_TRUE(WaitFor([&] { return ControlText(GetDlgItem(dialog, 1502)) == "07:00"; })) << "the default time";
  EXPECT_EQ(SendMessageA(GetDlgItem(dialog, 1503), CB_GETCURSEL, 0, 0), 2) << "Weekdays";
  EXPECT_EQ(ControlText(GetDlgItem(dialog, 1505)), "70");
  SendMessageA(GetDlgItem(dialog, 1502), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("6:45"));
  SendMessageA(GetDlgItem(dialog, 1504), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("3"));
  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  std::string ini = in_.File("Etheron.ini");
  // The section is written after the dialog's window has gone; FadeIn last.
  EXPECT_TRUE(WaitFor([&] { return ReadIni(ini, "FadeIn", "Alarm") != "<none>"; }));
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_EQ(ReadIni(ini, "Time", "Alarm"), "06:45");
  EXPECT_EQ(ReadIni(ini, "Days", "Alarm"), "Weekdays");
  EXPECT_EQ(ReadIni(ini, "Channel", "Alarm"), "3");
  EXPECT_EQ(ReadIni(ini, "Volume", "Alarm"), "70");
  EXPECT_EQ(ReadIni(ini, "On", "Alarm"), "1");
  Command(kCmdClose);
  ASSERT_TRUE(process_->WaitExit());
}

}  // namespace
