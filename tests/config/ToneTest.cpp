/*
 * Checks Tone through fakes that record port writes, beeps and pauses. Each test creates a
 * HostRecorder before calling Tone, which is passed the hardware alone, then compares what both
 * fakes collected. The NT family must use the host's beep and no ports; the older one must use
 * ports and a host pause, without a beep.
 */
#include "config/Tone.h"

#include <gtest/gtest.h>

#include "PanelFakes.h"

namespace {
// Ports as the speaker's: port 0x61 keeps what is written to it.
class FakeToneHardware : public ToneHardware {
 public:
  bool NtFamily() const override { return nt; }
  uint8_t ReadPort(uint16_t port) override { return port == kSpeakerPort ? speaker : 0; }
  void WritePort(uint16_t port, uint8_t value) override {
    if (port == kSpeakerPort) speaker = value;
    writes.emplace_back(port, value);
  }
  bool nt = false;
  uint8_t speaker = 0x30;
  std::vector<std::pair<uint16_t, uint8_t>> writes;
};
using Writes = std::vector<std::pair<uint16_t, uint8_t>>;
}  // namespace

TEST(Tone, NtFamilyBeepsModulo65536) {
  HostRecorder host;
  FakeToneHardware hardware;
  hardware.nt = true;
  Tone(1000, 50, hardware);
  // Both arguments wrap: 65976 becomes 440 and 65556 becomes 20.
  Tone(65536 + 440, 65536 + 20, hardware);
  EXPECT_EQ(host.beeps, (std::vector<std::pair<unsigned, unsigned>>{{1000, 50}, {440, 20}}));
  EXPECT_TRUE(hardware.writes.empty());
  EXPECT_TRUE(host.pauses.empty());
}

TEST(Tone, OlderFamilyDrivesTheSpeaker) {
  struct {
    const char* name;
    unsigned frequencyHz;
    // With both low bits set (0x33), the first 0x61 and 0x43 writes are skipped; 0x31 still needs
    // them.
    uint8_t speakerBefore;
    // Low divisor byte first: 62799 = 0xF54F gives 0x4F, 0xF5. At 18 Hz, 66287 exceeds 16 bits; at
    // 2000000 Hz the quotient 0 becomes 1.
    Writes writes;
  } cases[] = {
      // 1193181 / 1000 = 1193 = 0x04A9
      {"speaker off", 1000, 0x30, {{0x61, 0x33}, {0x43, 0xB6}, {0x42, 0xA9}, {0x42, 0x04}, {0x61, 0x30}}},
      {"speaker on", 1000, 0x33, {{0x42, 0xA9}, {0x42, 0x04}, {0x61, 0x30}}},
      {"half on", 19, 0x31, {{0x61, 0x33}, {0x43, 0xB6}, {0x42, 0x4F}, {0x42, 0xF5}, {0x61, 0x30}}},  // 62799
      {"18 Hz only waits", 18, 0x30, {}},
      {"above the timer's clock", 2000000, 0x33, {{0x42, 0x01}, {0x42, 0x00}, {0x61, 0x30}}},
  };
  for (const auto& c : cases) {
    HostRecorder host;
    FakeToneHardware hardware;
    hardware.speaker = c.speakerBefore;
    size_t writesAtPause = 0;
    // Counted during the pause because the final list cannot show when the wait happened.
    host.onPause = [&] { writesAtPause = hardware.writes.size(); };
    Tone(c.frequencyHz, 30, hardware);
    EXPECT_EQ(hardware.writes, c.writes) << c.name;
    EXPECT_EQ(host.pauses, (std::vector<unsigned>{30})) << c.name;
    EXPECT_EQ(writesAtPause, c.writes.empty() ? 0 : c.writes.size() - 1) << c.name;  // off after the wait
    EXPECT_TRUE(host.beeps.empty()) << c.name;
  }
}
