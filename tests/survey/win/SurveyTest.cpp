// The band survey, the band view and the playlist export end to end: the
// real Etheron.exe on the simulated card with a hwiodrv.ini of close
// stations, stations at the band's ends and mono ones, driven by keys, menu
// commands and clicks as automation would; then the player host plays the
// exported playlist through the real in_etheron.dll.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ChannelListDriver.h"
#include "radio/CommandIds.h"
#include "survey/win/PlaylistExport.h"

namespace {

constexpr DWORD kSurveyWaitMs = 120000;  // a sweep takes seconds, longer on a loaded machine
constexpr int kSurveyLine = 1031;

struct Station {
  const char* frequency;
  bool stereo;
};
// Both FM ranges of the default tuner profile: each range's ends, pairs 150
// and 200 kHz apart, mono stations among them.
const Station kStations[] = {{"64.00", true},  {"66.90", false}, {"70.10", true},  {"70.25", true},
                             {"77.00", false}, {"90.05", true},  {"95.00", true},  {"95.15", false},
                             {"98.50", true},  {"98.70", true},  {"102.90", true}, {"110.00", true}};
// A card without the RDS chip: the channels keep their frequencies' names
// (the naming pass is tested on the card's core, tests/survey/BandSurveyTest).
constexpr const char* kStationsIni =
    "[Card]\r\nRDS=none\r\n"
    "[Stations]\r\n6400=1 ; Low End\r\n6690=0 ; Volna\r\n7010=1 ; Jazz Line\r\n7025=1 ; Close By\r\n"
    "7700=0 ; Top Low\r\n9005=1 ; First Up\r\n9500=1 ; Retro Gold\r\n9515=0 ; Mono Neighbour\r\n"
    "9850=1 ; Dance Wave\r\n9870=1 ; Twin\r\n10290=1 ; Europa+\r\n11000=1 ; High End\r\n";

// Stored before the survey: one on a station, one 30 kHz beside one, one
// between two.
constexpr const char* kStored = "[Channels]\r\nK1=10290 ; Europa+\r\nK3=9853 ; Mine\r\nK5=7000 ; Old\r\n";
const std::vector<std::string> kMergedRows = {
    "01|10290|Europa+",  "02|06400|FM 64.00", "03|09853|Mine",     "04|06690|FM 66.90", "05|07000|Old",
    "06|07010|FM 70.10", "07|07025|FM 70.25", "08|07700|FM 77.00", "09|09005|FM 90.05", "10|09500|FM 95.00",
    "11|09515|FM 95.15", "12|09870|FM 98.70", "13|11000|FM 110.00"};

std::vector<std::string> ChannelEntries(const std::string& ini) {
  std::vector<char> buf(32768);
  DWORD n = GetPrivateProfileSectionA("Channels", buf.data(), static_cast<DWORD>(buf.size()), ini.c_str());
  std::vector<std::string> entries;
  for (DWORD at = 0; at < n;) {
    entries.emplace_back(&buf[at]);
    at += static_cast<DWORD>(entries.back().size()) + 1;
  }
  return entries;
}

struct Collect {
  const char* cls;
  std::vector<HWND> found;
};
BOOL CALLBACK CollectChild(HWND w, LPARAM lp) {
  auto* c = reinterpret_cast<Collect*>(lp);
  char cls[64] = {};
  GetClassNameA(w, cls, sizeof cls);
  if (lstrcmpA(cls, c->cls) == 0) c->found.push_back(w);
  return TRUE;
}
std::vector<HWND> Children(HWND parent, const char* cls) {
  Collect c{cls, {}};
  EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&c));
  return c.found;
}

