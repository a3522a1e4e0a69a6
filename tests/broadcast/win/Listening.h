#pragma once
// Listening to what the plug-in records while the broadcaster plays the
// test's card: the programmes a test gives its stations, and which of them a
// stretch of the recording holds.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstddef>
#include <string>
#include <vector>

#include "PlayerHost.h"
#include "Signal.h"
#include "tuner/Bt848.h"
#include "win/SimCardControl.h"
#include "win/Wait.h"

constexpr size_t kFrameBytes = 4;
constexpr size_t kFramesPerSecond = 44100;

struct Programme {
  const char* name;
  int32_t frequency;  // 10 kHz units
  std::vector<double> left, right;
  std::string Text() const {
    std::string t;
    for (double hz : left) t += std::to_string(static_cast<int>(hz)) + " ";
    t += "|";
    for (double hz : right) t += " " + std::to_string(static_cast<int>(hz));
    return t;
  }
  std::vector<double> Tones() const {
    std::vector<double> all = left;
    all.insert(all.end(), right.begin(), right.end());
    return all;
  }
};

// Distinct tones, 100 Hz apart or more, so that 20 ms of recording tells
// the stations apart and a second tells every tone from every other.
inline const Programme kEuropa{"Europa+", 10290, {440, 660}, {550, 825}};
inline const Programme kDanceWave{"Dance Wave", 9850, {1000, 1500}, {1250, 1875}};
inline const Programme kTalkRadio{"Talk Radio", 10170, {300, 1100}, {300, 1100}};  // a mono station

inline void GiveProgrammes(const SimCard& sim, std::initializer_list<const Programme*> programmes) {
  for (const Programme* p : programmes) sim.SetProgramme(p->frequency, p->Text().c_str());
}

// Frames [first, end) of what the host recorded; waits (bounded) until the
// recording reaches end. A recording that stalls short of it fails the test:
// silence read from a stretch that was never recorded proves nothing.
inline sound::Channels Recorded(PlayerHost& host, size_t first, size_t end, DWORD limitMs = kWaitMs) {
  bool reached = WaitFor([&] { return host.WrittenBytes() >= end * kFrameBytes; }, limitMs);
  std::vector<char> pcm = host.Written();
  size_t frames = pcm.size() / kFrameBytes;
  if (!reached) ADD_FAILURE() << "the recording stopped at frame " << frames << " of " << end;
  return sound::Split(reinterpret_cast<const int16_t*>(pcm.data()), frames, first, end - first);
}

// The next ms of the recording, from now on.
inline sound::Channels Listen(PlayerHost& host, DWORD ms) {
  size_t first = host.WrittenBytes() / kFrameBytes;
  return Recorded(host, first, first + ms * kFramesPerSecond / 1000);
}

// Whether the stretch holds the programme: its tones carry most of each
// channel's power, each channel its own.
inline bool Holds(const sound::Channels& c, const Programme& p) {
  return sound::ToneShare(c.left, p.left) > 0.8 && sound::ToneShare(c.right, p.right) > 0.8;
}

// Waits (bounded) until the newest stretches of the recording hold the
// programme; the broadcast takes a moment to reach the recording.
inline bool WaitToHear(PlayerHost& host, const Programme& p, DWORD limitMs = kWaitMs) {
  for (DWORD start = GetTickCount(); GetTickCount() - start < limitMs;)
    if (Holds(Listen(host, 200), p)) return true;
  return false;
}

// The first frame from `from` on whose 20 ms window holds the programme (the
// left channel's tones against those of the one before); SIZE_MAX if none.
inline size_t ChangeTo(const sound::Channels& c, size_t from, const Programme& to, const Programme& away) {
  constexpr size_t kWindow = 882, kHop = 44;
  for (size_t at = from; at + kWindow <= c.left.size(); at += kHop) {
    std::vector<double> w(c.left.begin() + at, c.left.begin() + at + kWindow);
    double mine = sound::ToneShare(w, to.left), theirs = sound::ToneShare(w, away.left);
    if (mine > 0.5 && mine > 10 * theirs) return at;
  }
  return SIZE_MAX;
}

// Tunes the card's tuner as another program on the card would: the divider
// for the frequency at the step the control byte the card holds selects.
inline void TuneCard(const SimCard& sim, int32_t frequency) {
  static const int64_t stepHz[] = {62500, 31250, 50000, 62500};
  int64_t step = stepHz[(sim.ControlByte() >> 1) & 3];
  uint32_t divider = static_cast<uint32_t>((int64_t{frequency} * 10000 + 10700000 + step / 2) / step);
  sim.Write(bt848::INT_STAT, bt848::INT_STAT_I2CDONE);
  sim.Write(bt848::I2C, (0xC2u << bt848::I2C_DB0_SHIFT) | ((divider >> 8) << bt848::I2C_DB1_SHIFT) |
                            ((divider & 0xFF) << bt848::I2C_DB2_SHIFT) | bt848::I2C_WRITE3);
}
