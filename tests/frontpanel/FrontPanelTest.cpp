// The front panel end to end: the real Etheron.exe on the simulated card,
// driven by window messages and keys, read through the controls' standard
// messages, its settings file and what the card received.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "EtheronDriver.h"
#include "TempDir.h"

namespace {

// The simulated card's control interface, bound from the same hwiodrv.dll.
struct Sim {
  HMODULE dll = nullptr;
  void (*reset)() = nullptr;
  void (*setDeviceId)(uint32_t) = nullptr;
  int (*setStation)(int32_t, int32_t, const char*) = nullptr;
  void (*clearStations)() = nullptr;
  void (*holdRemoteKey)(int32_t, int32_t) = nullptr;
  void (*setStatusOverride)(int32_t) = nullptr;
  int32_t (*tunedKHz)() = nullptr;
  int (*isMuted)() = nullptr;

  template <class F>
  void Bind(F& f, const char* name) {
    f = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(dll, name)));
  }
  Sim() {
    dll = LoadLibraryA("hwiodrv.dll");
    if (!dll) return;
    Bind(reset, "SimReset");
    Bind(setDeviceId, "SimSetDeviceId");
    Bind(setStation, "SimSetStation");
    Bind(clearStations, "SimClearStations");
    Bind(holdRemoteKey, "SimHoldRemoteKey");
    Bind(setStatusOverride, "SimSetStatusOverride");
    Bind(tunedKHz, "SimTunedFrequencyKHz");
    Bind(isMuted, "SimIsMuted");
  }
};

std::string Text(HWND w) {
  char buf[256] = {};
  SendMessageA(w, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf));
  std::string s = buf;
  size_t first = s.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first);
}

bool WaitFor(const std::function<bool()>& done, DWORD ms = kWaitMs) {
  for (DWORD waited = 0; waited < ms; waited += 20) {
    if (done()) return true;
    Sleep(20);
  }
  return done();
}

constexpr const char* kChannels =
    "[Channels]\r\nK1=10470 ; Rock Line\r\nK2=10650\r\nK3=9850 ; Dance Wave\r\n";

class FrontPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A card of this test's own: the program inherits the name.
    std::string card =
        std::string("EtheronPanel_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    SetEnvironmentVariableA("ETHERON_SIM_CARD", card.c_str());
    sim_ = std::make_unique<Sim>();
    ASSERT_TRUE(sim_->dll && sim_->reset && sim_->isMuted);
    sim_->reset();
  }

  // Starts the program with these main-section lines and the channels.
  HWND Start(const std::string& mainLines, const std::string& more = "") {
    in_.WriteSettings(in_.app, "[Etheron]\r\nSkin=Graphite\r\n" + mainLines + kChannels + more);
    process_ = std::make_unique<Process>(in_.File("Etheron.exe"), in_.app);
    panel_ = WaitPanel(*process_);
    return panel_;
  }
  HWND Item(int id) const { return GetDlgItem(panel_, id); }
  std::string Shown(int id) const { return Text(Item(id)); }
  std::string Setting(const char* key) const { return ReadIni(in_.File("Etheron.ini"), key); }
  void Command(int id) const { PostMessageA(panel_, WM_COMMAND, id, 0); }
  void Key(UINT vk) const {
    PostMessageA(panel_, WM_KEYDOWN, vk, 1);
    PostMessageA(panel_, WM_KEYUP, vk, 0xC0000001);
  }
  // The panel has handled what was posted before: a sent message waits for it.
  void Settle() const {
    Sleep(50);
    SendMessageTimeoutA(panel_, WM_NULL, 0, 0, SMTO_NORMAL, kWaitMs, nullptr);
  }
  bool Exits() const { return process_->WaitExit(); }

  std::unique_ptr<Sim> sim_;
  Install in_;
  std::unique_ptr<Process> process_;
  HWND panel_ = nullptr;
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
    sim_->reset();
    ASSERT_TRUE(Start(c.channel));
    Settle();
    EXPECT_EQ(Shown(2000), c.lcd);
    EXPECT_EQ(Shown(1012), c.line);
    EXPECT_EQ(sim_->tunedKHz(), c.tunedKHz);
    EXPECT_EQ(SendMessageA(Item(3000), TBM_GETPOS, 0, 0), c.tunedKHz / 10);
    EXPECT_EQ(sim_->isMuted(), 0);
    Command(IDCANCEL);
    ASSERT_TRUE(Exits());
    EXPECT_EQ(sim_->isMuted(), 1) << "the panel cancel mutes";
  }
}

