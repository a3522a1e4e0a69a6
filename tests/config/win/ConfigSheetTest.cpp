// The configuration sheet end to end: the real Etheron.exe on the simulated
// card, its sheet opened from the panel, what its pages show, what an apply
// writes to the settings file and sends to the card.
#include <algorithm>
#include <vector>

#include "SheetDriver.h"

namespace {

constexpr uint32_t kGpioData = 0x200;

// The card's openings in the trace: each one's tuner set-up mutes first
// (GPIO_DATA audio bits := aMute, 0x2 here), which nothing else of an apply
// or of the status timer does.
int Openings(const SimCard& sim) {
  int n = 0;
  for (const SimTraceEntry& e : sim.Trace()) n += e.offset == kGpioData && (e.value & 0xF) == 0x2;
  return n;
}

std::vector<std::string> SectionKeys(const std::string& file, const char* section) {
  std::vector<char> buf(4096, '\0');
  DWORD n = GetPrivateProfileSectionA(section, buf.data(), static_cast<DWORD>(buf.size()), file.c_str());
  std::vector<std::string> keys;
  for (const char* p = buf.data(); p < buf.data() + n && *p; p += strlen(p) + 1) keys.emplace_back(p);
  return keys;
}

BOOL CALLBACK CountSheet(HWND w, LPARAM lParam) {
  auto* search = reinterpret_cast<std::pair<DWORD, int>*>(lParam);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (pid == search->first && WindowText(w) == kSheetTitle) ++search->second;
  return TRUE;
}

int SheetsOf(DWORD pid) {
  std::pair<DWORD, int> search{pid, 0};
  EnumWindows(CountSheet, reinterpret_cast<LPARAM>(&search));
  return search.second;
}

TEST_F(SheetTest, TheSheetIsModalToThePanelAndOpensOnce) {
  ASSERT_TRUE(Start("Channel=1\r\n"));
  ASSERT_TRUE(OpenSheet());
  EXPECT_EQ(GetWindow(sheet_, GW_OWNER), panel_);
  EXPECT_FALSE(IsWindowEnabled(panel_)) << "no scan, close or next skin by the mouse";
  // A second release, then a command whose effect is seen: a second sheet
  // would have been created before the command was handled.
  PostMessageA(panel_, WM_RBUTTONUP, 0, MAKELPARAM(20, 20));
  PostMessageA(panel_, WM_COMMAND, 1204, 0);  // next channel
  ASSERT_TRUE(WaitFor([&] { return Setting("Channel") == "2"; }));
  EXPECT_EQ(SheetsOf(process_->pi.dwProcessId), 1);
  Press(PSBTN_CANCEL);
  ASSERT_TRUE(SheetCloses());
  EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(panel_) != FALSE; }));
}