struct QuestionSearch {
  DWORD pid;
  std::vector<HWND> found;
};
// A box of the process that asks yes or no.
BOOL CALLBACK CollectQuestion(HWND w, LPARAM lp) {
  auto* s = reinterpret_cast<QuestionSearch*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (pid == s->pid && IsWindowVisible(w) && FindWindowExA(w, nullptr, "Button", "&Yes"))
    s->found.push_back(w);
  return TRUE;
}
std::vector<HWND> Questions(DWORD pid) {
  QuestionSearch s{pid, {}};
  EnumWindows(CollectQuestion, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

// What a divider tunes the tuner to, in kHz: the oscillator's 50 kHz steps
// (the default control byte's) less the 10.7 MHz intermediate frequency.
int TunedKHz(uint32_t divider) {
  return static_cast<int>(divider) * 50 - 10700;
}

class SurveyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string card =
        std::string("EtheronSurvey_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    SetEnvironmentVariableA("ETHERON_SIM_CARD", card.c_str());
    // The card's control binding beside the program's driver, so that its
    // power-on reads the stations of the hwiodrv.ini there.
    in_.temp.Write("app\\hwiodrv.ini", kStationsIni);
    fs::copy_file(BuildPath(HWIODRV_DLL), in_.File("simcard.dll"));
    sim_ = std::make_unique<SimCard>(in_.File("simcard.dll"));
  }

  HWND Start(const std::string& channels, const std::string& more = "") {
    in_.WriteSettings(in_.app, "[Etheron]\r\nSkin=Graphite\r\nxy=20,20\r\nChannel=1\r\n" + channels + more);
    process_ = std::make_unique<Process>(in_.File("Etheron.exe"), in_.app);
    panel_ = WaitPanel(*process_);
    return panel_;
  }
  DWORD Pid() const { return process_->pi.dwProcessId; }
  HWND WaitList() {
    HWND found = nullptr;
    WaitFor(
        [&] { return (found = FindProcessWindow(Pid(), "#32770", "Channels")) && IsWindowVisible(found); });
    list_ = found;
    rows_ = list_ ? std::make_unique<RemoteList>(GetDlgItem(list_, kList)) : nullptr;
    return list_;
  }
  void Key(HWND w, UINT vk) const {
    PostMessageA(w, WM_KEYDOWN, vk, 1);
    PostMessageA(w, WM_KEYUP, vk, 0xC0000001);
  }
  std::string Hint() const { return ControlText(GetDlgItem(panel_, 1011)); }
  std::string SurveyLine() const { return list_ ? ControlText(GetDlgItem(list_, kSurveyLine)) : ""; }
  std::vector<std::string> Channels() const { return ChannelEntries(in_.File("Etheron.ini")); }
  HWND BandView() const { return FindProcessWindow(Pid(), "EtheronBandView", "Band"); }
  // Waits for the survey's last word on the list's line.
  bool SurveyEnded(const std::string& prefix) {
    return WaitFor([&] { return SurveyLine().rfind(prefix, 0) == 0; }, kSurveyWaitMs);
  }
  // "Export playlist…" through the Save As dialog: types the path, answers
  // an overwrite question with yes.
  bool Export(const std::string& path) { return Export(fs::path(path).wstring()); }
  bool Export(const std::wstring& path) { return FileDialog(kCmdExportPlaylist, "Save As", path); }
  // "Import channels…" through the Open dialog.
  bool Import(const std::string& path) { return FileDialog(kCmdImportChannels, "Open", fs::path(path).wstring()); }
  bool FileDialog(int command, const char* title, const std::wstring& path) {
    PostMessageA(list_, WM_COMMAND, command, 0);
    HWND dialog = nullptr, name = nullptr;
    // The dialog's window comes before its controls, and an OK before its
    // folder view is shown can be lost: wait for the name box and the view.
    auto nameBox = [&] {
      dialog = FindProcessWindow(Pid(), "#32770", title);
      if (!dialog || !IsWindowVisible(dialog) || !FindWindowExA(dialog, nullptr, "SHELLDLL_DefView", nullptr))
        return false;
      name = GetDlgItem(dialog, 1148);
      if (HWND edit = name ? FindWindowExA(name, nullptr, "Edit", nullptr) : nullptr) name = edit;
      if (!name) name = GetDlgItem(dialog, 1152);
      return name != nullptr;
    };
    if (!WaitFor(nameBox)) return false;
    SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    // The question whether to replace a file that is there.
    WaitFor(
        [&] {
          for (HWND w : Questions(Pid())) PostMessageA(w, WM_COMMAND, IDYES, 0);
          return !IsWindow(dialog);
        },
        kWaitMs);
    return !IsWindow(dialog);
  }

  Install in_;
  std::unique_ptr<SimCard> sim_;
  std::unique_ptr<Process> process_;
  HWND panel_ = nullptr;
  HWND list_ = nullptr;
  std::unique_ptr<RemoteList> rows_;
};

}  // namespace