TEST_F(FrontPanelTest, ArrowsAndGridStepsTune) {
  ASSERT_TRUE(Start("Channel=7\r\n"));  // 102.90, the default frequency
  struct Step {
    UINT key;
    const char* lcd;
    const char* hint;
  } steps[] = {
      {VK_UP, "103.05", "+0.15"},    {VK_DOWN, "102.90", ""},      {VK_RIGHT, "102.95", "+0.05"},
      {VK_RIGHT, "103.00", "+0.10"}, {VK_LEFT, "102.95", "+0.05"}, {VK_LEFT, "102.90", ""},
      {VK_LEFT, "102.85", "-0.05"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.lcd);
    Key(s.key);
    Settle();
    EXPECT_EQ(Shown(2000), s.lcd);
    EXPECT_EQ(Shown(1011), s.hint);
  }
  EXPECT_EQ(sim_->tunedKHz(), 102850);
  EXPECT_EQ(Setting("Freq"), "10285");
  EXPECT_EQ(Shown(1012), "* * *") << "the channel line stays";
  Key(VK_ESCAPE);
  ASSERT_TRUE(Exits());
  EXPECT_EQ(sim_->isMuted(), 0) << "Escape leaves the radio playing";
}

TEST_F(FrontPanelTest, ChannelStepsAndDigits) {
  ASSERT_TRUE(Start("Channel=3\r\n"));
  struct Step {
    std::function<void()> act;
    const char* channel;
    const char* line;
  } steps[] = {
      {[&] { Command(1204); }, "0", "* * *"},  // past the last stored channel
      {[&] { Command(1204); }, "1", "1. Rock Line"},
      {[&] { Command(1203); }, "0", "* * *"},          // below the first
      {[&] { Key(VK_NUMPAD3); }, "3", "3. Dance Wave"},  // the skin's preset 3 pressed
      {[&] { Command(1302); }, "2", "2.  - -"},        // preset button 2
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.channel);
    s.act();
    Settle();
    Sleep(200);  // a simulated press holds the button for 150 ms
    Settle();
    EXPECT_EQ(Setting("Channel"), s.channel);
    EXPECT_EQ(Shown(1012), s.line);
  }
  Command(IDCANCEL);
  ASSERT_TRUE(Exits());
}

