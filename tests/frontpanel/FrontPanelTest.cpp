// The front panel end to end: the real Etheron.exe on the simulated card,
// driven by window messages and keys, read through the controls' standard
// messages, its settings file and what the card received.
#include <windows.h>
#include <commctrl.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "EtheronDriver.h"
#include "TempDir.h"
#include "radio/CommandIds.h"
#include "win/BenchMixer.h"
#include "win/PressLog.h"
#include "win/SimCardControl.h"

namespace {

constexpr const char* kChannels =
    "[Channels]\r\nK1=10470 ; Rock Line\r\nK2=10650\r\nK3=9850 ; Dance Wave\r\n";

class FrontPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A card of this test's own: the program inherits the name.
    std::string card =
        std::string("EtheronPanel_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    SetEnvironmentVariableA("ETHERON_SIM_CARD", card.c_str());
    sim_ = std::make_unique<SimCard>("hwiodrv.dll");
  }

  // Starts the program with these main-section lines and the channels.
  HWND Start(const std::string& mainLines, const std::string& more = "") {
    in_.WriteSettings(in_.app, "[Etheron]\r\nSkin=Graphite\r\n" + mainLines + kChannels + more);
    process_ = std::make_unique<Process>(in_.File("Etheron.exe"), in_.app);
    panel_ = WaitPanel(*process_);
    presses_.reset();
    if (panel_) {
      presses_ = std::make_unique<PressLog>(panel_, BuildPath(PRESS_HOOK_DLL).c_str());
      EXPECT_TRUE(presses_->Recording());
    }
    return panel_;
  }
  HWND Item(int id) const { return GetDlgItem(panel_, id); }
  std::string Shown(int id) const { return ShownText(Item(id)); }
  std::string Setting(const char* key) const { return ReadIni(in_.File("Etheron.ini"), key); }
  void Command(int id) const { PostMessageA(panel_, WM_COMMAND, id, 0); }
  void Key(UINT vk) const {
    PostMessageA(panel_, WM_KEYDOWN, vk, 1);
    PostMessageA(panel_, WM_KEYUP, vk, 0xC0000001);
  }
  bool Exits() const { return process_->WaitExit(); }
  // What was posted to the panel before has been handled: a minimise posted
  // after it shows. The panel is restored for what follows.
  bool Handled() const {
    Command(1100);
    bool handled = WaitFor([&] { return IsIconic(panel_) != FALSE; });
    ShowWindowAsync(panel_, SW_RESTORE);
    return WaitFor([&] { return IsIconic(panel_) == FALSE; }) && handled;
  }
  // I2C transfers to the tuner's write address: tuning, unlike a status read.
  int TunerWrites() const {
    int n = 0;
    for (const SimTraceEntry& e : sim_->Trace()) n += e.offset == 0x110 && (e.value >> 24) == 0xC2;
    return n;
  }

  // The installed skin without these controls' lines: a skin button of such
  // an id is not made, a template item of such an id keeps an empty rectangle.
  void DropSkinControls(std::initializer_list<int> ids) const {
    std::ifstream in(in_.SkinFile("Graphite"), std::ios::binary);
    std::ostringstream kept;
    for (std::string line; std::getline(in, line);) {
      bool drop = false;
      for (int id : ids) {
        std::string key = std::to_string(id);
        drop = drop || (line.compare(0, key.size(), key) == 0 && line.size() > key.size() &&
                        (line[key.size()] == '=' || line[key.size()] == '.'));
      }
      if (!drop) kept << line << "\n";
    }
    in.close();
    std::ofstream(in_.SkinFile("Graphite"), std::ios::binary | std::ios::trunc) << kept.str();
  }

  // Acts, then waits for done, with pressed_ holding the controls of the
  // panel pressed since just before the act (a press reaches the button
  // before its click acts; counted after the act, a quick press is missed).
  // The presses are read after done: read before it, a press and its act
  // could both come between the two reads.
  bool WatchPresses(const std::function<void()>& act, const std::function<bool()>& done, DWORD ms = kWaitMs) {
    LONG from = presses_->Count();
    act();
    return WaitFor(
        [&] {
          bool finished = done();
          pressed_ = presses_->PressedSince(from, panel_);
          return finished;
        },
        ms);
  }

  std::unique_ptr<SimCard> sim_;
  Install in_;
  std::unique_ptr<Process> process_;
  HWND panel_ = nullptr;
  std::unique_ptr<PressLog> presses_;
  std::set<int> pressed_;
};

