// The band survey and the band view end to end: the real Etheron.exe on the
// simulated card with a hwiodrv.ini of close stations, stations at the
// band's ends and mono ones, driven by keys and clicks as automation would.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EtheronDriver.h"
#include "TempDir.h"
#include "win/SimCardControl.h"

namespace {

constexpr DWORD kSurveyWaitMs = 90000;  // a sweep takes some seconds, longer on a loaded machine

std::string Text(HWND w) {
  char buf[256] = {};
  SendMessageA(w, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf));
  return buf;
}

bool WaitFor(const std::function<bool()>& done, DWORD ms = kWaitMs) {
  for (DWORD waited = 0; waited < ms; waited += 20) {
    if (done()) return true;
    Sleep(20);
  }
  return done();
}

struct Station {
  const char* frequency;
  bool stereo;
};
// Both FM ranges of the default tuner profile: each range's ends, pairs 150
// and 200 kHz apart, mono stations among them.
const Station kStations[] = {{"64.00", true},  {"66.90", false}, {"70.10", true},  {"70.25", true},
                             {"77.00", false}, {"90.05", true},  {"95.00", true},  {"95.15", false},
                             {"98.50", true},  {"98.70", true},  {"102.90", true}, {"110.00", true}};
constexpr const char* kStationsIni =
    "[Stations]\r\n6400=1 ; Low End\r\n6690=0 ; Volna\r\n7010=1 ; Jazz Line\r\n7025=1 ; Close By\r\n"
    "7700=0 ; Top Low\r\n9005=1 ; First Up\r\n9500=1 ; Retro Gold\r\n9515=0 ; Mono Neighbour\r\n"
    "9850=1 ; Dance Wave\r\n9870=1 ; Twin\r\n10290=1 ; Europa+\r\n11000=1 ; High End\r\n";

// Stored before the survey: one on a station, one 30 kHz beside one, one
// between two.
constexpr const char* kStored = "K1=10290 ; Europa+\r\nK3=9853 ; Mine\r\nK5=7000 ; Old\r\n";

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

struct MarkSearch {
  std::vector<HWND> found;
};
BOOL CALLBACK CollectMark(HWND w, LPARAM lp) {
  char cls[64] = {};
  GetClassNameA(w, cls, sizeof cls);
  if (lstrcmpA(cls, "EtheronBandMark") == 0) reinterpret_cast<MarkSearch*>(lp)->found.push_back(w);
  return TRUE;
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

  HWND Start(const std::string& channels) {
    in_.WriteSettings(in_.app, "[Etheron]\r\nSkin=Graphite\r\nChannel=1\r\n[Channels]\r\n" + channels);
    process_ = std::make_unique<Process>(in_.File("Etheron.exe"), in_.app);
    panel_ = WaitPanel(*process_);
    return panel_;
  }
  void Key(UINT vk) const {
    PostMessageA(panel_, WM_KEYDOWN, vk, 1);
    PostMessageA(panel_, WM_KEYUP, vk, 0xC0000001);
  }
  std::string Hint() const { return Text(GetDlgItem(panel_, 1011)); }
  std::vector<std::string> Channels() const { return ChannelEntries(in_.File("Etheron.ini")); }
  HWND BandView() const { return FindProcessWindow(process_->pi.dwProcessId, "EtheronBandView", "Band"); }
  std::vector<HWND> Marks(HWND view) const {
    MarkSearch search;
    EnumChildWindows(view, CollectMark, reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

  Install in_;
  std::unique_ptr<SimCard> sim_;
  std::unique_ptr<Process> process_;
  HWND panel_ = nullptr;
};

}  // namespace

TEST_F(SurveyTest, FindsTheStationsMergesThemAndTheBandViewShowsAndTunesThem) {
  ASSERT_TRUE(Start(kStored));
  Key(VK_F3);
  ASSERT_TRUE(WaitFor([&] { return Hint() == "12 stations found, 10 new channels"; }, kSurveyWaitMs)) << Hint();
  EXPECT_EQ(Channels(), (std::vector<std::string>{
                            "K1=10290 ; Europa+", "K3=9853 ; Mine", "K5=7000 ; Old", "K2=6400 ; FM 64.00",
                            "K4=6690 ; FM 66.90", "K6=7010 ; FM 70.10", "K7=7025 ; FM 70.25", "K8=7700 ; FM 77.00",
                            "K9=9005 ; FM 90.05", "K10=9500 ; FM 95.00", "K11=9515 ; FM 95.15",
                            "K12=9870 ; FM 98.70", "K13=11000 ; FM 110.00"}));
  // The survey gave back the stored channel it started on.
  EXPECT_EQ(sim_->TunedKHz(), 102900);
  EXPECT_EQ(ReadIni(in_.File("Etheron.ini"), "Freq"), "10290");

  Key(VK_F4);
  HWND view = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (view = BandView()) != nullptr && IsWindowVisible(view); }));
  std::vector<std::string> stations, channels;
  HWND mono = nullptr;
  for (HWND mark : Marks(view)) {
    std::string text = Text(mark);
    if (text.find(' ') == std::string::npos) {
      stations.push_back(text);
      bool stereo = SendMessageA(mark, BM_GETCHECK, 0, 0) == BST_CHECKED;
      for (const Station& s : kStations)
        if (text == s.frequency) {
          EXPECT_EQ(stereo, s.stereo) << text;
        }
      if (text == "95.15") mono = mark;
    } else {
      channels.push_back(text);
    }
  }
  std::vector<std::string> expected;
  for (const Station& s : kStations) expected.push_back(s.frequency);
  EXPECT_EQ(stations, expected);
  EXPECT_EQ(channels.size(), 13u);
  EXPECT_NE(std::find(channels.begin(), channels.end(), "03 98.53"), channels.end());

  // A click on a station tunes the radio to it.
  ASSERT_TRUE(mono);
  PostMessageA(mono, BM_CLICK, 0, 0);
  EXPECT_TRUE(WaitFor([&] { return sim_->TunedKHz() == 95150; })) << sim_->TunedKHz();
  EXPECT_TRUE(WaitFor([&] { return Text(GetDlgItem(panel_, 2000)).find("95.15") != std::string::npos; }))
      << Text(GetDlgItem(panel_, 2000));
  PostMessageA(panel_, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(process_->WaitExit());
}