TEST_F(FrontPanelTest, StereoButtonFollowsTheCard) {
  ASSERT_TRUE(Start("Channel=1\r\nStereo=0\r\n"));
  Settle();
  EXPECT_EQ(SendMessageA(Item(1200), BM_GETCHECK, 0, 0), BST_CHECKED) << "lit while mono";
  Key(VK_ADD);  // presses the stereo button
  EXPECT_TRUE(WaitFor([&] { return Setting("Stereo") == "1"; }));
  Settle();
  EXPECT_EQ(SendMessageA(Item(1200), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  Command(IDCANCEL);
  ASSERT_TRUE(Exits());
}

TEST_F(FrontPanelTest, ScanFindsTheNextStationAndStops) {
  sim_->clearStations();
  sim_->setStation(10370, 1, "Up");
  sim_->setStation(10050, 1, "Down");
  ASSERT_TRUE(Start("Channel=7\r\n"));
  Command(1202);
  EXPECT_TRUE(WaitFor([&] { return Setting("Freq") == "10370"; }, 30000)) << Setting("Freq");
  Settle();
  EXPECT_EQ(Shown(2000), "103.70");
  Command(1201);
  EXPECT_TRUE(WaitFor([&] { return Setting("Freq") == "10050"; }, 30000)) << Setting("Freq");
  Settle();
  EXPECT_EQ(Shown(2000), "100.50");

  // Without a station above, the scan runs until a second press or Escape.
  sim_->clearStations();
  for (auto stop :
       {std::function<void()>([&] { Command(1202); }), std::function<void()>([&] { Key(VK_ESCAPE); })}) {
    Command(1202);
    Sleep(600);
    stop();
    // Stopped: "Freq" holds still (the scan sees its messages every twelfth
    // step, later on a loaded machine).
    std::string stopped;
    EXPECT_TRUE(WaitFor(
        [&] {
          stopped = Setting("Freq");
          Sleep(800);
          return Setting("Freq") == stopped;
        },
        20000));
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
    sim_->setStatusOverride(c.sent);
    EXPECT_TRUE(WaitFor([&] { return Shown(2002) == c.glyph; }, 2000)) << Shown(2002);
  }
  // The clock's separator changes every 500 ms.
  std::string first = Shown(2001);
  ASSERT_EQ(first.size(), 5u) << first;
  EXPECT_TRUE(WaitFor([&] { return Shown(2001).substr(2, 1) != first.substr(2, 1); }, 1500));
  EXPECT_TRUE(first[2] == ':' || first[2] == ';') << first;
  Command(IDCANCEL);
  ASSERT_TRUE(Exits());
}

TEST_F(FrontPanelTest, RemoteKeysReachTheCommands) {
  ASSERT_TRUE(Start("Channel=1\r\n", "[AverMedia TV-Phone]\r\nUseRemote=1\r\n"));
  auto press = [&](int code, const std::function<bool()>& done) {
    sim_->holdRemoteKey(1, code);
    bool seen = WaitFor(done, 3000);
    sim_->holdRemoteKey(1, -1);
    Sleep(300);
    return seen;
  };
  // 27: next channel, posted (no control has its id).
  EXPECT_TRUE(press(27, [&] { return Setting("Channel") == "2"; }));
  // 22: the stereo button, pressed where it can be seen.
  EXPECT_TRUE(press(22, [&] { return SendMessageA(Item(1200), BM_GETCHECK, 0, 0) == BST_CHECKED; }));
  EXPECT_EQ(Setting("Stereo"), "0");
  // 9: close, which mutes.
  sim_->holdRemoteKey(1, 9);
  ASSERT_TRUE(Exits());
  sim_->holdRemoteKey(1, -1);
  EXPECT_EQ(sim_->isMuted(), 1);
}

TEST_F(FrontPanelTest, RemoteEscapeLeavesTheRadioPlaying) {
  ASSERT_TRUE(Start("Channel=1\r\n", "[AverMedia TV-Phone]\r\nUseRemote=1\r\n"));
  sim_->holdRemoteKey(1, 13);
  ASSERT_TRUE(Exits());
  sim_->holdRemoteKey(1, -1);
  EXPECT_EQ(sim_->isMuted(), 0);
}

struct BoxSearch {
  DWORD pid;
  const char* text;
  HWND found;
};

BOOL CALLBACK MatchBox(HWND w, LPARAM lp) {
  auto* search = reinterpret_cast<BoxSearch*>(lp);
  DWORD owner = 0;
  GetWindowThreadProcessId(w, &owner);
  if (owner == search->pid && FindWindowExA(w, nullptr, "Static", search->text)) {
    search->found = w;
    return FALSE;
  }
  return TRUE;
}

// A window of the process with a static child of this text.
HWND FindBox(DWORD pid, const char* text) {
  BoxSearch search{pid, text, nullptr};
  EnumWindows(MatchBox, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

TEST_F(FrontPanelTest, WithoutACardTheBoxComesAndThePanelStillCloses) {
  sim_->setDeviceId(0);
  in_.WriteSettings(in_.app, std::string("[Etheron]\r\nSkin=Graphite\r\nChannel=1\r\n") + kChannels);
  process_ = std::make_unique<Process>(in_.File("Etheron.exe"), in_.app);
  HWND box = nullptr;
  ASSERT_TRUE(
      WaitFor([&] { return (box = FindBox(process_->pi.dwProcessId, "BT848 not found")) != nullptr; }));
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  panel_ = WaitPanel(*process_, box);
  ASSERT_TRUE(panel_);
  Sleep(300);
  EXPECT_EQ(Shown(2001), "") << "no timer without a card";
  // Commands that reach the card end nothing.
  for (int id : {1202, 32772, 1204, 1200, 40013}) Command(id);
  Settle();
  EXPECT_TRUE(process_->Running());
  EXPECT_EQ(FindBox(process_->pi.dwProcessId, "BT848 not found"), nullptr) << "the box comes once";
  Command(1102);
  ASSERT_TRUE(Exits());
}

TEST_F(FrontPanelTest, AboutBoxShowsTheVersionTexts) {
  ASSERT_TRUE(Start("Channel=1\r\n"));
  Command(1205);
  HWND about = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    return (about = FindProcessWindow(process_->pi.dwProcessId, "#32770", "About Etheron")) != nullptr;
  }));
  EXPECT_EQ(Text(GetDlgItem(about, 101)), "Etheron FM radio for BT848 TV cards");
  EXPECT_EQ(Text(GetDlgItem(about, 102)), "Copyright (C) Nivo");
  EXPECT_EQ(Text(GetDlgItem(about, 103)), "Nivo\r\nSoftware for TV-card radio\r\netheron@nivo.example");
  PostMessageA(about, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(about); }));
  Command(IDCANCEL);
  ASSERT_TRUE(Exits());
}

}  // namespace