// One survey, a sweep of the whole band, serves the list, the band view and
// the playlist: each of them would cost seven seconds of the bus again.
TEST_F(SurveyTest, FindsTheStationsForTheListTheBandViewAndAPlaylistThePlayerTunesEachInTurn) {
  ASSERT_TRUE(Start(kStored, "[AverMedia TV-Phone]\r\nUseRemote=1\r\n"));
  // The key on the panel opens the list and fills it.
  Key(panel_, VK_F3);
  ASSERT_TRUE(WaitList());
  ASSERT_TRUE(rows_->Ready());
  // While the sweep runs: its progress on the list's line, the clock of the
  // status timer blinking, and a remote key's command.
  std::vector<std::string> lines, clocks;
  auto watch = [&] {
    std::string line = SurveyLine();
    if (lines.empty() || lines.back() != line) lines.push_back(line);
    std::string clock = ControlText(GetDlgItem(panel_, 2001));
    if (std::find(clocks.begin(), clocks.end(), clock) == clocks.end()) clocks.push_back(clock);
    return line;
  };
  ASSERT_TRUE(WaitFor([&] { return watch().rfind("Finding stations: 7", 0) == 0; }, kSurveyWaitMs))
      << SurveyLine();         // past 70 MHz
  sim_->HoldRemoteKey(1, 27);  // the "TVPhone" remote's next channel
  EXPECT_TRUE(WaitFor([&] { return ControlText(GetDlgItem(panel_, 1012)) != "1. Europa+"; }, kSurveyWaitMs));
  sim_->HoldRemoteKey(1, -1);
  ASSERT_TRUE(WaitFor([&] { return watch().rfind("12 stations found", 0) == 0; }, kSurveyWaitMs))
      << SurveyLine();
  EXPECT_EQ(SurveyLine(), "12 stations found, 10 new channels");
  EXPECT_EQ(Hint(), "12 stations found, 10 new channels; FM ranges 64.00-77.00 and 90.01-110.00 MHz");
  EXPECT_GE(clocks.size(), 2u) << "the clock's separator blinks during the survey";
  bool progressed = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind("Finding stations: 9", 0) == 0 && l.find(" found") != std::string::npos;
  });
  EXPECT_TRUE(progressed) << lines.size();

  // Stored channels untouched, new ones in the free numbers, at once in the
  // list and in the settings file.
  EXPECT_EQ(rows_->Rows(), kMergedRows);
  EXPECT_EQ(Channels(), (std::vector<std::string>{
                            "K1=10290 ; Europa+", "K3=9853 ; Mine", "K5=7000 ; Old", "K2=6400 ; FM 64.00",
                            "K4=6690 ; FM 66.90", "K6=7010 ; FM 70.10", "K7=7025 ; FM 70.25",
                            "K8=7700 ; FM 77.00", "K9=9005 ; FM 90.05", "K10=9500 ; FM 95.00",
                            "K11=9515 ; FM 95.15", "K12=9870 ; FM 98.70", "K13=11000 ; FM 110.00"}));
  // The survey gave back the frequency it started on.
  EXPECT_EQ(sim_->TunedKHz(), 102900);

  // The rows exported as both playlists.
  std::string m3u = in_.temp.File("radio.m3u"), pls = in_.temp.File("radio.pls");
  ASSERT_TRUE(Export(m3u));
  ASSERT_TRUE(Export(pls));
  std::string expected = "#EXTM3U\r\n";
  std::vector<int> order;
  for (const std::string& row : kMergedRows) {
    std::string f = row.substr(3, 5), name = row.substr(9);
    int frequency = std::stoi(f);
    order.push_back(frequency);
    expected += "#EXTINF:-1," + name + "\r\nfm://" + std::to_string(frequency) + " " + name + "\r\n";
  }
  // The program writes once its dialog has gone: the files are waited for.
  EXPECT_TRUE(WaitFor([&] { return in_.temp.Exists("radio.m3u") && in_.temp.Read("radio.m3u") == expected; }))
      << (in_.temp.Exists("radio.m3u") ? in_.temp.Read("radio.m3u") : "no file");
  std::string plsText;
  EXPECT_TRUE(WaitFor(
      [&] { return in_.temp.Exists("radio.pls") && !(plsText = in_.temp.Read("radio.pls")).empty(); }));
  EXPECT_EQ(plsText.rfind("[playlist]\r\nFile1=fm://10290 Europa+\r\nTitle1=Europa+\r\nLength1=-1\r\n", 0),
            0u)
      << plsText;
  EXPECT_NE(plsText.find("File13=fm://11000 FM 110.00\r\n"), std::string::npos);
  EXPECT_NE(plsText.find("NumberOfEntries=13\r\n"), std::string::npos);

  // The band view, from the list's menu command: the survey's stations,
  // stereo ones lit, and the channels.
  PostMessageA(list_, WM_COMMAND, kCmdBandView, 0);
  HWND view = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (view = BandView()) != nullptr && IsWindowVisible(view); }));
  std::vector<std::string> stations, channels;
  HWND mono = nullptr;
  for (HWND mark : Children(view, "EtheronBandMark")) {
    std::string text = ControlText(mark);
    if (text.find(' ') != std::string::npos) {
      channels.push_back(text);
      continue;
    }
    stations.push_back(text);
    bool stereo = SendMessageA(mark, BM_GETCHECK, 0, 0) == BST_CHECKED;
    for (const Station& s : kStations) {
      if (text == s.frequency) {
        EXPECT_EQ(stereo, s.stereo) << text;
      }
    }
    if (text == "95.15") mono = mark;
  }
  std::vector<std::string> expectedStations;
  for (const Station& s : kStations) expectedStations.push_back(s.frequency);
  EXPECT_EQ(stations, expectedStations);
  EXPECT_EQ(channels, (std::vector<std::string>{"02 64.00", "04 66.90", "05 70.00", "06 70.10", "07 70.25",
                                                "08 77.00", "09 90.05", "10 95.00", "11 95.15", "03 98.53",
                                                "12 98.70", "01 102.90", "13 110.00"}));
  // A click on a station tunes the radio to it.
  ASSERT_TRUE(mono);
  PostMessageA(mono, BM_CLICK, 0, 0);
  EXPECT_TRUE(WaitFor([&] { return sim_->TunedKHz() == 95150; })) << sim_->TunedKHz();
  EXPECT_TRUE(WaitFor([&] { return ControlText(GetDlgItem(panel_, 2000)).find("95.15") != std::string::npos; }));
  EXPECT_TRUE(WaitFor([&] { return ReadIni(in_.File("Etheron.ini"), "Freq") == "9515"; }));
  // 95.15 is channel 11's frequency: the click made it current.
  EXPECT_TRUE(WaitFor([&] { return ControlText(GetDlgItem(panel_, 1012)) == "11. FM 95.15"; }))
      << ControlText(GetDlgItem(panel_, 1012));
  EXPECT_EQ(Hint(), "");
  // F4 closes the view it opened.
  Key(panel_, VK_F4);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(view); }));
  PostMessageA(panel_, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(process_->WaitExit());

  // The player host plays each entry of the exported playlist in turn; the
  // card's trace shows the frequency each entry left tuned when the player
  // stopped it.
  sim_->ClearTrace();
  std::string cmd = "\"" + BuildPath(PLAYER_HOST_EXE) + "\" \"" + BuildPath(IN_ETHERON_DLL) + "\" \"" + m3u +
                    "\" \"" + in_.temp.File("out.wav") + "\" 200";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(
      CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, in_.app.c_str(), &si, &pi));
  DWORD code = 999;
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, kSurveyWaitMs), WAIT_OBJECT_0);
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  EXPECT_EQ(code, 0u);
  std::vector<uint32_t> played;
  uint32_t divider = 0;
  for (const SimTraceEntry& e : sim_->Trace()) {
    if (e.offset == 0x110 && (e.value >> 24) == 0xC2 && !((e.value >> 16) & 0x80))
      divider = (e.value >> 8) & 0x7FFF;
    bool mute = e.offset == 0x200 && (e.value & 0xF) == 0x2;  // GPIO_DATA to the mute setting
    if (mute && divider && (played.empty() || played.back() != divider)) played.push_back(divider);
  }
  // Each entry on its own frequency, to the nearest step.
  ASSERT_EQ(played.size(), order.size());
  for (size_t i = 0; i < order.size(); ++i)
    EXPECT_NEAR(TunedKHz(played[i]), order[i] * 10, 25) << "entry " << i << ", divider " << played[i];
}