TEST_F(FrontPanelTest, OpensOnTheStoredChannel) {
  struct Case {
    const char* channel;
    const char* lcd;
    int tunedKHz;
    const char* line;
  } cases[] = {
      {"Channel=1\r\n", "104.70", 104700, "1. Rock Line"},
      {"Channel=7\r\n", "102.90", 102900, "* * *"},    // no entry: 102.90 MHz
      {"Channel=2\r\n", "106.50", 106500, "2.  - -"},  // no semicolon: no name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channel);
    sim_->Reset();
    ASSERT_TRUE(Start(c.channel));
    // Each check below reports what differs; the wait only lets the panel get there.
    WaitFor([&] {
      return Shown(2000) == c.lcd && Shown(1012) == c.line && sim_->TunedKHz() == c.tunedKHz &&
             SendMessageA(Item(3000), TBM_GETPOS, 0, 0) == c.tunedKHz / 10;
    });
    EXPECT_EQ(Shown(2000), c.lcd);
    EXPECT_EQ(Shown(1012), c.line);
    EXPECT_EQ(sim_->TunedKHz(), c.tunedKHz);
    EXPECT_EQ(SendMessageA(Item(3000), TBM_GETPOS, 0, 0), c.tunedKHz / 10);
    EXPECT_EQ(sim_->Muted(), 0);
    Command(IDCANCEL);
    ASSERT_TRUE(Exits());
    EXPECT_EQ(sim_->Muted(), 1) << "the panel cancel mutes";
  }
}

// A panel stored where no monitor is now (a laptop undocked) opens centred
// on the nearest one, and a position on the screen is kept.
TEST_F(FrontPanelTest, APanelStoredOffEveryMonitorOpensCentred) {
  HMONITOR primary = MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetMonitorInfoA(primary, &info));
  const RECT work = info.rcWork;
  struct Case {
    const char* xy;
    bool centred;
  } cases[] = {{"xy=30000,30000\r\n", true}, {"xy=-20000,10\r\n", true}, {"xy=40,30\r\n", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xy);
    ASSERT_TRUE(Start(std::string("Channel=1\r\n") + c.xy));
    EXPECT_TRUE(WaitFor([&] { return Shown(2000) == "104.70"; })) << "placed before its set-up ends";
    RECT r{};
    GetWindowRect(panel_, &r);
    EXPECT_EQ(MonitorFromRect(&r, MONITOR_DEFAULTTONULL), primary) << r.left << "," << r.top;
    if (c.centred) {
      EXPECT_EQ(r.left, work.left + (work.right - work.left - (r.right - r.left)) / 2);
      EXPECT_EQ(r.top, work.top + (work.bottom - work.top - (r.bottom - r.top)) / 2);
    } else {
      EXPECT_EQ(r.left, 40);
      EXPECT_EQ(r.top, 30);
    }
    Command(IDCANCEL);
    ASSERT_TRUE(Exits());
  }
}

BOOL CALLBACK CollectTabStops(HWND child, LPARAM out) {
  if (GetWindowLongA(child, GWL_STYLE) & WS_TABSTOP)
    reinterpret_cast<std::set<int>*>(out)->insert(GetDlgCtrlID(child));
  return TRUE;
}

// Only the template's OK button takes Tab: no focus on the EAX button, no
// cycling through controls the skin does not show.
TEST_F(FrontPanelTest, OnlyTheOkButtonIsATabStop) {
  ASSERT_TRUE(Start("Channel=1\r\n"));
  EXPECT_TRUE(WaitFor([&] { return Shown(2000) == "104.70"; })) << "the set-up ends";
  std::set<int> tabStops;
  EnumChildWindows(panel_, CollectTabStops, reinterpret_cast<LPARAM>(&tabStops));
  EXPECT_EQ(tabStops, std::set<int>{IDOK});
  EXPECT_EQ(GetNextDlgTabItem(panel_, Item(IDOK), FALSE), Item(IDOK));
  Command(IDCANCEL);
  ASSERT_TRUE(Exits());
}

