#include "tuner/TunerCard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "SimFixture.h"
#include "common/Settings.h"
#include "radio/ChannelStore.h"
#include "tuner/Bt848.h"

namespace {

using ::testing::ElementsAre;

constexpr uint32_t kWarningBoxStyle = kBoxIconWarning | kBoxSystemModal;

class TunerCardTest : public SimCardTest {
 protected:
  void OpenDefault(TunerCard& card, CardProfile c = {}, TunerProfile t = {}) { card.Open(&c, &t); }
  void Forget() {
    SIM(*sim, SimClearTrace)();
    host.waits.clear();
  }
};

// Bytes on the bus for the worked examples, band limits and clamping, with
// the band and control pair forced to be sent.
struct TuneCase {
  const char* label;
  Frequency f;
  int32_t stereo;
  uint32_t bandWrite;
  uint32_t dividerWrite;
  Frequency stored;  // the card's frequency afterwards
};

// A tune in another band first, so that the case's pair is sent: UHF, or
// VHF low where the case itself is in UHF.
void SendThePairNext(TunerCard& card, uint32_t bandWrite) {
  card.SetFrequency(((bandWrite >> 8) & 0xFFFF) == 0x8E30 ? 8750 : 50000);
}

void PrintTo(const TuneCase& c, std::ostream* os) {
  *os << c.label;
}

class TuneBytes : public TunerCardTest, public ::testing::WithParamInterface<TuneCase> {};

TEST_P(TuneBytes, WritesTheI2CRegister) {
  const TuneCase& c = GetParam();
  TunerCard card;
  OpenDefault(card);
  ASSERT_TRUE(card.IsOpen());
  SendThePairNext(card, c.bandWrite);
  card.SetStereo(c.stereo);  // outside the FM bands: the band byte stays
  Forget();
  card.SetFrequency(c.f);
  EXPECT_THAT(sim->I2CValues(), ElementsAre(c.bandWrite, c.dividerWrite));
  EXPECT_EQ(card.CurrentFrequency(), c.stored);
  // The simulated tuner lands on the frequency asked for, within one step.
  EXPECT_NEAR(SIM(*sim, SimTunedFrequencyKHz)(), c.stored * 10, 32);
  EXPECT_FALSE(card.Muted());
  EXPECT_EQ(SIM(*sim, SimIsMuted)(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, TuneBytes,
    ::testing::Values(TuneCase{"fm_stereo_10290", 10290, 1, 0xC28CA587, 0xC208E087, 10290},
                      TuneCase{"fm_mono_10290", 10290, 0, 0xC28CA787, 0xC208E087, 10290},
                      TuneCase{"low_fm_7000", 7000, 1, 0xC28CA587, 0xC2064E87, 7000},
                      TuneCase{"vhf_low_8750", 8750, 1, 0xC28AA087, 0xC20EF987, 8750},
                      TuneCase{"vhf_high_20000", 20000, 1, 0xC28E9087, 0xC20E8487, 20000},
                      TuneCase{"clamped_low_6000", 6000, 1, 0xC28CA587, 0xC205D687, 6400},
                      TuneCase{"limit_7700_is_fm", 7700, 1, 0xC28CA587, 0xC206DA87, 7700},
                      TuneCase{"above_7701_is_vhf_low", 7701, 1, 0xC28AA087, 0xC20DA987, 7701},
                      TuneCase{"clamped_high_90000", 90000, 1, 0xC28E3087, 0xC2340487, 80000}),
    [](const auto& tp) { return std::string(tp.param.label); });

TEST_F(TunerCardTest, OpenSetsUpOn9975UnmutedWithStoredStereo) {
  SettingsFile().WriteInt(kMainSection, "Channel", 4);
  SettingsFile().WriteInt(kMainSection, "Stereo", 0);
  SettingsFile().WriteInt(kMainSection, "Freq", 10470);
  TunerCard card;
  OpenDefault(card);
  EXPECT_TRUE(card.IsOpen());
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_EQ(card.Channel(), 4);
  EXPECT_EQ(card.Stereo(), 0);
  EXPECT_EQ(card.CurrentFrequency(), 9975);
  EXPECT_EQ(SIM(*sim, SimTunedFrequencyKHz)(), 99750);
  EXPECT_EQ(SIM(*sim, SimBandByte)(), 0xA7u);
  EXPECT_EQ(SIM(*sim, SimIsMuted)(), 0);
  // Muted first, then routed to the tuner.
  std::vector<SimTraceEntry> gpio = sim->Writes(bt848::GPIO_DATA);
  ASSERT_FALSE(gpio.empty());
  EXPECT_EQ(gpio.front().value & 0xF, 0x2u);
  EXPECT_EQ(gpio.back().value & 0xF, 0x4u);
  EXPECT_EQ(SIM(*sim, SimPeekRegister)(bt848::GPIO_OUT_EN) & 0xF, 0xFu);
}

// What the bus saw, on the test host's clock: each I2C transfer's start and
// each look at a read's result.
struct BusEvent {
  bool transfer;  // else the INT_STAT read that looks at a read's result
  int64_t at;
};

class TimedBus {
 public:
  TimedBus(TestLoader& loader, SimDriver& sim, RecordingHost& host) {
    write_ = SIM(sim, memoryWrite);
    read_ = SIM(sim, memoryRead);
    host_ = &host;
    events_ = &events;
    gpio_ = &gpioWrites;
    loader.replaced["memoryWrite"] = reinterpret_cast<void*>(&Write);
    loader.replaced["memoryRead"] = reinterpret_cast<void*>(&Read);
  }
  std::vector<BusEvent> events;
  std::vector<std::pair<int64_t, uint32_t>> gpioWrites;  // moment, GPIO_DATA

 private:
  static void Note(bool transfer) {
    events_->push_back({transfer, host_->now});
  }
  static void Write(uint32_t offset, uint32_t value) {
    if (offset == bt848::I2C) Note(true);
    if (offset == bt848::GPIO_DATA) gpio_->emplace_back(host_->now, value);
    write_(offset, value);
  }
  static uint32_t Read(uint32_t offset) {
    if (offset == bt848::INT_STAT) Note(false);
    return read_(offset);
  }
  static inline decltype(&::memoryWrite) write_ = nullptr;
  static inline decltype(&::memoryRead) read_ = nullptr;
  static inline RecordingHost* host_ = nullptr;
  static inline std::vector<BusEvent>* events_ = nullptr;
  static inline std::vector<std::pair<int64_t, uint32_t>>* gpio_ = nullptr;
};

// Tune work that notes when it ran: the moment, the deadline it was handed,
// the card's frequency and how much the bus had seen.
struct TuneMark {
  int64_t at;
  int64_t busFreeAt;
  Frequency frequency;
  size_t busEventsBefore;
};

// A card opened with a 20 ms pause on a bus that notes its moments, with
// what the set-up did forgotten. The card goes before the simulated card's
// library does.
class SlowBusTest : public TunerCardTest {
 protected:
  struct MarkingWork : PauseWork {
    void RunUntil(int64_t busFreeAt) override {
      test->marks.push_back({test->host.now, busFreeAt, test->card->CurrentFrequency(), test->bus->events.size()});
    }
    SlowBusTest* test;
  };

  void SetUp() override {
    TunerCardTest::SetUp();
    bus = std::make_unique<TimedBus>(loader, *sim, host);
    card = std::make_unique<TunerCard>();
    CardProfile slow;
    slow.Delay = 20;
    OpenDefault(*card, slow);
    bus->events.clear();
    bus->gpioWrites.clear();
    host.waits.clear();
    marking.test = this;
  }
  void TearDown() override {
    card.reset();
    TunerCardTest::TearDown();
  }
  std::unique_ptr<TimedBus> bus;
  std::unique_ptr<TunerCard> card;
  MarkingWork marking;
  std::vector<TuneMark> marks;
};

// The pause belongs to the bus: a transfer waits for what is left of the
// one before it, a read's result is looked at only after its own pause, and
// a tune returns while its last pause still runs, with its tune work run
// inside the pause before the divider.
TEST_F(SlowBusTest, TransfersKeepTheDelayWhileWorkRunsInsideIt) {
  card->SetTuneWork(&marking);
  card->SetFrequency(8750);  // band and divider
  ASSERT_EQ(bus->events.size(), 2u);
  EXPECT_EQ(bus->events[1].at - bus->events[0].at, 20000);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].busEventsBefore, 1u) << "the tune work runs after the band transfer";
  EXPECT_EQ(marks[0].at, bus->events[0].at) << "at once, inside its pause";
  EXPECT_EQ(marks[0].busFreeAt, bus->events[1].at) << "handed the moment the divider goes";
  EXPECT_EQ(marks[0].frequency, 8750);
  EXPECT_EQ(host.now, bus->events[1].at) << "the tune did not sleep through its last pause";

  host.now += 5000;  // work off the bus: the read waits only for the rest
  card->ReadStatus();
  ASSERT_EQ(bus->events.size(), 4u);
  EXPECT_TRUE(bus->events[2].transfer);
  EXPECT_EQ(bus->events[2].at - bus->events[1].at, 20000);
  EXPECT_FALSE(bus->events[3].transfer);
  EXPECT_EQ(bus->events[3].at - bus->events[2].at, 20000) << "the result after the read's own pause";
  EXPECT_THAT(host.waits, ElementsAre(20000, 20000, 15000, 20000));

  card->SetFrequency(8800);  // the read's pause is over: the divider goes at once
  ASSERT_EQ(bus->events.size(), 5u);
  EXPECT_EQ(bus->events[4].at, bus->events[3].at);
  ASSERT_EQ(marks.size(), 2u) << "once in every tune, also without a band transfer";
  EXPECT_EQ(marks[1].busEventsBefore, 4u);
  EXPECT_EQ(marks[1].frequency, 8800);
}

// Work handed to the card runs inside the pauses, up to shortly before the
// bus is free, and moves nothing on the bus: the same transfers at the same
// moments, the tune work between the band transfer and the divider as before.
TEST_F(SlowBusTest, PauseWorkRunsInsideThePausesAndMovesNoTransfer) {
  struct Painting : PauseWork {
    void RunUntil(int64_t busFreeAt) override {
      leads.push_back(busFreeAt - host->now);
      host->now = busFreeAt - 1000;
      card->WaitForBus();  // work that reaches the card again is not nested
    }
    RecordingHost* host;
    TunerCard* card;
    std::vector<int64_t> leads;
  } painting;
  painting.host = &host;
  painting.card = card.get();

  card->SetTuneWork(&marking);
  auto run = [&] {
    card->SetFrequency(8750);
    card->ReadStatus();
    card->SetFrequency(8800);
    card->ReadStatus();
  };
  card->WaitForBus();
  bus->events.clear();
  int64_t start = host.now;
  run();
  std::vector<BusEvent> without = bus->events;
  for (BusEvent& e : without) e.at -= start;
  std::vector<TuneMark> marksWithout = marks;

  card->SetFrequency(9975);
  card->WaitForBus();
  bus->events.clear();
  marks.clear();
  card->SetPauseWork(&painting);
  start = host.now;
  run();
  card->SetPauseWork(nullptr);
  ASSERT_EQ(bus->events.size(), without.size());
  for (size_t i = 0; i < without.size(); ++i) {
    EXPECT_EQ(bus->events[i].transfer, without[i].transfer) << i;
    EXPECT_EQ(bus->events[i].at - start, without[i].at) << i;
  }
  ASSERT_EQ(marks.size(), marksWithout.size());
  for (size_t i = 0; i < marks.size(); ++i) {
    EXPECT_EQ(marks[i].busEventsBefore, marksWithout[i].busEventsBefore) << i;
    EXPECT_EQ(marks[i].frequency, marksWithout[i].frequency) << i;
  }
  // Each pause the card waited for: the band's, the divider's before the
  // read, the read's own, and those of the second step; none when free.
  EXPECT_THAT(painting.leads, ElementsAre(20000, 20000, 20000, 20000, 20000));
}

// A muted card (a channel being selected) gets its sound back only after
// the tuner had the divider's pause to settle; a tune while playing does not
// wait for its pause.
TEST_F(SlowBusTest, MutedCardIsUnmutedAfterTheDividersPause) {
  card->SetMute(1);
  card->SetFrequency(10290);  // the divider only
  ASSERT_EQ(bus->events.size(), 1u);
  ASSERT_EQ(bus->gpioWrites.size(), 2u);
  EXPECT_EQ(bus->gpioWrites[0].second & 0xF, 0x2u);
  EXPECT_LE(bus->gpioWrites[0].first, bus->events[0].at) << "muted before the tune";
  EXPECT_EQ(bus->gpioWrites[1].second & 0xF, 0x4u);
  EXPECT_EQ(bus->gpioWrites[1].first - bus->events[0].at, 20000) << "unmuted after the divider's pause";

  card->SetFrequency(10295);
  ASSERT_EQ(bus->events.size(), 2u);
  EXPECT_EQ(host.now, bus->events[1].at) << "a tune while playing returns inside its pause";
}

// On the real clock, through every operation that touches the bus: no two
// transfers closer than the pause, no result looked at before it.
TEST_F(TunerCardTest, NoTwoTransfersCloserThanThePauseOnTheRealClock) {
  Host* recording = SetHost(nullptr);
  CardProfile c;
  c.Delay = 3;
  TunerCard card;
  OpenDefault(card, c);
  for (Frequency f : {10290, 8750, 8800, 10290, 10295}) {
    card.SetFrequency(f);
    card.ReadStatus();
  }
  card.SetStereo(0);
  card.SetMute(1);  // as a channel is selected
  card.SetFrequency(8750);
  card.SetFrequency(10290);
  card.ReadStatus();
  SetHost(recording);

  SimBusTiming timing = sim->BusTiming();
  EXPECT_GE(timing.transfers, 20u);
  EXPECT_GE(timing.shortestGapUs, 3000u);
  EXPECT_EQ(timing.resultReads, 6u);
  EXPECT_GE(timing.shortestResultWaitUs, 3000u);
}

// A Delay outside 0..100 (a damaged or hand-edited profile) would stall the
// program after every transfer, -1 for ever: the default pause stands in.
TEST_F(TunerCardTest, DelayOutsideItsRangeTakesTheDefault) {
  const std::pair<int32_t, int64_t> cases[] = {{-1, 10}, {101, 10}, {0x7FFFFFFF, 10}, {0, 0}, {100, 100}};
  for (auto [delay, expected] : cases) {
    CardProfile c;
    c.Delay = delay;
    TunerCard card;
    OpenDefault(card, c);
    host.waits.clear();
    ASSERT_TRUE(card.IsOpen()) << delay;
    card.SetFrequency(8750);  // band and divider
    card.ReadStatus();
    if (expected == 0) {
      EXPECT_TRUE(host.waits.empty()) << delay;
    } else {
      EXPECT_THAT(host.waits, ElementsAre(expected * 1000, expected * 1000, expected * 1000, expected * 1000))
          << delay;
    }
    EXPECT_EQ(card.CardRecord().Delay, delay) << "the record keeps what was stored";
  }
}

TEST_F(TunerCardTest, TunesWithinOneBandSendThePairOnce) {
  TunerCard card;
  OpenDefault(card);
  card.SetFrequency(8750);
  Forget();
  card.SetFrequency(10290);
  card.SetFrequency(10470);
  EXPECT_THAT(sim->I2CValues(), ElementsAre(0xC28CA587u, 0xC208E087u, 0xC2090487u));
  EXPECT_EQ(SIM(*sim, SimTunedFrequencyKHz)(), 104700);
}

TEST_F(TunerCardTest, StereoInVhfBandSendsTheUnchangedPair) {
  TunerCard card;
  OpenDefault(card);
  card.SetFrequency(8750);
  Forget();
  card.SetStereo(0);
  EXPECT_THAT(sim->I2CValues(), ElementsAre(0xC28AA087u));
  EXPECT_EQ(card.Stereo(), 0);
  Forget();
  card.SetFrequency(10290);
  EXPECT_EQ(sim->I2CValues().front(), 0xC28CA787u);
}

TEST_F(TunerCardTest, StereoSwapsTheFmBandByte) {
  TunerCard card;
  OpenDefault(card);
  card.SetFrequency(10290);
  Forget();
  card.SetStereo(0);
  card.SetStereo(1);
  EXPECT_THAT(sim->I2CValues(), ElementsAre(0xC28CA787u, 0xC28CA587u));
  EXPECT_EQ(card.BandWord(), 0x8CA5u);
}

TEST_F(TunerCardTest, SecondOpenKeepsTheBandWordCache) {
  TunerCard card;
  OpenDefault(card);
  Forget();
  OpenDefault(card);
  ASSERT_TRUE(card.IsOpen());
  std::vector<uint32_t> writes = sim->I2CValues();
  ASSERT_FALSE(writes.empty());
  // The set-up's first tune finds the pair already sent: the divider goes first.
  EXPECT_EQ(writes.front(), 0xC208A187u);
}

// Counting wrappers around the simulated card's mapping.
int mapped = 0;
void* realMap = nullptr;
void* realUnmap = nullptr;
uint32_t CountingMap(uint32_t r1, uint32_t r2) {
  uint32_t m = reinterpret_cast<CardBus::MemoryMapFn>(realMap)(r1, r2);
  if (m) ++mapped;
  return m;
}
void CountingUnmap(uint32_t r1, uint32_t r2) {
  --mapped;
  reinterpret_cast<CardBus::MemoryUnmapFn>(realUnmap)(r1, r2);
}

TEST_F(TunerCardTest, ReopenReleasesTheEarlierBindingAndMapping) {
  realMap = sim->Symbol("memoryMap");
  realUnmap = sim->Symbol("memoryUnmap");
  mapped = 0;
  loader.replaced["memoryMap"] = reinterpret_cast<void*>(&CountingMap);
  loader.replaced["memoryUnmap"] = reinterpret_cast<void*>(&CountingUnmap);
  {
    TunerCard card;
    OpenDefault(card);
    OpenDefault(card);
    OpenDefault(card);
    EXPECT_TRUE(card.IsOpen());
    EXPECT_EQ(mapped, 1);
    EXPECT_EQ(loader.loads - loader.releases, 1);
  }
  EXPECT_EQ(mapped, 0);
  EXPECT_EQ(loader.loads, loader.releases);
}

std::vector<uint32_t> askedDevices;
int AnswerTwoCards(uint32_t vendor, uint32_t device, uint32_t* r1, uint32_t* r2, uint32_t* r3) {
  askedDevices.push_back(device);
  if (vendor != 0x109E || (device != 0x036E && device != 0x036F)) return 1;
  *r1 = 0xE3000000;
  *r2 = 0x1000;
  *r3 = 11;
  return 0;
}

TEST_F(TunerCardTest, CardLookupStopsAtTheFirstDeviceFound) {
  askedDevices.clear();
  loader.replaced["pciGetHardwareResources"] = reinterpret_cast<void*>(&AnswerTwoCards);
  TunerCard card;
  OpenDefault(card);
  EXPECT_TRUE(card.IsOpen());
  EXPECT_THAT(askedDevices, ElementsAre(0x0350u, 0x0351u, 0x036Eu));
}

uint32_t RefuseMap(uint32_t, uint32_t) {
  return 0;
}

struct OpenFailure {
  const char* label;
  void (*arrange)(TestLoader&, SimDriver&);
  bool box;
};

void PrintTo(const OpenFailure& c, std::ostream* os) {
  *os << c.label;
}

class OpenFails : public TunerCardTest, public ::testing::WithParamInterface<OpenFailure> {};

TEST_P(OpenFails, LeavesTheCardFailed) {
  GetParam().arrange(loader, *sim);
  TunerCard card;
  OpenDefault(card);
  EXPECT_FALSE(card.IsOpen());
  if (GetParam().box) {
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "Error load DLL");
    EXPECT_EQ(host.boxes[0].caption, "FM");
    EXPECT_EQ(host.boxes[0].style, kWarningBoxStyle);
  } else {
    EXPECT_TRUE(host.boxes.empty());
  }
  try {
    card.Bus().ReadRegister(bt848::GPIO_DATA);
    ADD_FAILURE() << "no CExcept";
  } catch (const CExcept& e) {
    EXPECT_STREQ(e.text, "ReadBT");
    EXPECT_EQ(e.code, 1);
  }
  EXPECT_FALSE(card.Bus().WriteRegister(bt848::GPIO_DATA, 0));
  EXPECT_TRUE(card.Bus().I2CWrite(0xC2, 0x1234));  // writes nothing, still completes
  CExcept error{};
  EXPECT_FALSE(TryCardOperation([&] { card.SetFrequency(10470); }, &error));
  EXPECT_STREQ(error.text, "ReadBT");
  EXPECT_EQ(card.CurrentFrequency(), 10470);  // updated before the unmute raised
}