// The naming pass hears each new station's programme type: the band view
// names it above the station's mark, here in the RBDS table.
TEST_F(SurveyTest, TheBandViewNamesTheProgrammeTypesTheNamingPassHeard) {
  sim_->ClearStations();
  sim_->SetStation(9500, 1, "Retro Gold");
  sim_->SetStation(9850, 1, "Dance Wave");  // type 0: none to name
  SimRds rds{};
  sim_->Fn<decltype(&::SimGetRds)>("SimGetRds")(9500, &rds);
  rds.pty = 10;
  sim_->Fn<decltype(&::SimSetRds)>("SimSetRds")(9500, &rds);
  sim_->Fn<decltype(&::SimSetRdsAddress)>("SimSetRdsAddress")(0x10);
  ASSERT_TRUE(Start(std::string("RBDS=1\r\n") + kStored));
  Key(panel_, VK_F3);
  ASSERT_TRUE(WaitList());
  ASSERT_TRUE(SurveyEnded("2 stations found")) << SurveyLine();
  PostMessageA(list_, WM_COMMAND, kCmdBandView, 0);
  HWND view = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (view = BandView()) != nullptr && IsWindowVisible(view); }));
  std::vector<std::string> types;
  EXPECT_TRUE(WaitFor([&] {
    types.clear();
    for (HWND type : Children(view, "EtheronBandType")) types.push_back(ControlText(type));
    return !types.empty();
  }));
  EXPECT_EQ(types, std::vector<std::string>{"Country"});  // "Pop Music" in the RDS table
  Key(panel_, VK_F4);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(view); }));
  PostMessageA(panel_, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(process_->WaitExit());
}

