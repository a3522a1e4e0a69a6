#pragma once
// The simulated stations' time signal read back from a recording: which
// second of the shared time base a stretch carries, and where it changes to
// the next, so that a test tells how far behind the programme it hears.
#include <cmath>
#include <vector>

#include "Signal.h"
#include "sim/SimBroadcast.h"

namespace sound {

// The second (modulo SIM_TIME_SIGNAL_SECONDS) whose tone the stretch
// carries, or -1 where none carries ten times the power of every other:
// silence, hiss alone, a stretch across a change.
inline int HeardSecond(const std::vector<double>& x) {
  int best = -1;
  double strongest = 0, runnerUp = 0;
  for (int s = 0; s < SIM_TIME_SIGNAL_SECONDS; ++s) {
    double p = TonePower(x, SimTimeSignalHz(s));
    if (p > strongest) {
      runnerUp = strongest, strongest = p, best = s;
    } else if (p > runnerUp) {
      runnerUp = p;
    }
  }
  return strongest > 0 && strongest > 10 * runnerUp ? best : -1;
}

// A change of the time signal heard in a recording: the frame where the
// second `second` began.
struct SecondChange {
  double frame = -1;
  int second = -1;
};

// The first change from one second to the next in x, from pieces of 93 ms
// 10 ms apart: halfway between the middle of the last piece that holds the
// old second and that of the first that holds the new one. frame is -1 when
// no change is heard.
inline SecondChange FindSecondChange(const std::vector<double>& x) {
  constexpr size_t kPiece = 4096, kHop = 441;
  int last = -1;
  double lastAt = 0;
  for (size_t at = 0; at + kPiece <= x.size(); at += kHop) {
    int s = HeardSecond(std::vector<double>(x.begin() + at, x.begin() + at + kPiece));
    if (s < 0) continue;
    if (last >= 0 && s == (last + 1) % SIM_TIME_SIGNAL_SECONDS)
      return {(lastAt + static_cast<double>(at)) / 2 + kPiece / 2.0, s};
    if (s != last) last = s;
    lastAt = static_cast<double>(at);
  }
  return {};
}

// How far the programme heard at change b lies behind that heard at change
// a, in seconds, when both were found in one recording made at kRate: from
// -SIM_TIME_SIGNAL_SECONDS / 2 to +SIM_TIME_SIGNAL_SECONDS / 2.
inline double LaterBehind(const SecondChange& a, const SecondChange& b) {
  double behind = (b.frame - a.frame) / kRate - (b.second - a.second);
  double n = SIM_TIME_SIGNAL_SECONDS;
  return behind - n * std::round(behind / n);
}

}  // namespace sound
