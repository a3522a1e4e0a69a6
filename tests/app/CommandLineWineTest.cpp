// The command line end to end: the real Etheron.exe started with a command,
// a second start handing its command to the running radio, its exit code
// and what it wrote to standard error, and the simulated card's frequency.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "EtheronDriver.h"
#include "radio/CommandIds.h"
#include "TempDir.h"
#include "win/SimCardControl.h"
#include "win/Wait.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSettings =
    "[Etheron]\r\nSkin=Graphite\r\nxy=20,20\r\nChannel=3\r\n"
    "[Channels]\r\nK1=10290 ; Europa+\r\nK3=9853 ; Mine\r\nK5=7000 ; Old\r\n";

struct Ended {
  DWORD code = 0xFFFFFFFF;
  std::string out;  // standard output and standard error, in order
};

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string card =
        std::string("EtheronCmd_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    SetEnvironmentVariableA("ETHERON_SIM_CARD", card.c_str());
    fs::copy_file(BuildPath(HWIODRV_DLL), in_.File("simcard.dll"));
    sim_ = std::make_unique<SimCard>(in_.File("simcard.dll"));
    in_.WriteSettings(in_.app, kSettings);
  }
  void TearDown() override {
    if (panel_) ClosePanel(panel_);
    if (radio_) radio_->WaitExit();
  }

  HWND StartRadio(const std::string& args = "") {
    radio_ = std::make_unique<Process>(in_.File("Etheron.exe"), in_.app, args);
    return panel_ = WaitPanel(*radio_);
  }
  // A start that hands a command over, to its end, with what it wrote to a
  // file given as its standard output and error.
  Ended Second(const std::string& args, const std::string& cwd) {
    Ended run;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    std::string log = in_.temp.File("second.txt");
    HANDLE file = CreateFileA(log.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                              CREATE_ALWAYS, 0, nullptr);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = si.hStdError = file;
    PROCESS_INFORMATION pi{};
    std::string exe = in_.File("Etheron.exe"), cmd = "\"" + exe + "\" " + args;
    if (CreateProcessA(exe.c_str(), cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, cwd.c_str(), &si, &pi)) {
      if (WaitForSingleObject(pi.hProcess, kWaitMs) == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &run.code);
      else TerminateProcess(pi.hProcess, 99);
      CloseHandle(pi.hThread);
      CloseHandle(pi.hProcess);
    }
    CloseHandle(file);
    run.out = in_.temp.Read("second.txt");
    return run;
  }
  std::string Freq() const {
    char text[64] = "";
    GetPrivateProfileStringA("Etheron", "Freq", "", text, sizeof text, in_.File("Etheron.ini").c_str());
    return text;
  }

  Install in_;
  std::unique_ptr<SimCard> sim_;
  std::unique_ptr<Process> radio_;
  HWND panel_ = nullptr;
};

TEST_F(CommandLineTest, ASecondStartRetunesTheRunningRadioAndExitsWithZero) {
  ASSERT_TRUE(StartRadio());
  ASSERT_TRUE(WaitFor([&] { return Freq() == "9853"; })) << Freq();
  Ended run = Second("/tune 102.9", in_.app);
  EXPECT_EQ(run.code, 0u) << run.out;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(sim_->TunedKHz(), 102900) << "done before the second start exits";
  EXPECT_EQ(Freq(), "10290");
  EXPECT_TRUE(radio_->Running());
}

TEST_F(CommandLineTest, ARefusedCommandExitsNonZeroSaysWhyAndChangesNothing) {
  ASSERT_TRUE(StartRadio());
  ASSERT_TRUE(WaitFor([&] { return Freq() == "9853"; })) << Freq();
  const int before = sim_->TunedKHz();
  const struct {
    const char* args;
    DWORD code;
    const char* says;
  } cases[] = {
      {"/tune 300", 1, "Etheron: 300.00 MHz is outside the FM ranges of the tuner profile: "},
      {"/channel 4", 1, "Etheron: Channel 4 is not stored; the stored channels are 1, 3, 5.\r\n"},
      {"/volume 3", 2, "Etheron: Unknown option \"/volume\". Etheron takes one of: "},
      {"fm://10290 /import C:\\x.m3u", 2, "Etheron: \"fm://10290\" is no station address: a link is one argument"},
      {"\"fm://10290 /import C:\\x.m3u\"", 0, ""},  // a link's label, never an import
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    Ended run = Second(c.args, in_.app);
    EXPECT_EQ(run.code, c.code) << run.out;
    EXPECT_EQ(run.out.rfind(c.says, 0), 0u) << run.out;
    if (c.code) {
      EXPECT_EQ(sim_->TunedKHz(), before);
      EXPECT_EQ(Freq(), "9853");
    }
  }
  EXPECT_EQ(sim_->TunedKHz(), 102900);
  EXPECT_TRUE(radio_->Running());
}

