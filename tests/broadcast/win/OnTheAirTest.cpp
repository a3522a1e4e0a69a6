// The simulated card on the air: the broadcaster plays the test's card into
// the bench's sink, and the real in_etheron.dll in the player host records
// the sink's monitor as it would a sound card's line input. What the
// recording holds is judged by its signal.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "Listening.h"
#include "PlayerOnTheAir.h"
#include "TempDir.h"
#include "win/Broadcaster.h"

namespace {

constexpr uint32_t kGpioData = 0x200;

class OnTheAir : public PlayerOnTheAir {
 protected:
  OnTheAir() : PlayerOnTheAir("etheron-air-", {&kEuropa, &kDanceWave, &kTalkRadio}) {}
};

TEST_F(OnTheAir, EachAddressHoldsItsStationsProgramme) {
  for (const Programme* p : {&kEuropa, &kDanceWave, &kTalkRadio}) {
    std::string address = "fm://" + std::to_string(p->frequency) + " " + p->name;
    ASSERT_EQ(host.Play(address.c_str()), 0) << address;
    ASSERT_TRUE(WaitToHear(host, *p)) << address;
    auto c = Listen(host, 1000);
    // Most of the power, whatever a gap where a loaded machine made the
    // broadcaster late did; no other station's tones at all.
    EXPECT_GT(sound::MostlyToneShare(c.left, p->left), 0.95) << address;
    EXPECT_GT(sound::MostlyToneShare(c.right, p->right), 0.95) << address;
    for (const Programme* other : {&kEuropa, &kDanceWave, &kTalkRadio}) {
      if (other == p) continue;
      EXPECT_LT(sound::ToneShare(c.left, other->Tones()), 0.01) << address << " holds " << other->name;
    }
    if (p == &kTalkRadio) {
      EXPECT_GT(sound::Correlation(c), 0.999) << "a mono station gives equal channels";
    } else {
      EXPECT_LT(sound::ToneShare(c.left, p->right), 0.01) << address << ": its right channel on the left";
    }
    host.Stop();
  }
}

TEST_F(OnTheAir, OffTheStationHissGrowsAndBetweenStationsHissAlone) {
  struct Case {
    const char* address;
    double shareAbove, shareBelow;  // of Europa+'s tones in the left channel's power
  } cases[] = {
      // Clean on the station: above 0.99 on a quiet machine, 0.97 seen with
      // the broadcaster late in every block under a load of 20, still far
      // from the hiss 100 kHz off.
      {"fm://10290", 0.95, 1.01},
      {"fm://10300", 0.3, 0.9},  // 100 kHz off: the programme through hiss (about 0.75)
      {"fm://10000", 0.0, 0.03},   // no station within reach: hiss alone
  };
  double lastHiss = -1;
  for (const Case& t : cases) {
    ASSERT_EQ(host.Play(t.address), 0) << t.address;
    ASSERT_EQ(sim->Air().station, t.shareAbove > 0 ? kEuropa.frequency : 0) << t.address;
    Listen(host, 800);  // the sound of the tune reaches the recording
    auto c = Listen(host, 1000);
    double power = sound::Power(c.left);
    double share = sound::MostlyToneShare(c.left, kEuropa.Tones());
    EXPECT_GT(share, t.shareAbove) << t.address;
    EXPECT_LT(share, t.shareBelow) << t.address;
    double hiss = power * (1 - share);
    EXPECT_GT(hiss, lastHiss) << t.address;
    lastHiss = hiss;
    host.Stop();
  }
  EXPECT_GT(lastHiss, 0.005) << "hiss between stations";
}

TEST_F(OnTheAir, MutedOrRoutedAwayIsSilence) {
  ASSERT_EQ(host.Play("fm://10290 Europa+"), 0);
  ASSERT_TRUE(WaitToHear(host, kEuropa));
  // GPIO audio bits of the default card profile: aMute, then aMux1 (another
  // input of the card), then aMux0 (the tuner) again.
  for (uint32_t gpio : {0x2u, 0x0u}) {
    sim->Write(kGpioData, gpio);
    ASSERT_TRUE(sim->Muted());
    Listen(host, 500);
    auto c = Listen(host, 1000);
    ASSERT_EQ(c.left.size(), kFramesPerSecond) << gpio;
    EXPECT_EQ(sound::Power(c.left) + sound::Power(c.right), 0.0) << gpio;
  }
  sim->Write(kGpioData, 0x4);
  EXPECT_TRUE(WaitToHear(host, kEuropa));
}

TEST_F(OnTheAir, MonoBandByteMixesLeftAndRightIntoBothChannels) {
  dir.Write("player\\Etheron.ini", "[Etheron]\r\nStereo=0\r\n");
  ASSERT_EQ(host.Play("fm://10290 Europa+"), 0);
  ASSERT_EQ(sim->BandByte() & 0x02, 0x02u);
  Listen(host, 800);
  auto c = Listen(host, 1000);
  EXPECT_GT(sound::Correlation(c), 0.999);
  EXPECT_GT(sound::MostlyToneShare(c.left, kEuropa.Tones()), 0.95);
  EXPECT_GT(sound::ToneShare(c.left, kEuropa.right), 0.3) << "the right channel's tones on the left";
  EXPECT_GT(sound::ToneShare(c.right, kEuropa.left), 0.3) << "the left channel's tones on the right";
}

TEST_F(OnTheAir, TuningAwayAndBackChangesTheProgrammeBetweenTheWrites) {
  ASSERT_EQ(host.Play("fm://10290 Europa+"), 0);
  ASSERT_TRUE(WaitToHear(host, kEuropa));
  size_t away = host.WrittenBytes() / kFrameBytes;
  TuneCard(*sim, kDanceWave.frequency);
  ASSERT_EQ(sim->Air().station, kDanceWave.frequency);
  ASSERT_TRUE(WaitToHear(host, kDanceWave));
  size_t back = host.WrittenBytes() / kFrameBytes;
  TuneCard(*sim, kEuropa.frequency);
  ASSERT_TRUE(WaitToHear(host, kEuropa));
  auto c = Recorded(host, 0, host.WrittenBytes() / kFrameBytes);

  // Whatever was recorded when a write was made was captured before it, so
  // each change lies after its write and before the next one; how long it
  // took, with a loaded machine's backlog in it, is the benchmark's figure.
  // From the 200 ms just heard as Europa+ on.
  size_t heardAway = ChangeTo(c, away - kFramesPerSecond / 5, kDanceWave, kEuropa);
  ASSERT_NE(heardAway, SIZE_MAX);
  EXPECT_GE(heardAway, away) << "Dance Wave before the tune";
  EXPECT_LT(heardAway, back) << "Dance Wave still after the tune back";
  size_t heardBack = ChangeTo(c, heardAway + 882, kEuropa, kDanceWave);
  ASSERT_NE(heardBack, SIZE_MAX);
  EXPECT_GE(heardBack, back) << "Europa+ before the tune back";
  std::printf("heard %zu and %zu frames after the writes\n", heardAway - away, heardBack - back);
}

// The scripts stop a broadcaster by asking it, never by a kill that could
// end it in the card's lock; it then ends by itself, and a second request
// finds nobody on the air.
DWORD RunToEnd(const std::string& command) {
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  std::string line = command;
  if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return 999;
  DWORD code = 998;
  if (WaitForSingleObject(pi.hProcess, kWaitMs) == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return code;
}

TEST_F(OnTheAir, TheBroadcasterStopsWhenAsked) {
  HANDLE running = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, air->ProcessId());
  ASSERT_TRUE(running);
  const std::string stop = std::string("\"") + BROADCASTER_PATH + "\" --stop";
  EXPECT_EQ(RunToEnd(stop), 0u);
  ASSERT_EQ(WaitForSingleObject(running, kWaitMs), WAIT_OBJECT_0);
  DWORD code = 99;
  GetExitCodeProcess(running, &code);
  EXPECT_EQ(code, 0u);
  CloseHandle(running);
  EXPECT_EQ(RunToEnd(stop), 1u);
}

}  // namespace
