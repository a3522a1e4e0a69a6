// The timeshift end to end: the broadcaster plays the test's card into the
// bench's sink, the real in_etheron.dll records its monitor in the player
// host, whose output plays in real time. Pauses are counted in sound (the
// length the plug-in reports), not in wall time.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TempDir.h"
#include "tests/broadcast/win/Listening.h"
#include "tests/broadcast/win/PlayerOnTheAir.h"
#include "win/Broadcaster.h"

namespace {

constexpr size_t kBytesPerSecond = 176400;

class TimeshiftOnTheAir : public PlayerOnTheAir {
 protected:
  TimeshiftOnTheAir() : PlayerOnTheAir("etheron-shift-", {&kEuropa, &kDanceWave}) {}
  bool WaitForLength(int ms) {
    return WaitFor([&] { return host.Length() >= ms; });
  }
  // The second of the recording that begins ms after byte `from`.
  sound::Channels SecondAfter(size_t from, int ms) {
    size_t first = from / kFrameBytes + static_cast<size_t>(ms) * kFramesPerSecond / 1000;
    return Recorded(host, first, first + kFramesPerSecond);
  }
};

TEST_F(TimeshiftOnTheAir, PauseUnpauseAndSeeksWithinTheBuffer) {
  ASSERT_EQ(host.Play("fm://10290 Europa+"), 0);
  ASSERT_TRUE(WaitToHear(host, kEuropa));

  // Pause; 1.5 s of sound later the station changes; 3 s in all.
  host.Pause();
  const int pausedAt = host.Length();
  const size_t unpausedAt = host.WrittenBytes();
  ASSERT_TRUE(WaitForLength(pausedAt + 1500));
  TuneCard(*sim, kDanceWave.frequency);
  const int tunedAt = host.Length();
  ASSERT_TRUE(WaitForLength(pausedAt + 3000));
  EXPECT_EQ(host.WrittenBytes(), unpausedAt) << "nothing reaches a paused output";
  host.UnPause();
  const int unpausedLength = host.Length();

  // The output goes on with what was live at the pause, and hears the
  // change as late as the pause was long: in the recording it lies as far
  // after the pause as it was tuned after it, plus the broadcast's latency.
  EXPECT_TRUE(Holds(SecondAfter(unpausedAt, 100), kEuropa)) << "what was live at the pause";
  auto c = Recorded(host, unpausedAt / kFrameBytes, unpausedAt / kFrameBytes + 4 * kFramesPerSecond);
  size_t heard = ChangeTo(c, 0, kDanceWave, kEuropa);
  ASSERT_NE(heard, SIZE_MAX);
  double lateS = static_cast<double>(heard) / kFramesPerSecond - (tunedAt - pausedAt) / 1000.0;
  EXPECT_GT(lateS, -0.1);
  EXPECT_LT(lateS, 0.5);
  // Behind live by the pause, less the moment the unpause took to be read.
  EXPECT_NEAR(host.Length() - host.OutputTime(), unpausedLength - pausedAt, 700);

  // Back to before the change: Europa+ again.
  host.Seek(tunedAt - 1200);
  EXPECT_NEAR(host.OutputTime(), tunedAt - 1200, 100);
  size_t seekedAt = host.WrittenBytes();
  EXPECT_TRUE(Holds(Recorded(host, seekedAt / kFrameBytes, seekedAt / kFrameBytes + kFramesPerSecond * 8 / 10),
                    kEuropa));
  // Forward to after it, still behind live: Dance Wave.
  host.Seek(tunedAt + 800);
  seekedAt = host.WrittenBytes();
  EXPECT_TRUE(Holds(Recorded(host, seekedAt / kFrameBytes + kFramesPerSecond / 5,
                             seekedAt / kFrameBytes + kFramesPerSecond),
                    kDanceWave));
  EXPECT_GT(host.Length() - host.OutputTime(), 1500);

  // To the end: live again, so a change is heard within the latency.
  host.Seek(host.Length());
  EXPECT_LT(host.Length() - host.OutputTime(), 600);
  TuneCard(*sim, kEuropa.frequency);
  EXPECT_TRUE(WaitToHear(host, kEuropa, 3000));

  host.Stop();
  HostCounts counts = host.Counts();
  EXPECT_EQ(counts.writesBeyondFreeSpace, 0);
  EXPECT_EQ(counts.writesWhilePaused, 0);
  EXPECT_EQ(counts.saCalls, counts.dspCalls);
  EXPECT_EQ(counts.vsaCalls, counts.dspCalls);
  EXPECT_EQ(counts.writes, counts.dspCalls);
  size_t written = host.WrittenBytes();
  Sleep(150);
  EXPECT_EQ(host.WrittenBytes(), written) << "nothing after Stop";
}

}  // namespace