TEST_F(CommandLineTest, ARelativeImportIsTheStartersFileAndItsResultIsPrinted) {
  ASSERT_TRUE(StartRadio());
  fs::create_directories(in_.temp.File("elsewhere"));
  in_.temp.Write("elsewhere\\mine.txt", "95.00 Retro Gold\r\n102.9 Europa+\r\n");
  Ended run = Second("/import mine.txt", in_.temp.File("elsewhere"));
  EXPECT_EQ(run.code, 0u) << run.out;
  EXPECT_EQ(run.out, "Etheron: 1 imported, 0 outside 64.00-77.00 and 90.01-110.00 MHz, 1 already stored\r\n");
  std::string k2 = in_.temp.Read("app\\Etheron.ini");
  EXPECT_NE(k2.find("K2=9500 ; Retro Gold"), std::string::npos) << k2;
}

// A device's name made full is "\\.\NUL": refused, where a console or a
// pipe would have fed the import without end.
TEST_F(CommandLineTest, AnImportOfADeviceIsRefusedUnread) {
  ASSERT_TRUE(StartRadio());
  Ended run = Second("/import NUL", in_.app);
  EXPECT_EQ(run.code, 1u) << run.out;
  EXPECT_EQ(run.out, "Etheron: The list's path \"\\\\.\\NUL\" names a device: give the file's drive or share path.\r\n");
  EXPECT_TRUE(radio_->Running());
}

struct Case {
  const char* args;
  DWORD code;
  const char* says;  // all that the second start wrote
};

// A message box is a dialog titled "Etheron" too, and sits above the panel.
TEST_F(CommandLineTest, ABoxOnTheRunningRadioLetsCommandsThroughAndASweepWithoutTheCardSaysWhy) {
  sim_->SetDevice(0);
  ASSERT_TRUE(StartRadio());
  HWND box = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (box = FindBox(radio_->pi.dwProcessId, "BT848 not found")) != nullptr; }));
  const Case cases[] = {
      {"/scan up", 1, "Etheron: BT848 not found: a scan or survey needs the card.\r\n"},
      {"/survey", 1, "Etheron: BT848 not found: a scan or survey needs the card.\r\n"},
      {"/scan stop", 1, "Etheron: No scan or survey runs.\r\n"},
      {"/channel 4", 1, "Etheron: Channel 4 is not stored; the stored channels are 1, 3, 5.\r\n"},
      {"/channel 5", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Ended run = Second(c.args, in_.app);
    EXPECT_EQ(run.code, c.code) << run.out;
    EXPECT_EQ(run.out, c.says);
  }
  EXPECT_TRUE(IsWindow(box));
  // A panel that started without a card stays open on the IDCANCEL the
  // tear-down posts: ended here instead of waited for.
  TerminateProcess(radio_->pi.hProcess, 0);
  panel_ = nullptr;
}

// The panel's sweep commands toggle: handed over, they never stop what runs.
TEST_F(CommandLineTest, ARunningSweepIsSaidAndLeftAloneUntilAskedToStop) {
  ASSERT_TRUE(StartRadio());
  ASSERT_TRUE(WaitFor([&] { return Freq() == "9853"; })) << Freq();
  sim_->ClearStations();  // nothing to find: a scan sweeps on until it is stopped
  const char* kRuns = "Etheron: A scan or survey runs already; /scan stop ends it.\r\n";
  const Case cases[] = {
      {"/scan up", 0, ""}, {"/scan down", 1, kRuns}, {"/survey", 1, kRuns}, {"/scan up", 1, kRuns},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Ended run = Second(c.args, in_.app);
    EXPECT_EQ(run.code, c.code) << run.out;
    EXPECT_EQ(run.out, c.says);
  }
  EXPECT_TRUE(WaitFor([&] { return sim_->TunedKHz() > 99000; })) << "the first scan goes on up: "
                                                                  << sim_->TunedKHz();
  const Case stops[] = {{"/scan stop", 0, ""}, {"/scan stop", 1, "Etheron: No scan or survey runs.\r\n"}};
  for (const Case& c : stops) {
    SCOPED_TRACE(c.args);
    Ended run = Second(c.args, in_.app);
    EXPECT_EQ(run.code, c.code) << run.out;
    EXPECT_EQ(run.out, c.says);
  }
}