INSTANTIATE_TEST_SUITE_P(
    Failures, OpenFails,
    ::testing::Values(OpenFailure{"no_library", [](TestLoader& l, SimDriver&) { l.failLoad = true; }, true},
                      OpenFailure{"missing_entry_point",
                                  [](TestLoader& l, SimDriver&) { l.hidden.insert("isDriverOpened"); },
                                  false},
                      OpenFailure{"no_card",
                                  [](TestLoader&, SimDriver& s) {
                                    SIM(s, SimSetDeviceId)
                                    (0);
                                  },
                                  false},
                      OpenFailure{"map_refused",
                                  [](TestLoader& l, SimDriver&) {
                                    l.replaced["memoryMap"] = reinterpret_cast<void*>(&RefuseMap);
                                  },
                                  false}),
    [](const auto& tp) { return std::string(tp.param.label); });

// Band limits and "Freq" from a damaged settings file are held to 0 .. 100 GHz.
TEST_F(TunerCardTest, ExtremeLimitsAndStoredFrequencyAreClamped) {
  TunerProfile wide;
  wide.FM1 = INT32_MIN;
  wide.FU2 = INT32_MAX;
  TunerCard card;
  OpenDefault(card, {}, wide);
  ASSERT_TRUE(card.IsOpen());
  card.SetFrequency(INT32_MAX);
  EXPECT_EQ(card.CurrentFrequency(), kMaxFrequency);
  card.SetFrequency(INT32_MIN);
  EXPECT_EQ(card.CurrentFrequency(), 0);

  SettingsFile().WriteInt(kMainSection, "Freq", 2147483640);
  SIM(*sim, SimSetDeviceId)(0);  // no card: the stored frequency stays the current one
  TunerCard noCard;
  OpenDefault(noCard);
  ASSERT_FALSE(noCard.IsOpen());
  EXPECT_EQ(noCard.CurrentFrequency(), kMaxFrequency);
}