TEST_F(SurveyTest, EscapeOrASecondFindStopsItPartwayAndKeepsWhatItFound) {
  for (bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "Escape" : "a second Find stations");
    sim_->Reset();
    // The list of the run before is remembered open: start it closed.
    WritePrivateProfileStringA("Channels", "Hide", "1", in_.SkinFile("Graphite").c_str());
    ASSERT_TRUE(Start("[Channels]\r\n"));
    PostMessageA(panel_, WM_COMMAND, kCmdChannelList, 0);
    ASSERT_TRUE(WaitList());
    // Started by its key and by the menu's command alike.
    if (escape)
      Key(list_, VK_F3);
    else
      PostMessageA(list_, WM_COMMAND, kCmdFindStations, 0);
    ASSERT_TRUE(WaitFor([&] { return Channels().size() >= 3; }, kSurveyWaitMs));
    if (escape)
      Key(list_, VK_ESCAPE);
    else
      PostMessageA(list_, WM_COMMAND, kCmdFindStations, 0);
    ASSERT_TRUE(SurveyEnded("Stopped at ")) << SurveyLine();
    std::vector<std::string> kept = Channels();
    ASSERT_GE(kept.size(), 3u);
    ASSERT_LT(kept.size(), 12u);
    // The stations from the bottom of the band up to where it stopped, and
    // nothing beyond, numbered from 1, in the list as in the file.
    const char* all[] = {"6400", "6690", "7010", "7025", "7700", "9005",
                         "9500", "9515", "9850", "9870", "10290"};
    for (size_t i = 0; i < kept.size(); ++i) {
      std::string f = all[i];
      std::string name = "FM " + f.substr(0, f.size() - 2) + "." + f.substr(f.size() - 2);
      EXPECT_EQ(kept[i], "K" + std::to_string(i + 1) + "=" + f + " ; " + name);
    }
    EXPECT_EQ(rows_->Count(), static_cast<int>(kept.size()));
    EXPECT_NE(SurveyLine().find(": " + std::to_string(kept.size()) + " stations found"), std::string::npos)
        << SurveyLine();
    EXPECT_TRUE(IsWindowVisible(list_)) << "the stop leaves the list open";
    PostMessageA(panel_, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(process_->WaitExit());
  }
}