TEST_F(CommandLineTest, RecordStartsAndRecordStopEndsARecordingAndEachSaysWhenThereIsNothingToDo) {
  ASSERT_TRUE(StartRadio());
  auto recLit = [&] { return SendDlgItemMessageA(panel_, kCmdRecord, BM_GETCHECK, 0, 0) == BST_CHECKED; };
  const struct {
    Case run;
    bool lit;
  } cases[] = {
      {{"/record stop", 1, "Etheron: No recording runs.\r\n"}, false},
      {{"/record", 0, ""}, true},
      {{"/record", 1, "Etheron: A recording runs already; /record stop ends it.\r\n"}, true},
      {{"/record stop", 0, ""}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.run.args);
    Ended run = Second(c.run.args, in_.app);
    EXPECT_EQ(run.code, c.run.code) << run.out;
    EXPECT_EQ(run.out, c.run.says);
    EXPECT_EQ(recLit(), c.lit) << "done before the second start exits";
  }
  std::error_code none;
  EXPECT_FALSE(fs::is_empty(in_.File("Recordings"), none)) << "the recording's file";
}

// What a second start's window gets, as another program would name one.
struct AnswerWindow {
  HWND window = nullptr;
  bool answered = false;

  static LRESULT CALLBACK Proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_COPYDATA)
      reinterpret_cast<AnswerWindow*>(GetWindowLongPtrA(w, GWLP_USERDATA))->answered = true;
    return DefWindowProcA(w, msg, wp, lp);
  }
  explicit AnswerWindow(const char* className) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = className;
    RegisterClassA(&wc);
    window = CreateWindowA(className, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~AnswerWindow() { DestroyWindow(window); }
};

// The command as a second start hands it over (its arguments, nul-separated,
// tagged "ETC1"), naming `answerTo` for the answer; the radio's result, 0
// when it did not answer within the suite's wait.
DWORD_PTR HandOver(const std::string& arguments, HWND answerTo) {
  HWND receiver = FindWindowA("EtheronHandOver", nullptr);
  COPYDATASTRUCT data{0x45544331, static_cast<DWORD>(arguments.size()), const_cast<char*>(arguments.data())};
  DWORD_PTR result = 0;
  if (!receiver || !SendMessageTimeoutA(receiver, WM_COPYDATA, reinterpret_cast<WPARAM>(answerTo),
                                        reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, kWaitMs, &result))
    return 0;
  return result;
}

TEST_F(CommandLineTest, TheAnswerGoesOnlyToASecondStartsWindowAndWaitsForItOnlyAMoment) {
  ASSERT_TRUE(StartRadio());
  const std::string refused("/channel\0" "4", 10);
  AnswerWindow foreign("SomeOtherProgram");
  EXPECT_EQ(HandOver(refused, foreign.window), 2u) << "refused";
  EXPECT_FALSE(foreign.answered);

  // A second start's window whose thread no longer reads its messages.
  struct Hung {
    HANDLE made = CreateEventA(nullptr, TRUE, FALSE, nullptr), release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HWND window = nullptr;
    static DWORD WINAPI Run(void* p) {
      auto* hung = static_cast<Hung*>(p);
      AnswerWindow answer("EtheronAnswer");
      hung->window = answer.window;
      SetEvent(hung->made);
      WaitForSingleObject(hung->release, INFINITE);
      return 0;
    }
  } hung;
  HANDLE thread = CreateThread(nullptr, 0, &Hung::Run, &hung, 0, nullptr);
  ASSERT_EQ(WaitForSingleObject(hung.made, kWaitMs), WAIT_OBJECT_0);
  EXPECT_EQ(HandOver(refused, hung.window), 2u) << "the radio waited for the hung window beyond the suite's wait";
  SetEvent(hung.release);
  WaitForSingleObject(thread, kWaitMs);
  CloseHandle(thread);
  CloseHandle(hung.made);
  CloseHandle(hung.release);
}

TEST_F(CommandLineTest, WithNoneRunningALinkStartsTheRadioOnItsStation) {
  ASSERT_TRUE(StartRadio("fm://10290"));
  EXPECT_TRUE(WaitFor([&] { return sim_->TunedKHz() == 102900 && Freq() == "10290"; })) << sim_->TunedKHz();
}

}  // namespace