TEST_F(TunerCardTest, OpenAfterAFailedOneCanSucceed) {
  SIM(*sim, SimSetDeviceId)(0);
  TunerCard card;
  OpenDefault(card);
  ASSERT_FALSE(card.IsOpen());
  SIM(*sim, SimSetDeviceId)(0x0350);
  OpenDefault(card, {}, {});
  EXPECT_TRUE(card.IsOpen());
  EXPECT_EQ(SIM(*sim, SimTunedFrequencyKHz)(), 99750);
}

TEST_F(TunerCardTest, NullProfileKeepsTheHeldRecord) {
  TunerCard card;
  TunerProfile tuner;
  tuner.FU2 = 20000;
  CardProfile c;
  c.Delay = 3;
  card.Open(&c, &tuner);
  card.Open(nullptr, nullptr);
  EXPECT_EQ(card.TunerRecord().FU2, 20000);
  EXPECT_EQ(card.CardRecord().Delay, 3);
}

TEST_F(TunerCardTest, NeverOpenedCardReadsAsNotOpen) {
  TunerCard card;
  EXPECT_FALSE(TryCardOperation([&] { card.SetMute(1); }));
  EXPECT_FALSE(card.Bus().WriteRegister(bt848::GPIO_DATA, 0));
}

TEST_F(TunerCardTest, I2CToAnAbsentDeviceOnlyFailsOnRead) {
  TunerCard card;
  OpenDefault(card);
  Forget();
  EXPECT_TRUE(card.Bus().I2CWrite(0xC0, 0x1234));
  ASSERT_EQ(sim->Writes(bt848::I2C).size(), 1u);
  EXPECT_EQ(sim->Writes(bt848::I2C)[0].acked, 0u);
  try {
    card.Bus().I2CRead(0xC0);
    ADD_FAILURE() << "no CExcept";
  } catch (const CExcept& e) {
    EXPECT_STREQ(e.text, "ReadI2C");
    EXPECT_EQ(e.code, 2);
  }
  EXPECT_EQ(sim->I2CValues().back(), 0xC1000083u);
}