TEST_F(FrontPanelTest, ArrowsAndGridStepsTune) {
  struct Step {
    UINT key;
    const char* lcd;
    const char* hint;
  };
  struct Grid {
    const char* name;
    const char* tunerLines;  // the tuner profile in use, with its FM step size
    std::vector<Step> steps;
    const char* freq;  // "Freq" at the end
    int tuned;         // what the card tuned then, in 10 kHz
  } grids[] = {
      {"50 kHz grid",
       "",
       {{VK_UP, "103.05", "+0.15"},
        {VK_DOWN, "102.90", ""},
        {VK_RIGHT, "102.95", "+0.05"},
        {VK_RIGHT, "103.00", "+0.10"},
        {VK_LEFT, "102.95", "+0.05"},
        {VK_LEFT, "102.90", ""},
        {VK_LEFT, "102.85", "-0.05"}},
       "10285",
       10285},
      // Step-size index 0 (31.25 kHz) in the FM ranges puts the arrows on the
      // 25 kHz grid: up through the endings 2, 5, 7, 0, down through 8, 5, 2, 0.
      {"25 kHz grid",
       "Tuner=Fine Steps\r\n[Fine Steps]\r\nSS_FM=0\r\n",
       {{VK_RIGHT, "102.92", "+0.02"},
        {VK_RIGHT, "102.95", "+0.05"},
        {VK_RIGHT, "102.97", "+0.07"},
        {VK_RIGHT, "103.00", "+0.10"},
        {VK_LEFT, "102.98", "+0.08"},
        {VK_LEFT, "102.95", "+0.05"},
        {VK_LEFT, "102.92", "+0.02"},
        {VK_LEFT, "102.90", ""},
        {VK_LEFT, "102.88", "-0.02"}},
       "10288",
       10289},  // 102.88 MHz to the nearest 31.25 kHz step of the tuner
  };
  for (const Grid& g : grids) {
    SCOPED_TRACE(g.name);
    sim_->Reset();
    ASSERT_TRUE(Start(std::string("Channel=7\r\n") + g.tunerLines));  // 102.90, the default frequency
    for (const Step& s : g.steps) {
      SCOPED_TRACE(s.lcd);
      Key(s.key);
      // With no offset due the built-in station's RadioText may take the
      // hint line, once it has been heard whole.
      auto hintRight = [&] {
        std::string hint = Shown(1011);
        return hint == s.hint || (!*s.hint && hint == "Europa+ on 102.90 MHz");
      };
      WaitFor([&] { return Shown(2000) == s.lcd && hintRight(); });
      EXPECT_EQ(Shown(2000), s.lcd);
      EXPECT_TRUE(hintRight()) << Shown(1011);
    }
    WaitFor([&] { return Setting("Freq") == g.freq && sim_->TunedKHz() / 10 == g.tuned; });
    EXPECT_EQ(Setting("Freq"), g.freq);
    EXPECT_EQ(sim_->TunedKHz() / 10, g.tuned);
    EXPECT_EQ(Shown(1012), "* * *") << "the channel line stays";
    Key(VK_ESCAPE);
    ASSERT_TRUE(Exits());
    EXPECT_EQ(sim_->Muted(), 0) << "Escape leaves the radio playing";
  }
}

// A station's RDS off the stored channels: its name takes the channel line
// and its RadioText the hint line; tuned away out of its reach both go, and
// they come back with the station.
TEST_F(FrontPanelTest, TheStationsNameAndTextShowOffTheChannels) {
  sim_->ClearStations();
  sim_->SetStation(10290, 1, "Euro+");  // its programme made of its name
  ASSERT_TRUE(Start("Channel=7\r\n"));  // 102.90: no channel has it
  auto named = [&] { return Shown(1012) == "EURO+" && Shown(1011) == "Euro+ on 102.90 MHz"; };
  EXPECT_TRUE(WaitFor(named)) << Shown(1012) << " | " << Shown(1011);
  Key(VK_UP);
  Key(VK_UP);  // 300 kHz off: nothing of the station is heard
  EXPECT_TRUE(WaitFor([&] { return Shown(2000) == "103.20"; })) << Shown(2000);
  EXPECT_EQ(Shown(1012), "* * *");
  EXPECT_EQ(Shown(1011).find("Euro+"), std::string::npos) << Shown(1011);
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_TRUE(WaitFor([&] { return Shown(2000) == "102.90" && named(); })) << Shown(1012) << " | " << Shown(1011);
  // The system menu's "Station's clock": the station sends its time at each
  // minute, so there may be one by now or not yet.
  PostMessageA(panel_, WM_SYSCOMMAND, kCmdStationClock, 0);
  EXPECT_TRUE(WaitFor([&] {
    std::string hint = Shown(1011);
    return hint == "No time from the station yet" || hint.rfind("Station's time: ", 0) == 0;
  })) << Shown(1011);
  Key(VK_ESCAPE);
  ASSERT_TRUE(Exits());
}

