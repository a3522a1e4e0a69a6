#include "session/Tuning.h"

#include <gtest/gtest.h>

#include "PanelFakes.h"

TEST(GridStep, WalksBothGrids) {
  struct {
    int stepIndex;
    bool up;
    Frequency from;
    std::vector<Frequency> visits;
  } cases[] = {
      {1, true, 10290, {10295, 10300, 10305}},
      {1, false, 10295, {10290, 10285, 10280}},
      {1, true, 10293, {10295}},  // off-grid endings snap to the grid
      {1, false, 10297, {10290}},
      {2, true, 10290, {10295}},  // any non-zero index is the 50 kHz grid
      {0, true, 10290, {10292, 10295, 10297, 10300}},
      {0, false, 10300, {10298, 10295, 10292, 10290, 10288}},
      {0, false, 10291, {10288}},  // from 0 or 1 down to 8 of the lower 100 kHz
      {0, true, 10296, {10297}},
      {0, false, 10299, {10295}},
  };
  for (const auto& c : cases) {
    Frequency f = c.from;
    for (Frequency expected : c.visits) {
      Frequency next = GridStep(f, c.stepIndex, c.up);
      EXPECT_EQ(next, expected) << "stepIndex " << c.stepIndex << (c.up ? " up from " : " down from ") << f;
      f = next;
    }
  }
}

TEST(OffsetHint, SignedMegahertzOrNothing) {
  struct {
    Frequency tuned, stored;
    const char* text;
  } cases[] = {{10305, 10290, "+0.15"},
               {10170, 10290, "-1.20"},
               {10290, 10290, ""},
               {10291, 10290, "+0.01"},
               {6400, 10290, "-38.90"}};
  for (const auto& c : cases) EXPECT_EQ(OffsetHint(c.tuned, c.stored), c.text) << c.tuned;
}

TEST(ChannelStepTarget, FallsBackToZeroPastTheStoredChannels) {
  FakeChannels channels;
  for (int n : {1, 2, 3, 5}) channels.Store(n, 8750 + n * 100);
  channels.Store(6, 0);  // a value that does not begin with a number
  struct {
    int from;
    bool next;
    int to;
  } cases[] = {
      {1, true, 2}, {3, true, 0},  {0, true, 1},  {1, false, 0},         {0, false, 0},
      {5, true, 0}, {4, false, 3}, {-7, true, 0}, {2147483647, true, 0}, {-2147483647 - 1, false, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(ChannelStepTarget(c.from, c.next, channels), c.to)
        << c.from << (c.next ? " next" : " previous");
}