// Where the master cannot chain (Bt848), a transaction of several bytes
// goes on the lines; each device answers there as it does to the master.
TEST_F(TunerCardTest, OnABt848SeveralBytesGoOnTheLines) {
  SIM(*sim, SimSetDeviceId)(0x0350);
  TunerCard card;
  OpenDefault(card);
  card.SetFrequency(10290);
  Forget();
  uint8_t status[2] = {};
  card.Bus().I2CReadBytes(0xC2, status, 2);
  uint8_t expected = static_cast<uint8_t>(SIM(*sim, SimStatusByte)());
  EXPECT_EQ(status[0], expected);
  EXPECT_EQ(status[1], expected);
  uint8_t bytes[3] = {1, 2, 3};
  for (bool read : {true, false}) {
    try {
      read ? card.Bus().I2CReadBytes(0xC0, bytes, 3) : card.Bus().I2CWriteBytes(0xC0, bytes, 3);
      ADD_FAILURE() << "no CExcept, read " << read;
    } catch (const CExcept& e) {
      EXPECT_STREQ(e.text, "ReadI2C");
    }
  }
  std::vector<uint32_t> values = sim->I2CValues();
  ASSERT_FALSE(values.empty());
  for (uint32_t value : values) ASSERT_EQ(value & ~(bt848::I2C_SCL | bt848::I2C_SDA), 0u) << std::hex << value;
  EXPECT_EQ(values.back(), bt848::I2C_SCL | bt848::I2C_SDA);  // both lines released at the end
}