TEST_F(FrontPanelTest, ChannelStepsAndDigits) {
  // Preset 7 is not in this skin; preset 0, an item of the template, is
  // there but the skin gives it no place.
  DropSkinControls({1300, 1307});
  ASSERT_TRUE(Start("Channel=3\r\n"));
  struct Step {
    std::function<void()> act;
    const char* channel;
    const char* line;
    std::set<int> pressed;
  } steps[] = {
      {[&] { Command(1204); }, "0", "* * *", {}},  // past the last stored channel
      {[&] { Command(1204); }, "1", "1. Rock Line", {}},
      {[&] { Command(1203); }, "0", "* * *", {}},                // below the first
      {[&] { Key(VK_NUMPAD3); }, "3", "3. Dance Wave", {1303}},  // the skin's preset 3 pressed
      {[&] { Key(VK_NUMPAD7); }, "7", "* * *", {}},              // no preset 7: selected directly
      {[&] { Key(VK_NUMPAD1); }, "1", "1. Rock Line", {1301}},
      {[&] { Key(VK_NUMPAD0); }, "0", "* * *", {}},  // preset 0 has no width: selected directly
      {[&] { Command(1302); }, "2", "2.  - -", {}},  // preset button 2
      // Top-row digits are no accelerators: they beep (not visible from
      // here; the beep is tested in the panel's core) and select nothing.
      {[&] { Key('5'); }, "2", "2.  - -", {}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.channel);
    EXPECT_TRUE(WatchPresses(s.act, [&] { return Setting("Channel") == s.channel && Shown(1012) == s.line; }));
    EXPECT_EQ(Setting("Channel"), s.channel);
    EXPECT_EQ(Shown(1012), s.line);
    EXPECT_EQ(pressed_, s.pressed);
  }
  EXPECT_TRUE(process_->Running());
  Command(IDCANCEL);
  ASSERT_TRUE(Exits());
}