TEST_F(SheetTest, RightButtonOpensBothPagesPreselected) {
  ASSERT_TRUE(
      Start("Channel=1\r\n"
            "[Philips SECAM]\r\nI2C=0xC0\r\nStereo=0x1A5\r\n"
            "[AverMedia TV-Phone]\r\nOutMask=0x0\r\naMux0=0x7FC2\r\nUseRemote=3\r\nDelay=7\r\n"));
  ASSERT_TRUE(OpenSheet());
  EXPECT_EQ(WindowText(sheet_), kSheetTitle);
  HWND tabs = reinterpret_cast<HWND>(SendMessageA(sheet_, PSM_GETTABCONTROL, 0, 0));
  EXPECT_EQ(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 0) << "the tuner page first";
  HWND help = GetDlgItem(sheet_, IDHELP);
  EXPECT_TRUE(!help || !IsWindowVisible(help));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(sheet_, 0x3021))) << "Apply is available at once";

  // Tuner page: "Philips SECAM" (no "Tuner" key) with its bytes and LEDs.
  EXPECT_EQ(Shown(1042), "Philips SECAM");
  EXPECT_EQ(SendMessageA(Item(1042), CB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(Shown(1055), "C0");
  EXPECT_EQ(WindowText(Item(1020)), "C0") << "the button reads its edit";
  EXPECT_EQ(Shown(1026), "A5") << "a byte keeps its low 8 bits";
  EXPECT_EQ(Shown(1035), "6400");
  EXPECT_EQ(Shown(1041), "80000");
  EXPECT_EQ(Shown(1044), "10.7");
  EXPECT_EQ(Shown(1045), "32.25");
  EXPECT_EQ(SendMessageA(Item(1051), TBM_GETPOS, 0, 0), 1);
  EXPECT_EQ(SendMessageA(Item(1059), TBM_GETRANGEMAX, 0, 0), 2);

  // Card page: at least four digits, no remote button for 3.
  ShowPage(1);
  EXPECT_EQ(Shown(1042), "AverMedia TV-Phone");
  EXPECT_EQ(Shown(1050), "7FC2");
  EXPECT_EQ(WindowText(Item(1020)), "7FC2");
  EXPECT_EQ(Shown(1048), "0002");
  EXPECT_EQ(Shown(1059), "7");
  for (int id : {1049, 1051, 1055}) EXPECT_EQ(SendMessageA(Item(id), BM_GETCHECK, 0, 0), BST_UNCHECKED) << id;
}

TEST_F(SheetTest, ChoosingAnotherProfileShowsIt) {
  ASSERT_TRUE(Start("Channel=1\r\n[Alpha]\r\nI2C=0xC0\r\nFU2=50000\r\n[Philips SECAM]\r\nI2C=0xC2\r\n"));
  ASSERT_TRUE(OpenSheet());
  HWND combo = Item(1042);
  ASSERT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1) << "sorted: Alpha, Philips SECAM";
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
  SendMessageA(Page(), WM_COMMAND, MAKEWPARAM(1042, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
  EXPECT_EQ(Shown(1055), "C0");
  EXPECT_EQ(WindowText(Item(1020)), "C0");
  EXPECT_EQ(Shown(1041), "50000");
  EXPECT_EQ(Shown(1035), "6400") << "missing keys take their defaults";
}

TEST_F(SheetTest, CardPageTakesTheRemoteAndDelayAtTheNextApply) {
  ASSERT_TRUE(Start("Channel=1\r\n"));
  ASSERT_TRUE(OpenSheet());
  ShowPage(1);
  Press(PSBTN_APPLYNOW);
  ASSERT_TRUE(WaitFor([&] { return Setting("TVCard") != "<none>"; }));
  Settle(sheet_);
  // "TVPhone" and the delay do not mark the page; a GPIO word does, and the
  // next apply takes all three.
  HWND apply = GetDlgItem(sheet_, 0x3021);
  ASSERT_FALSE(IsWindowEnabled(apply)) << "the apply left the page unmarked";
  SendMessageA(Item(1051), BM_CLICK, 0, 0);
  Type(1059, "20");
  Settle(sheet_);
  EXPECT_FALSE(IsWindowEnabled(apply)) << "marked by the remote or the delay";
  Type(1054, "001F");
  EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(apply) != FALSE; })) << "a GPIO word marks the page";
  Press(PSBTN_APPLYNOW);
  ASSERT_TRUE(WaitFor([&] { return Setting("OutEn", "AverMedia TV-Phone") == "0x1F"; }));
  Settle(sheet_);  // the apply has ended
  EXPECT_EQ(Setting("UseRemote", "AverMedia TV-Phone"), "1");
  EXPECT_EQ(Setting("Delay", "AverMedia TV-Phone"), "20");
}

// A profile that never named the chip probes; Detect asks the open card
// which address answers, and the apply stores it in the profile.
TEST_F(SheetTest, CardPageDetectsTheRdsChipAndStoresItsAddress) {
  ASSERT_TRUE(Start("Channel=1\r\n"));
  ASSERT_TRUE(OpenSheet());
  ShowPage(1);
  auto chosen = [&] { return SendMessageA(Item(1070), CB_GETCURSEL, 0, 0); };
  EXPECT_EQ(chosen(), 0);  // "Probe at 0x10"
  const struct {
    uint32_t simAddress;
    LRESULT entry;
    const char* stored;
  } kCases[] = {{0x11, 3, "0x11"}, {0, 1, "none"}, {0x10, 2, "0x10"}};
  for (const auto& c : kCases) {
    sim_->SetRdsAddress(c.simAddress);
    PostMessageA(Item(1071), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return chosen() == c.entry; })) << c.stored << ": " << chosen();
    Press(PSBTN_APPLYNOW);
    EXPECT_TRUE(WaitFor([&] { return Setting("RDS", "AverMedia TV-Phone") == c.stored; }))
        << c.stored << ": " << Setting("RDS", "AverMedia TV-Phone");
    Settle(sheet_);
  }
}

