#include "survey/StationScan.h"

#include <gtest/gtest.h>

#include "PanelFakes.h"
#include "radio/CommandIds.h"

namespace {

std::vector<Frequency> Range(Frequency from, Frequency to, Frequency step) {
  std::vector<Frequency> v;
  for (Frequency f = from; step > 0 ? f <= to : f >= to; f += step) v.push_back(f);
  return v;
}

std::vector<Frequency> Concat(std::vector<Frequency> a, const std::vector<Frequency>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class StationScanTest : public testing::Test {
 protected:
  HostRecorder host;
  FakeRadio radio;
  FakePump pump;
  SweepState counters;
};

}  // namespace

TEST_F(StationScanTest, SeeksInTenthsThenCentresInTwentieths) {
  struct {
    const char* name;
    int command;
    Frequency start;
    std::vector<Frequency> stations;
    Frequency centreHalfWidth;
    std::vector<Frequency> tuned;
    std::vector<size_t> pausedAfter;  // steps made before each 50 ms wait
  } cases[] = {
      // The lower flank of 103.70 is met at 103.60; centring goes up.
      {"up to the next station",
       kCmdScanUp,
       10290,
       {10370},
       2,
       Concat(Range(10300, 10360, 10), {10365, 10370}),
       {9, 9}},
      {"down to the next station",
       kCmdScanDown,
       10290,
       {10200},
       2,
       Concat(Range(10280, 10210, -10), {10205, 10200}),
       {10, 10}},
      // Centred on a station the reading is 4: the scan first leaves its flank.
      {"off a station first",
       kCmdScanUp,
       10290,
       {10290, 10400},
       2,
       Concat(Range(10300, 10390, 10), {10395, 10400}),
       {12, 12}},
      // On a lower flank: steps until the reading is 4, then seeks on.
      {"from a flank",
       kCmdScanUp,
       10276,
       {10290, 10350},
       2,
       Concat({10286, 10296, 10306}, Concat(Range(10316, 10336, 10), {10341, 10346, 10351})),
       {9, 9}},
      // A centre narrower than the step: each pass overshoots, and the scan
      // ends where the last pass leaves the tuner.
      {"every pass",
       kCmdScanUp,
       10200,
       {10307},
       1,
       Concat(Range(10210, 10300, 10), {10305, 10310, 10305, 10310, 10305}),
       {13, 14}},
  };
  for (const auto& c : cases) {
    radio.frequency = c.start;
    radio.stations = c.stations;
    radio.centreHalfWidth = c.centreHalfWidth;
    radio.tuned.clear();
    std::vector<size_t> pausedAfter;
    host.onPause = [&] { pausedAfter.push_back(radio.tuned.size()); };
    host.pauses.clear();
    ScanCommand(c.command, radio, pump, counters);
    EXPECT_EQ(radio.tuned, c.tuned) << c.name;
    EXPECT_EQ(host.pauses, (std::vector<unsigned>{50, 50})) << c.name;
    EXPECT_EQ(pausedAfter, c.pausedAfter) << c.name;
    EXPECT_EQ(counters.scanning, 0) << c.name;
  }
}

TEST_F(StationScanTest, ProcessesMessagesEveryTwelfthStepAcrossScans) {
  radio.stations = {10330, 10700};  // 10300, 10310, 10320 (flank), 10325, 10330
  ScanCommand(kCmdScanUp, radio, pump, counters);
  EXPECT_EQ(pump.passes, 0);
  ScanCommand(kCmdScanUp, radio, pump, counters);  // 10340 (flank) .. on
  int steps = static_cast<int>(radio.tuned.size());
  EXPECT_EQ(pump.passes, steps / kScanStepsPerPump);
  EXPECT_EQ(counters.pumpCalls, steps % kScanStepsPerPump);
}

TEST_F(StationScanTest, StopsFromInsideItsOwnPump) {
  struct {
    const char* name;
    std::function<void(FakeRadio&, SweepState&)> duringPump;
  } cases[] = {
      {"second press", [this](FakeRadio& r, SweepState& k) { ScanCommand(kCmdScanDown, r, pump, k); }},
      {"escape", [](FakeRadio&, SweepState& k) { StopScan(k); }},
      {"card lost", [](FakeRadio& r, SweepState&) { r.ready = false; }},
  };
  for (const auto& c : cases) {
    radio = FakeRadio();
    radio.frequency = 10000;
    pump.passes = 0;
    counters = SweepState();
    pump.onPass = [&](int pass) {
      if (pass == 3) c.duringPump(radio, counters);
    };
    ScanCommand(kCmdScanUp, radio, pump, counters);  // no stations: would seek forever
    EXPECT_EQ(radio.tuned.size(), 3u * kScanStepsPerPump) << c.name;
    EXPECT_EQ(counters.scanning, 0) << c.name;
  }
  // The next press starts a new scan.
  radio = FakeRadio();
  radio.stations = {10310};
  pump.onPass = nullptr;
  ScanCommand(kCmdScanUp, radio, pump, counters);
  EXPECT_EQ(radio.frequency, 10310);
}

TEST_F(StationScanTest, KeepsTuningTheRangeEndUntilStopped) {
  radio.frequency = 10980;
  pump.onPass = [&](int pass) {
    if (pass == 2) StopScan(counters);
  };
  ScanCommand(kCmdScanUp, radio, pump, counters);
  ASSERT_EQ(radio.tuned.size(), 2u * kScanStepsPerPump);
  EXPECT_EQ(radio.tuned[0], 10990);
  EXPECT_EQ(radio.tuned.back(), 11000);
}

TEST_F(StationScanTest, AtTheTopOfTheNumbersTheScanStaysThere) {
  radio.maximum = INT32_MAX;
  radio.frequency = INT32_MAX - 4;
  pump.onPass = [&](int) { StopScan(counters); };
  ScanCommand(kCmdScanUp, radio, pump, counters);
  ASSERT_FALSE(radio.tuned.empty());
  EXPECT_EQ(radio.tuned.back(), INT32_MAX);
}

TEST_F(StationScanTest, WithoutACardNothingIsTuned) {
  radio.ready = false;
  ScanCommand(kCmdScanUp, radio, pump, counters);
  EXPECT_TRUE(radio.tuned.empty());
  EXPECT_EQ(radio.statusReads, 0);
  EXPECT_EQ(counters.scanning, 0);
  EXPECT_TRUE(host.pauses.empty());
}