TEST_F(FrontPanelTest, StereoButtonFollowsTheCard) {
  ASSERT_TRUE(Start("Channel=1\r\nStereo=0\r\n"));
  EXPECT_TRUE(WaitFor([&] { return SendMessageA(Item(1200), BM_GETCHECK, 0, 0) == BST_CHECKED; }))
      << "lit while mono";
  Key(VK_ADD);  // presses the stereo button
  EXPECT_TRUE(WaitFor([&] {
    return Setting("Stereo") == "1" && SendMessageA(Item(1200), BM_GETCHECK, 0, 0) == BST_UNCHECKED;
  }));
  EXPECT_EQ(Setting("Stereo"), "1");
  EXPECT_EQ(SendMessageA(Item(1200), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  Command(IDCANCEL);
  ASSERT_TRUE(Exits());
}

TEST_F(FrontPanelTest, MuteAndFrequencySliderReachTheCard) {
  ASSERT_TRUE(Start("Channel=1\r\n"));  // 104.70, the channel's frequency
  ASSERT_TRUE(WaitFor([&] { return sim_->TunedKHz() == 104700 && sim_->Muted() == 0; }));
  // The hint line marks the mute while it lasts.
  for (int muted : {1, 0, 1, 0}) {
    SCOPED_TRACE(muted);
    Command(40013);
    EXPECT_TRUE(WaitFor([&] { return sim_->Muted() == muted && Shown(1011) == (muted ? "Muted" : ""); }));
    EXPECT_EQ(Shown(1011), muted ? "Muted" : "");
  }

  HWND slider = Item(3000);
  ASSERT_TRUE(slider);
  struct Move {
    int pos;
    const char* lcd;
    const char* hint;
    const char* channel;
  } moves[] = {{9850, "98.50", "", "3. Dance Wave"},  // channel 3's frequency makes it current
               {10470, "104.70", "", "1. Rock Line"},
               {10800, "108.00", "+3.30", "1. Rock Line"}};
  for (const Move& m : moves) {
    SCOPED_TRACE(m.lcd);
    // Where the thumb is put, then the move reported as the slider reports it.
    SendMessageTimeoutA(slider, TBM_SETPOS, TRUE, m.pos, SMTO_NORMAL, kWaitMs, nullptr);
    PostMessageA(panel_, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, m.pos), reinterpret_cast<LPARAM>(slider));
    WaitFor([&] {
      return Setting("Freq") == std::to_string(m.pos) && Shown(2000) == m.lcd && Shown(1011) == m.hint &&
             Shown(1012) == m.channel && sim_->TunedKHz() == m.pos * 10;
    });
    EXPECT_EQ(Setting("Freq"), std::to_string(m.pos));
    EXPECT_EQ(Shown(2000), m.lcd);
    EXPECT_EQ(Shown(1011), m.hint);
    EXPECT_EQ(sim_->TunedKHz(), m.pos * 10);
    EXPECT_EQ(Shown(1012), m.channel);
  }
  EXPECT_EQ(sim_->Muted(), 0) << "tuning unmutes";

  Command(IDCANCEL);
  ASSERT_TRUE(Exits());
}

// A card wired differently from the default: masks and values with bits
// beyond the low four, on registers whose other bits another program set.
// Only the masked bits change, on all 32 bits of both registers.
TEST_F(FrontPanelTest, AnotherCardsProfileTouchesOnlyItsMaskedBits) {
  constexpr uint32_t kGpioData = 0x200;
  // Bits 0x00C000C0 become inputs once OutMask clears them, so the data
  // another program left has none there: every bit read back is driven.
  sim_->Write(kGpioOutEn, 0xFFFFFFFF);
  sim_->Write(kGpioData, 0xA525A525);
  ASSERT_TRUE(Start("Channel=1\r\nTVCard=Wired\r\n",
                    "[Wired]\r\naMask=0x0300F00F\r\naMute=0x02002001\r\naMux0=0x01004002\r\n"
                    "OutEn=0x00300030\r\nOutMask=0x00F000F0\r\n"));
  // Data: 0xA525A525 outside aMask; aMux0 (the tuner) or aMute inside it.
  constexpr uint32_t kPlaying = 0xA5254522, kMuted = 0xA6252521;
  // Output enable: OutMask's bits cleared, OutEn's set, the rest kept.
  constexpr uint32_t kEnabled = 0xFF3FFF3F;
  auto data = [&] { return sim_->Peek(kGpioData); };
  WaitFor([&] { return data() == kPlaying && sim_->Peek(kGpioOutEn) == kEnabled; });
  EXPECT_EQ(data(), kPlaying) << std::hex << data();
  EXPECT_EQ(sim_->Peek(kGpioOutEn), kEnabled) << std::hex << sim_->Peek(kGpioOutEn);
  Command(40013);  // mute
  EXPECT_TRUE(WaitFor([&] { return data() == kMuted; })) << std::hex << data();
  Command(40013);  // unmute
  EXPECT_TRUE(WaitFor([&] { return data() == kPlaying; })) << std::hex << data();
  Command(40013);
  EXPECT_TRUE(WaitFor([&] { return data() == kMuted; })) << std::hex << data();
  Key(VK_RIGHT);  // tuning unmutes
  EXPECT_TRUE(WaitFor([&] { return Setting("Freq") != "10470"; }));
  WaitFor([&] { return data() == kPlaying; });
  EXPECT_EQ(data(), kPlaying) << std::hex << data();
  EXPECT_EQ(sim_->Peek(kGpioOutEn), kEnabled) << std::hex << sim_->Peek(kGpioOutEn);
  Command(IDCANCEL);
  ASSERT_TRUE(Exits());
  EXPECT_EQ(data(), kMuted) << "closing mutes";
}

// The panel's audio on the bench's mixer: Wine's speakers line has a volume
// control and no tone controls, DirectSound there offers no reverb: the
// stream's stages serve treble, bass and the reverb, the mixer the volume.
TEST_F(FrontPanelTest, AudioSlidersVolumeCommandsAndMixerChangesMeet) {
  BenchMixer mixer;
  ASSERT_NE(mixer.volumeId, 0u);
  ASSERT_TRUE(Start("Channel=1\r\nMixerLine=Master Volume\r\n", "[AverMedia TV-Phone]\r\nUseRemote=1\r\n"));
  EXPECT_TRUE(WaitFor([&] { return Shown(2000) == "104.70"; })) << "the set-up ends";
  HWND volume = Item(3001);
  EXPECT_TRUE(IsWindowEnabled(volume));
  EXPECT_EQ(SendMessageA(volume, TBM_GETRANGEMAX, 0, 0), mixer.volumeMax);
  for (int id : {3002, 3003, 3004}) {
    EXPECT_TRUE(IsWindowEnabled(Item(id))) << id;
    EXPECT_EQ(SendMessageA(Item(id), TBM_GETRANGEMAX, 0, 0), 100) << id;
  }
  EXPECT_EQ(SendMessageA(Item(3002), TBM_GETPOS, 0, 0), 50) << "flat";
  // The meter is there for automation from the status timer's next tick;
  // nothing plays through it here.
  EXPECT_TRUE(WaitFor([&] { return Shown(1013) == "left silent, right silent"; })) << Shown(1013);
  auto position = [&] { return static_cast<int>(SendMessageA(volume, TBM_GETPOS, 0, 0)); };
  const int step = mixer.volumeMax / 30;

  // A move of the slider, reported as the slider reports it: written to the
  // mixer (a refused write would show its box) with the hint.
  SendMessageTimeoutA(volume, TBM_SETPOS, TRUE, 40000, SMTO_NORMAL, kWaitMs, nullptr);
  PostMessageA(panel_, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 40000), reinterpret_cast<LPARAM>(volume));
  WaitFor([&] { return Shown(1012) == "Volume: 61%"; });
  EXPECT_EQ(Shown(1012), "Volume: 61%");  // on the channel line for a while

  // The remote's volume key (held keys repeat: whole steps up), then the
  // volume command as a skin button sends it: one step down.
  sim_->HoldRemoteKey(1, 11);
  EXPECT_TRUE(WaitFor([&] { return position() > 40000; }));
  sim_->HoldRemoteKey(1, -1);
  // A poll under way when the key went may still add its step; it ends
  // before the marker posted after the release is handled.
  ASSERT_TRUE(Handled());
  const int raised = position();
  ASSERT_TRUE(Handled());
  ASSERT_EQ(position(), raised) << "the volume keeps rising after the key went";
  EXPECT_EQ((raised - 40000) % step, 0) << raised;
  Command(40012);
  WaitFor([&] { return position() == raised - step; });
  EXPECT_EQ(position(), raised - step);

  // A change notification: the slider takes what the mixer holds now.
  const int held = static_cast<int>(mixer.Value(mixer.volumeId));
  ASSERT_NE(position(), held);
  PostMessageA(panel_, MM_MIXM_CONTROL_CHANGE, reinterpret_cast<WPARAM>(mixer.handle), mixer.volumeId);
  EXPECT_TRUE(WaitFor([&] { return position() == held; })) << position();

  // The stream's sliders: their hints and their places in the settings.
  HWND bass = Item(3003);
  SendMessageTimeoutA(bass, TBM_SETPOS, TRUE, 100, SMTO_NORMAL, kWaitMs, nullptr);
  PostMessageA(panel_, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 100), reinterpret_cast<LPARAM>(bass));
  EXPECT_TRUE(WaitFor([&] { return Shown(1012) == "Bass: +50%"; })) << Shown(1012);
  EXPECT_TRUE(WaitFor([&] { return ReadIni(in_.File("Etheron.ini"), "Bass", "Stream") == "100"; }));
  HWND reverb = Item(3004);
  SendMessageTimeoutA(reverb, TBM_SETPOS, TRUE, 40, SMTO_NORMAL, kWaitMs, nullptr);
  PostMessageA(panel_, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 40), reinterpret_cast<LPARAM>(reverb));
  EXPECT_TRUE(WaitFor([&] { return Shown(1012) == "Reverb: +40%"; })) << Shown(1012);
  EXPECT_TRUE(WaitFor([&] { return ReadIni(in_.File("Etheron.ini"), "Reverb", "EAX") == "40"; }));
  EXPECT_EQ(FindProcessWindow(process_->pi.dwProcessId, "#32770", "Etheron", panel_), nullptr) << "no box";
  Command(IDCANCEL);
  ASSERT_TRUE(Exits());
}