TEST_F(SheetTest, CancelAtOnceWritesNothing) {
  ASSERT_TRUE(Start("Channel=1\r\n"));
  std::string before = Ini();
  int tuned = sim_->TunedKHz();
  sim_->ClearTrace();
  ASSERT_TRUE(OpenSheet());
  ShowPage(1);  // both pages marked themselves modified
  Press(PSBTN_CANCEL);
  ASSERT_TRUE(SheetCloses());
  Settle(panel_);
  EXPECT_EQ(Ini(), before);
  EXPECT_EQ(sim_->TunedKHz(), tuned);
  EXPECT_EQ(Openings(*sim_), 0) << "the card was not opened again";
}

TEST_F(SheetTest, TunerApplyAloneSavesANewProfileAndTunesBack) {
  ASSERT_TRUE(Start("Channel=1\r\n"));  // 104.70 MHz
  ASSERT_TRUE(OpenSheet());
  Type(1042, "My Tuner");
  SendMessageA(Item(1051), TBM_SETPOS, TRUE, 0);  // SS_FM 0: 31.25 kHz steps
  Type(1026, "0xa5");
  sim_->ClearTrace();
  Press(PSBTN_APPLYNOW);
  ASSERT_TRUE(WaitFor([&] { return Setting("Tuner") == "My Tuner"; }));
  Settle(sheet_);

  std::vector<std::string> keys = SectionKeys(in_.File("Etheron.ini"), "My Tuner");
  EXPECT_EQ(keys.size(), 20u);
  EXPECT_EQ(keys[4], "SS_FM=0");
  EXPECT_EQ(keys[9], "Stereo=0xA5");
  EXPECT_EQ(Setting("TVCard"), "<none>") << "the card page was never opened";
  EXPECT_EQ(Shown(1042), "My Tuner");
  EXPECT_EQ(SendMessageA(Item(1042), CB_GETCOUNT, 0, 0), 1);
  EXPECT_EQ(SendMessageA(Item(1042), CB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(Openings(*sim_), 1);
  // Back on 104.70 MHz with StepSize1 and factor 32.
  EXPECT_EQ(sim_->Fn<decltype(&::SimControlByte)>("SimControlByte")(), 0x8Au);
  EXPECT_EQ(sim_->Fn<decltype(&::SimDivider)>("SimDivider")(), 3693u);  // (104.7 + 10.7 + 0.03125) x 32
  EXPECT_EQ(Setting("Freq"), "10470");
  EXPECT_TRUE(IsWindow(sheet_)) << "Apply leaves the sheet open";
  EXPECT_EQ(PanelShows(2000), "104.70");
  EXPECT_EQ(PanelShows(1012), "1. Rock Line");
}

TEST_F(SheetTest, OkWithBothPagesReopensTwiceAndEndsOnItsFrequency) {
  ASSERT_TRUE(
      Start("Channel=3\r\nStereo=0\r\n"  // 98.50 MHz in mono
            "[AverMedia TV-Phone]\r\nOutMask=0x0\r\naMux1=0x11\r\naMux2=0x22\r\n"
            "vMask=0x70\r\nvMux0=0x41\r\nvMux1=0x61\r\nvMux2=0x21\r\n"));
  ASSERT_TRUE(OpenSheet());
  ShowPage(1);
  Type(1059, "0");  // no I2C pause
  sim_->ClearTrace();
  Press(PSBTN_OK);
  ASSERT_TRUE(SheetCloses());
  Settle(panel_);

  EXPECT_EQ(Openings(*sim_), 2);
  EXPECT_EQ(sim_->TunedKHz(), 98500);
  EXPECT_EQ(Setting("Freq"), "9850");
  EXPECT_EQ(Setting("Tuner"), "Philips SECAM");
  EXPECT_EQ(Setting("TVCard"), "AverMedia TV-Phone");
  const std::string ini = in_.File("Etheron.ini");
  EXPECT_EQ(SectionKeys(ini, "AverMedia TV-Phone"),
            (std::vector<std::string>{"OutMask=0x0", "aMux1=0x11", "aMux2=0x22", "vMask=0x70", "vMux0=0x41",
                                      "vMux1=0x61", "vMux2=0x21", "UseRemote=0", "OutEn=0xF", "aMux0=0x4",
                                      "aMute=0x2", "aMask=0xF", "Delay=0"}));
  // The panel shows what the card holds: the channel, mono lit.
  EXPECT_EQ(PanelShows(2000), "98.50");
  EXPECT_EQ(PanelShows(1012), "3. Dance Wave");
  EXPECT_EQ(SendMessageA(GetDlgItem(panel_, 1200), BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(SheetTest, RefusedFieldStopsBothApplies) {
  struct Case {
    int page;
    int id;
    const char* text;
    const char* message;
  } cases[] = {
      {0, 1055, "100", "Please enter a whole number from 0 to 255, in hexadecimal (0 to FF)."},
      {0, 1036, "77.00", "Please enter an integer."},
      {1, 1059, "101", "Please enter an integer between 0 and 100."},
      {1, 1052, "zz", "Please enter a hexadecimal number of at most eight digits (0 to FFFFFFFF)."},
  };
  ASSERT_TRUE(Start("Channel=1\r\n"));
  std::string before = Ini();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(OpenSheet());
    ShowPage(1);
    ShowPage(c.page);
    Type(c.id, c.text);
    Press(PSBTN_OK);
    EXPECT_EQ(TakeBox(), c.message);
    Settle(sheet_);
    EXPECT_TRUE(IsWindow(sheet_));
    EXPECT_EQ(Ini(), before) << "neither page applied";
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(sheet_, nullptr), &info);
    EXPECT_EQ(info.hwndFocus, Item(c.id)) << "the refused field has the focus";
    Press(PSBTN_CANCEL);
    ASSERT_TRUE(SheetCloses());
  }
}

TEST_F(SheetTest, RemoteChosenOnTheCardPageWorksAtOnce) {
  ASSERT_TRUE(Start("Channel=1\r\n[AverMedia TV-Phone]\r\nOutMask=0x0\r\nUseRemote=0\r\n"));
  ASSERT_TRUE(OpenSheet());
  ShowPage(1);
  SendMessageA(Item(1049), BM_SETCHECK, BST_UNCHECKED, 0);
  SendMessageA(Item(1051), BM_SETCHECK, BST_CHECKED, 0);  // "TVPhone"
  Press(PSBTN_APPLYNOW);
  ASSERT_TRUE(WaitFor([&] { return Setting("UseRemote", "AverMedia TV-Phone") == "1"; }));
  Settle(sheet_);
  // Next channel on that remote, with the sheet still open.
  // The key repeats after four polls: it goes as soon as the channel moves,
  // and the channel it moved to is checked then.
  sim_->HoldRemoteKey(1, 27);
  EXPECT_TRUE(WaitFor([&] { return Setting("Channel") != "1"; }));
  sim_->HoldRemoteKey(1, -1);
  EXPECT_EQ(Setting("Channel"), "2");
}

TEST_F(SheetTest, OkWithBothPagesOnAGoneCardSaysItOnce) {
  ASSERT_TRUE(Start("Channel=1\r\n"));
  ASSERT_TRUE(OpenSheet());
  ShowPage(1);
  sim_->SetDevice(0);
  Press(PSBTN_OK);
  EXPECT_EQ(TakeBox(), "BT848 not found");
  // A second box would hold the sheet open until it is answered.
  HWND again = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    again = FindProcessWindow(process_->pi.dwProcessId, "#32770", "Etheron", panel_);
    return !IsWindow(sheet_) || again;
  }));
  EXPECT_FALSE(IsWindow(sheet_));
  EXPECT_EQ(again, nullptr) << WindowText(GetDlgItem(again, 0xFFFF));
  EXPECT_EQ(Setting("TVCard"), "AverMedia TV-Phone") << "both pages applied";
}

TEST_F(SheetTest, GoneCardLeavesTheProgramRunning) {
  ASSERT_TRUE(Start("Channel=1\r\n"));
  ASSERT_TRUE(OpenSheet());
  sim_->SetDevice(0);  // the card is gone
  Press(PSBTN_APPLYNOW);
  EXPECT_EQ(TakeBox(), "BT848 not found");
  ASSERT_TRUE(WaitFor([&] { return Setting("Tuner") == "Philips SECAM"; }));
  EXPECT_EQ(Setting("Freq"), "10470") << "kept for the next opening";
  sim_->SetDevice(0x036E);  // back: the next apply finds it again
  Type(1055, "C2");
  Press(PSBTN_OK);
  ASSERT_TRUE(SheetCloses());
  Settle(panel_);
  EXPECT_TRUE(process_->Running());
  EXPECT_EQ(sim_->TunedKHz(), 104700);
  EXPECT_EQ(PanelShows(2000), "104.70");
}

}  // namespace
