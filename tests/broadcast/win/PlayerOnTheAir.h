#pragma once
// The player host in a folder of its own with the plug-in loaded, on a card
// of the test's own that the broadcaster plays: what the tests of sound
// through the plug-in start from. Needs HWIODRV_PATH, IN_ETHERON_PATH and
// BROADCASTER_PATH.
#include <windows.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Listening.h"
#include "TempDir.h"
#include "win/Broadcaster.h"

class PlayerOnTheAir : public ::testing::Test {
 protected:
  PlayerOnTheAir(const char* cardPrefix, std::initializer_list<const Programme*> programmes)
      : cardPrefix_(cardPrefix), programmes_(programmes) {}
  void SetUp() override {
    std::string card = cardPrefix_ + std::to_string(GetCurrentProcessId());
    SetEnvironmentVariableA("ETHERON_SIM_CARD", card.c_str());
    CreateDirectoryA(dir.File("control").c_str(), nullptr);
    ASSERT_TRUE(CopyFileA(HWIODRV_PATH, dir.File("control\\simcard.dll").c_str(), FALSE));
    sim = std::make_unique<SimCard>(dir.File("control\\simcard.dll"));
    for (const Programme* p : programmes_) sim->SetProgramme(p->frequency, p->Text().c_str());
    CreateDirectoryA(dir.File("player").c_str(), nullptr);
    ASSERT_TRUE(CopyFileA(HWIODRV_PATH, dir.File("player\\hwiodrv.dll").c_str(), FALSE));
    GetCurrentDirectoryA(MAX_PATH, hostDir);
    ASSERT_TRUE(SetCurrentDirectoryA(dir.File("player").c_str()));
    std::string error;
    ASSERT_TRUE(host.Load(IN_ETHERON_PATH, error)) << error;
    air = std::make_unique<Broadcaster>(BROADCASTER_PATH, dir.File("control\\simcard.dll"));
    ASSERT_TRUE(air->OnAir()) << air->Output();
  }
  void TearDown() override {
    host.Stop();
    SetCurrentDirectoryA(hostDir);
  }

  TempDir dir;
  std::unique_ptr<SimCard> sim;
  std::unique_ptr<Broadcaster> air;
  PlayerHost host;
  char hostDir[MAX_PATH] = {};

 private:
  std::string cardPrefix_;
  std::vector<const Programme*> programmes_;
};