TEST_F(FrontPanelTest, DoubleClickSwitchesSkinsAndMinimiseKeepsRunning) {
  ASSERT_TRUE(Start("Channel=1\r\n"));
  for (const char* skin : {"Amber", "Graphite"}) {
    SCOPED_TRACE(skin);
    HWND old = panel_;
    PostMessageA(panel_, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(40, 40));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(old); }));
    panel_ = WaitPanel(*process_, old);
    ASSERT_TRUE(panel_) << "the program comes back with the next skin";
    EXPECT_EQ(Setting("Skin"), skin);
    EXPECT_TRUE(WaitFor([&] { return Shown(1012) == "1. Rock Line"; })) << Shown(1012);
    EXPECT_EQ(sim_->Muted(), 0);
  }

  Command(1100);
  EXPECT_TRUE(WaitFor([&] { return IsIconic(panel_) != FALSE; }));
  EXPECT_TRUE(process_->Running());
  EXPECT_TRUE(IsWindow(panel_));
  Command(40013);  // still served while minimised
  EXPECT_TRUE(WaitFor([&] { return sim_->Muted() == 1; }));
  Command(IDCANCEL);
  ASSERT_TRUE(Exits());
}

TEST_F(FrontPanelTest, ScanFindsTheNextStationAndStops) {
  sim_->ClearStations();
  sim_->SetStation(10370, 1, "Up");
  sim_->SetStation(10050, 1, "Down");
  ASSERT_TRUE(Start("Channel=7\r\n"));
  Command(1202);
  EXPECT_TRUE(WaitFor([&] { return Setting("Freq") == "10370"; }, 30000)) << Setting("Freq");
  EXPECT_TRUE(WaitFor([&] { return Shown(2000) == "103.70"; })) << Shown(2000);
  Command(1201);
  EXPECT_TRUE(WaitFor([&] { return Setting("Freq") == "10050"; }, 30000)) << Setting("Freq");
  EXPECT_TRUE(WaitFor([&] { return Shown(2000) == "100.50"; })) << Shown(2000);

  // Without a station above, the scan runs until a second press or Escape.
  sim_->ClearStations();
  for (auto stop :
       {std::function<void()>([&] { Command(1202); }), std::function<void()>([&] { Key(VK_ESCAPE); })}) {
    std::string from = Setting("Freq");
    Command(1202);
    EXPECT_TRUE(WaitFor([&] { return Setting("Freq") != from; })) << "the scan runs";
    stop();
    // The scan takes no step after it has handled the stop, and the marker
    // posted after the stop is handled after it (in the scan's own pump or
    // the panel's loop): from then on the card hears no tune.
    ASSERT_TRUE(Handled());
    std::string stopped = Setting("Freq");
    sim_->ClearTrace();
    ASSERT_TRUE(Handled());
    EXPECT_EQ(TunerWrites(), 0) << "the scan goes on";
    EXPECT_EQ(Setting("Freq"), stopped);
    EXPECT_NE(stopped, "10050");
    EXPECT_TRUE(process_->Running()) << "Escape during a scan only stops it";
  }
  Command(IDCANCEL);
  ASSERT_TRUE(Exits());
}

