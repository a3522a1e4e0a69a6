// The command line end to end: the real Etheron.exe started with a command,
// a second start handing its command to the running radio, its exit code
// and what it wrote to standard error, and the simulated card's frequency.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "EtheronDriver.h"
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

TEST_F(CommandLineTest, WithNoneRunningALinkStartsTheRadioOnItsStation) {
  ASSERT_TRUE(StartRadio("fm://10290"));
  EXPECT_TRUE(WaitFor([&] { return sim_->TunedKHz() == 102900 && Freq() == "10290"; })) << sim_->TunedKHz();
}

}  // namespace