TEST_F(SurveyTest, WithoutACardTheHintSaysSoAndNothingHappens) {
  sim_->SetDevice(0);
  in_.WriteSettings(in_.app, std::string("[Etheron]\r\nSkin=Graphite\r\nChannel=1\r\n") + kStored);
  process_ = std::make_unique<Process>(in_.File("Etheron.exe"), in_.app);
  HWND box = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (box = FindBox(Pid(), "BT848 not found")) != nullptr; }));
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  panel_ = WaitPanel(*process_, box);
  ASSERT_TRUE(panel_);
  sim_->ClearTrace();
  Key(panel_, VK_F3);
  EXPECT_TRUE(WaitFor([&] { return Hint() == "BT848 not found"; })) << Hint();
  EXPECT_EQ(Channels(), (std::vector<std::string>{"K1=10290 ; Europa+", "K3=9853 ; Mine", "K5=7000 ; Old"}));
  EXPECT_TRUE(sim_->Trace().empty());
  EXPECT_FALSE(FindProcessWindow(Pid(), "#32770", "Channels")) << "no list opened for nothing";
  PostMessageA(panel_, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(process_->WaitExit());
}

// A folder the ANSI code page cannot name: the chosen path reaches the
// write whole, and the playlist lands there.
TEST_F(SurveyTest, ExportsIntoAFolderOutsideTheCodePage) {
  const std::wstring name = L"\u0420\u0430\u0434\u0438\u043e";  // "Радио"
  BOOL lost = FALSE;
  WideCharToMultiByte(CP_ACP, 0, name.c_str(), -1, nullptr, 0, nullptr, &lost);
  ASSERT_TRUE(lost) << "a prefix with a Western code page, ANSI " << GetACP();
  ASSERT_TRUE(Start(kStored));
  PostMessageA(panel_, WM_COMMAND, kCmdChannelList, 0);
  ASSERT_TRUE(WaitList());
  fs::path folder = fs::path(in_.temp.Path()) / name;
  fs::create_directories(folder);
  fs::path file = folder / L"\u0421\u0442\u0430\u043d\u0446\u0438\u0438.m3u";  // "Станции"
  ASSERT_TRUE(Export(file.wstring()));
  // The program writes once its dialog has gone: the file is waited for.
  std::string text;
  EXPECT_TRUE(WaitFor([&] {
    std::ifstream in(file, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !text.empty();
  })) << "nothing in the folder";
  EXPECT_EQ(text.rfind("#EXTM3U\r\n#EXTINF:-1,Europa+\r\nfm://10290 Europa+\r\n", 0), 0u) << text;
  PostMessageA(panel_, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(process_->WaitExit());
}

TEST_F(SurveyTest, AWriteThatFailsSaysSoAndLeavesTheOldFile) {
  ASSERT_TRUE(Start(kStored));
  PostMessageA(panel_, WM_COMMAND, kCmdChannelList, 0);
  ASSERT_TRUE(WaitList());
  std::string old = "#EXTM3U\r\n#EXTINF:-1,Kept\r\nfm://9850 Kept\r\n";
  in_.temp.Write("held.m3u", old);
  std::string held = in_.temp.File("held.m3u");
  struct Case {
    const char* what;
    std::string path;
  } cases[] = {
      {"a folder nobody can write", "Z:\\sys\\radio.m3u"},
      // A player that holds the old file open without sharing its deletion.
      {"an old file held open", held},
  };
  HANDLE open = CreateFileA(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(open, INVALID_HANDLE_VALUE);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Export(c.path));
    HWND box = nullptr;
    std::string message = kExportFailedText + c.path + ".";
    ASSERT_TRUE(WaitFor([&] { return (box = FindBox(Pid(), message.c_str())) != nullptr; })) << message;
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    WaitFor([&] { return !IsWindow(box); });
  }
  CloseHandle(open);
  EXPECT_EQ(in_.temp.Read("held.m3u"), old);
  for (const auto& entry : fs::directory_iterator(in_.temp.Path()))
    EXPECT_EQ(entry.path().extension().string() == ".tmp", false) << entry.path().string();
  PostMessageA(panel_, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(process_->WaitExit());
}

struct WarningSearch {
  DWORD pid;
  std::vector<HWND> found;
};
// The process's visible boxes that say a file could not be written.
BOOL CALLBACK CollectWarning(HWND w, LPARAM lp) {
  auto* s = reinterpret_cast<WarningSearch*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (pid != s->pid || !IsWindowVisible(w)) return TRUE;
  for (HWND c = FindWindowExA(w, nullptr, "Static", nullptr); c; c = FindWindowExA(w, c, "Static", nullptr))
    if (ControlText(c).find(" could not be written") != std::string::npos) s->found.push_back(w);
  return TRUE;
}
std::vector<HWND> WriteWarnings(DWORD pid) {
  WarningSearch s{pid, {}};
  EnumWindows(CollectWarning, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

// A read-only settings file: each of the survey's hundreds of "Freq" writes
// once waited half a second for a reader, which made the survey last
// minutes, beyond the wait below. It is said once, and the survey ends in
// its usual time saying that its stations could not be stored.
TEST_F(SurveyTest, AReadOnlySettingsFileIsSaidOnceAndTheSurveyRunsItsUsualCourse) {
  ASSERT_TRUE(Start(kStored));
  PostMessageA(panel_, WM_COMMAND, kCmdChannelList, 0);
  ASSERT_TRUE(WaitList());
  std::string ini = in_.File("Etheron.ini");
  ASSERT_TRUE(SetFileAttributesA(ini.c_str(), FILE_ATTRIBUTE_READONLY));
  std::string before = in_.temp.Read("app\\Etheron.ini");
  PostMessageA(panel_, WM_COMMAND, kCmdFindStations, 0);
  std::vector<HWND> boxes;
  ASSERT_TRUE(WaitFor([&] { return !(boxes = WriteWarnings(Pid())).empty(); }, kSurveyWaitMs));
  EXPECT_EQ(boxes.size(), 1u);
  PostMessageA(boxes.front(), WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(SurveyEnded("12 stations found, 0 new channels, 10 not stored: the settings file could not be written"))
      << SurveyLine();
  EXPECT_TRUE(WriteWarnings(Pid()).empty());
  SetFileAttributesA(ini.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(in_.temp.Read("app\\Etheron.ini"), before);
  PostMessageA(panel_, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(process_->WaitExit());
}

TEST_F(SurveyTest, ImportChannelsReadsAnotherReceiversListIntoTheRowsAndTheSettings) {
  ASSERT_TRUE(Start(kStored));
  PostMessageA(panel_, WM_COMMAND, kCmdChannelList, 0);
  ASSERT_TRUE(WaitList());
  ASSERT_TRUE(rows_->Ready());
  fs::copy_file(LIST_SAMPLES "/gqrx-bookmarks.csv", in_.temp.File("bookmarks.csv"));
  ASSERT_TRUE(Import(in_.temp.File("bookmarks.csv")));
  // Europa+ is stored already, the tower and 89.10 MHz lie outside the
  // profile's FM ranges, the broken line is counted; 101.71 MHz takes the
  // lowest free number.
  const char* result = "1 imported, 2 outside 64.00-77.00 and 90.01-110.00 MHz, 1 already stored, 1 damaged entry skipped";
  HWND box = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (box = FindBox(Pid(), result)) != nullptr; })) << result;
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(WaitFor([&] { return rows_->Rows().size() == 4; }));
  EXPECT_EQ(rows_->Rows(),
            (std::vector<std::string>{"01|10290|Europa+", "02|10171|Half step", "03|09853|Mine", "05|07000|Old"}));
  EXPECT_EQ(Channels(), (std::vector<std::string>{"K1=10290 ; Europa+", "K3=9853 ; Mine", "K5=7000 ; Old",
                                                  "K2=10171 ; Half step"}));

  // A file that is no list: the box says so and the store stays.
  in_.temp.Write("notes.txt", "hello there\r\nnothing here\r\n");
  ASSERT_TRUE(Import(in_.temp.File("notes.txt")));
  const char* refusal =
      "The file is not a station list: Etheron reads its own M3U and PLS playlists, gqrx bookmarks, SDR++ "
      "frequency manager and SDR# frequencies files, and lists of one frequency in MHz and a name a line.";
  ASSERT_TRUE(WaitFor([&] { return (box = FindBox(Pid(), refusal)) != nullptr; }));
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  WaitFor([&] { return !IsWindow(box); });
  EXPECT_EQ(Channels().size(), 4u);
  PostMessageA(panel_, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(process_->WaitExit());
}