TEST_F(FrontPanelTest, StatusGlyphAndClock) {
  ASSERT_TRUE(Start("Channel=1\r\n"));
  // Bytes as the tuner sends them; in the FM band its offset reading is
  // brought to the scale of the glyph table (2 -> 4, 3..7 -> 2..6).
  struct Case {
    int sent;
    const char* glyph;
  } cases[] = {{0x42, "0"}, {0x51, "a"}, {0x63, "B"}, {0x64, "D"}, {0x04, "0"}, {0x00, "/"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    sim_->SetStatusOverride(c.sent);
    EXPECT_TRUE(WaitFor([&] { return Shown(2002) == c.glyph; })) << Shown(2002);
  }
  // The clock's separator changes every 500 ms; a loaded panel gets fewer
  // ticks, a clock that never blinks still fails.
  std::string first = Shown(2001);
  ASSERT_EQ(first.size(), 5u) << first;
  EXPECT_TRUE(WaitFor([&] { return Shown(2001).substr(2, 1) != first.substr(2, 1); }));
  EXPECT_TRUE(first[2] == ':' || first[2] == ';') << first;
  Command(IDCANCEL);
  ASSERT_TRUE(Exits());
}

TEST_F(FrontPanelTest, RemoteKeysReachTheCommands) {
  // Without the skin's Next button 1204 is posted; 1001 and 1200 are buttons
  // of the template, pressed where the user sees them.
  DropSkinControls({1204});
  struct Remote {
    int useRemote;
    int next, channels, stereo, close;  // the codes of 1204, 1001, 1200 and 2
  } remotes[] = {{1, 27, 14, 22, 9}, {2, 159, 12, 27, 79}};
  for (const Remote& r : remotes) {
    SCOPED_TRACE(r.useRemote);
    sim_->Reset();
    ASSERT_TRUE(Start("Channel=1\r\nStereo=1\r\n",
                      "[AverMedia TV-Phone]\r\nUseRemote=" + std::to_string(r.useRemote) + "\r\n"));
    // A held key repeats (the "TVPhone98" way at every poll), so each key is
    // let go as soon as its command shows, and what a repeat could change
    // is checked for consistency rather than for one exact step.
    auto press = [&](int code, const std::function<bool()>& done) {
      bool seen = WatchPresses([&] { sim_->HoldRemoteKey(r.useRemote, code); }, done);
      sim_->HoldRemoteKey(r.useRemote, -1);
      // A poll under way, with its press, ends before the marker posted
      // after the release is handled; later polls find no key.
      EXPECT_TRUE(Handled());
      return seen;
    };
    EXPECT_TRUE(press(r.next, [&] { return Setting("Channel") != "1"; }));
    EXPECT_EQ(pressed_, std::set<int>{}) << "posted";
    EXPECT_TRUE(press(r.channels, [&] { return pressed_.count(1001) != 0; }));
    EXPECT_EQ(pressed_, std::set<int>{1001});
    EXPECT_TRUE(press(r.stereo, [&] { return pressed_.count(1200) != 0; }));
    EXPECT_EQ(pressed_, std::set<int>{1200});
    EXPECT_EQ(SendMessageA(Item(1200), BM_GETCHECK, 0, 0) == BST_CHECKED, Setting("Stereo") == "0")
        << "lit while mono";
    // Close, which mutes.
    sim_->HoldRemoteKey(r.useRemote, r.close);
    ASSERT_TRUE(Exits());
    sim_->HoldRemoteKey(r.useRemote, -1);
    EXPECT_EQ(sim_->Muted(), 1);
  }
}

TEST_F(FrontPanelTest, RemoteEscapeLeavesTheRadioPlaying) {
  ASSERT_TRUE(Start("Channel=1\r\n", "[AverMedia TV-Phone]\r\nUseRemote=1\r\n"));
  sim_->HoldRemoteKey(1, 13);
  ASSERT_TRUE(Exits());
  sim_->HoldRemoteKey(1, -1);
  EXPECT_EQ(sim_->Muted(), 0);
}

TEST_F(FrontPanelTest, WithoutACardTheBoxComesTheClockRunsAndThePanelStillCloses) {
  sim_->SetDevice(0);
  in_.WriteSettings(in_.app, std::string("[Etheron]\r\nSkin=Graphite\r\nChannel=1\r\n") + kChannels);
  process_ = std::make_unique<Process>(in_.File("Etheron.exe"), in_.app);
  HWND box = nullptr;
  ASSERT_TRUE(
      WaitFor([&] { return (box = FindBox(process_->pi.dwProcessId, "BT848 not found")) != nullptr; }));
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  panel_ = WaitPanel(*process_, box);
  ASSERT_TRUE(panel_);
  // Commands that reach the card end nothing: the minimise posted after them
  // shows they were all handled.
  for (int id : {1202, 32772, 1204, 1200, 40013}) Command(id);
  Command(1100);
  EXPECT_TRUE(WaitFor([&] { return IsIconic(panel_) != FALSE; }));
  EXPECT_TRUE(process_->Running());
  // The clock radio's tick runs without a card (the alarm, the sleep timer
  // and the timers hang on it): the clock shows.
  EXPECT_TRUE(WaitFor([&] { return !Shown(2001).empty(); })) << "the clock runs without a card";
  EXPECT_EQ(FindBox(process_->pi.dwProcessId, "BT848 not found"), nullptr) << "the box comes once";
  Command(1102);
  ASSERT_TRUE(Exits());
}

TEST_F(FrontPanelTest, AboutBoxShowsTheVersionTexts) {
  ASSERT_TRUE(Start("Channel=1\r\n"));
  Command(1205);
  HWND about = nullptr;
  // The box can be found before its initialisation has filled the texts.
  ASSERT_TRUE(WaitFor([&] {
    about = FindProcessWindow(process_->pi.dwProcessId, "#32770", "About Etheron");
    return about && !ShownText(GetDlgItem(about, 103)).empty();
  }));
  EXPECT_EQ(ShownText(GetDlgItem(about, 101)), "Etheron FM radio for BT848 TV cards");
  EXPECT_EQ(ShownText(GetDlgItem(about, 102)), "Copyright (C) Nivo");
  EXPECT_EQ(ShownText(GetDlgItem(about, 103)), "Nivo\r\nSoftware for TV-card radio\r\netheron@nivo.example");
  // Modal to the panel: it cannot be opened again underneath.
  EXPECT_EQ(GetWindow(about, GW_OWNER), panel_);
  EXPECT_FALSE(IsWindowEnabled(panel_));
  PostMessageA(about, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(about); }));
  EXPECT_TRUE(IsWindowEnabled(panel_));
  Command(IDCANCEL);
  ASSERT_TRUE(Exits());
}

}  // namespace
