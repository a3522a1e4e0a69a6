// The program, the plug-in and a test driver that load hwiodrv.dll see one
// card: here the test and a second process started from it.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "SimFixture.h"
#include "win/Wait.h"
#include "tuner/TunerCard.h"

namespace {

// Runs the probe beside the test (it inherits the card's name) and gives
// its exit code.
DWORD RunProbe(const std::string& args) {
  std::string command = std::string(SIM_PROBE) + " " + args;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    ADD_FAILURE() << "cannot start " << command;
    return static_cast<DWORD>(-1);
  }
  WaitForSingleObject(process.hProcess, 60000);
  DWORD code = static_cast<DWORD>(-1);
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

class SharedCard : public SimCardTest {};

TEST_F(SharedCard, AnotherProcessSeesTheTuneOfThisOne) {
  TunerCard card;
  CardProfile c;
  TunerProfile t;
  card.Open(&c, &t);
  ASSERT_TRUE(card.IsOpen());
  card.SetFrequency(10470);
  EXPECT_EQ(RunProbe("tuned"), 104700u);
}

TEST_F(SharedCard, ThisProcessSeesTheTuneOfAnother) {
  TunerCard card;
  CardProfile c;
  TunerProfile t;
  card.Open(&c, &t);
  ASSERT_TRUE(card.IsOpen());
  ASSERT_EQ(RunProbe("tune 9080"), 0u);
  EXPECT_EQ(SIM(*sim, SimTunedFrequencyKHz)(), 90800);
  // Our card reads the station the other tuned: first read, in lock, mono.
  EXPECT_EQ(card.ReadStatus(), 0xC4);
}

TEST_F(SharedCard, EachTestHasACardOfItsOwn) {
  // A card of another name is a fresh one, whatever this one holds.
  SIM(*sim, SimSetStation)(7777, 1, "here only");
  SetEnvironmentVariableA("ETHERON_SIM_CARD", "etheron-sim-unused-elsewhere");
  EXPECT_EQ(RunProbe("tuned"), 0u);
}

DWORD WINAPI TunedOnce(void* driver) {
  return static_cast<DWORD>(SIM(*static_cast<SimDriver*>(driver), SimTunedFrequencyKHz)());
}

// A process that ends in the middle of a register access (the broadcaster
// killed by a script) must not leave the card locked for every other one.
TEST_F(SharedCard, AProcessEndedInTheCardsLockLeavesItUsable) {
  SIM(*sim, SimTunedFrequencyKHz)();  // the card's lock exists
  ASSERT_EQ(RunProbe("die-in-lock"), 0u);
  // On a thread of its own: a lock left set would hold it for ever.
  HANDLE reader = CreateThread(nullptr, 0, TunedOnce, sim, 0, nullptr);
  ASSERT_TRUE(reader);
  EXPECT_EQ(WaitForSingleObject(reader, kWaitMs), WAIT_OBJECT_0) << "the card stayed locked";
  CloseHandle(reader);
}

}  // namespace