TEST_F(SurveyTest, EscapeStopsItPartwayAndKeepsWhatItFound) {
  ASSERT_TRUE(Start(""));
  Key(VK_F3);
  ASSERT_TRUE(WaitFor([&] { return Channels().size() >= 3; }, kSurveyWaitMs));
  Key(VK_ESCAPE);
  ASSERT_TRUE(WaitFor([&] { return Hint().rfind("Stopped at ", 0) == 0; }, kSurveyWaitMs)) << Hint();
  std::vector<std::string> kept = Channels();
  ASSERT_GE(kept.size(), 3u);
  ASSERT_LT(kept.size(), 12u);
  // The stations from the bottom of the band up to where it stopped, nothing
  // beyond, numbered from 1.
  const char* all[] = {"6400", "6690", "7010", "7025", "7700", "9005", "9500", "9515", "9850", "9870", "10290"};
  for (size_t i = 0; i < kept.size(); ++i) {
    std::string f = all[i];
    std::string name = "FM " + f.substr(0, f.size() - 2) + "." + f.substr(f.size() - 2);
    EXPECT_EQ(kept[i], "K" + std::to_string(i + 1) + "=" + f + " ; " + name);
  }
  EXPECT_NE(Hint().find(": " + std::to_string(kept.size()) + " stations found"), std::string::npos) << Hint();
  EXPECT_TRUE(process_->Running()) << "Escape during a survey only stops it";
  PostMessageA(panel_, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(process_->WaitExit());
}

TEST_F(SurveyTest, WithoutACardTheHintSaysSoAndNothingHappens) {
  sim_->SetDevice(0);
  in_.WriteSettings(in_.app, std::string("[Etheron]\r\nSkin=Graphite\r\nChannel=1\r\n[Channels]\r\n") + kStored);
  process_ = std::make_unique<Process>(in_.File("Etheron.exe"), in_.app);
  HWND box = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (box = FindBox(process_->pi.dwProcessId, "BT848 not found")) != nullptr; }));
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  panel_ = WaitPanel(*process_, box);
  ASSERT_TRUE(panel_);
  sim_->ClearTrace();
  Key(VK_F3);
  EXPECT_TRUE(WaitFor([&] { return Hint() == "BT848 not found"; })) << Hint();
  EXPECT_EQ(Channels(), (std::vector<std::string>{"K1=10290 ; Europa+", "K3=9853 ; Mine", "K5=7000 ; Old"}));
  EXPECT_TRUE(sim_->Trace().empty());
  PostMessageA(panel_, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(process_->WaitExit());
}