struct StatusCase {
  Frequency f;
  int32_t raw;
  int32_t expected;
};

class StatusRemap : public TunerCardTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusRemap, BringsTheOffsetToOneScale) {
  TunerCard card;
  OpenDefault(card);
  card.SetFrequency(GetParam().f);
  SIM(*sim, SimSetStatusOverride)(GetParam().raw);
  EXPECT_EQ(card.ReadStatus(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, StatusRemap,
                         ::testing::Values(StatusCase{10290, 0x42, 0x44}, StatusCase{10290, 0x45, 0x44},
                                           StatusCase{10290, 0x41, 0x41}, StatusCase{10290, 0x40, 0x40},
                                           StatusCase{10290, 0x43, 0x42}, StatusCase{10290, 0xD4, 0xD3},
                                           StatusCase{8750, 0x42, 0x42}, StatusCase{8750, 0x45, 0x45}));

TEST_F(TunerCardTest, StatusOfTheSimulatedStations) {
  TunerCard card;
  OpenDefault(card);
  EXPECT_EQ(card.ReadStatus(), 0x84);  // first read: power-on reset; 99.75 has no station
  card.SetFrequency(10290);
  EXPECT_EQ(card.ReadStatus(), 0x54);  // in lock, stereo, centred
  card.SetFrequency(10170);
  EXPECT_EQ(card.ReadStatus(), 0x44);  // a mono station
  card.SetFrequency(10165);
  EXPECT_EQ(card.ReadStatus(), 0x42);  // 50 kHz below it
  EXPECT_EQ(host.waits.back(), 10000);
}

TEST_F(TunerCardTest, FailedStatusReadCountsBeepsAndFallsBack) {
  TunerProfile deaf;
  deaf.I2C = 0xC0;  // nothing answers there
  TunerCard card;
  OpenDefault(card, {}, deaf);
  card.SetFrequency(10290);
  CExcept failure{};
  EXPECT_EQ(card.ReadStatus(&failure), 3);
  EXPECT_STREQ(failure.text, "ReadI2C");
  card.SetFrequency(8750);
  EXPECT_EQ(card.ReadStatus(), 4);
  EXPECT_EQ(card.FailedStatusReads(), 2u);
  EXPECT_THAT(host.beeps, ElementsAre(std::make_pair(1000u, 10u), std::make_pair(1000u, 10u)));
}

TEST_F(TunerCardTest, StatusOfACardNotOpenIsAbsorbed) {
  SIM(*sim, SimSetDeviceId)(0);
  TunerCard card;
  OpenDefault(card);
  CExcept failure{};
  EXPECT_EQ(card.ReadStatus(&failure), 4);
  EXPECT_STREQ(failure.text, "ReadBT");
  EXPECT_EQ(card.FailedStatusReads(), 1u);
}

TEST_F(TunerCardTest, AnAnsweredStatusReadSaysNoFailure) {
  TunerCard card;
  OpenDefault(card);
  CExcept failure{};
  card.ReadStatus(&failure);
  EXPECT_EQ(failure.text, nullptr);
  EXPECT_EQ(card.FailedStatusReads(), 0u);
}

TEST_F(TunerCardTest, StepIndexOutsideTheTableTakesTheFiftyKilohertzStep) {
  for (int32_t index : {3, 7, -1}) {
    TunerProfile odd;
    odd.SS_FM = index;
    TunerCard card;
    OpenDefault(card, {}, odd);
    card.SetFrequency(50000);  // another band, so that the pair is sent
    Forget();
    card.SetFrequency(10290);
    EXPECT_THAT(sim->I2CValues(), ElementsAre(0xC28CA587u, 0xC208E087u)) << index;
    EXPECT_EQ(card.StepIndex(), 1) << index;
  }
}

TEST_F(TunerCardTest, TheProgramHasOneCard) {
  EXPECT_EQ(&TheTunerCard(), &TheTunerCard());
  EXPECT_TRUE(TheTunerCard().IsOpen());  // all zero: nothing bound, not failed
}

}  // namespace
