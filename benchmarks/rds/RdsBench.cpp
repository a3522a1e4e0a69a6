// Time on the air to a confirmed PS: the simulated SAA6588 read after every
// block (as the panel's poll keeps up), its blocks through the decoder, from
// a tune at 200 moments spread over the group cycle; clean, and at bit-error
// rates of 1e-3 and 1e-2. Beside it the least the cycle allows: every PS
// segment sent twice, from the first group that begins after the tune.
//   build/bench-native/benchmarks/rds/rds_bench
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "rds/RdsDecoder.h"
#include "sim/SimCard.h"
#include "sim/SimRds.h"
#include "tuner/Bt848.h"
#include "tuner/Saa6588.h"

namespace {

using namespace bt848;

constexpr int32_t kStation = 10290;
constexpr int kTrials = 200;
constexpr int kGiveUpBlocks = 4000;
constexpr double kBlockMs = 26 / 1.1875;

class Bench {
 public:
  Bench() : state_(std::make_unique<SimCardState>()), card_(*state_) { card_.Reset(); }

  void Transfer(uint32_t value) {
    card_.Write(INT_STAT, INT_STAT_I2CDONE);
    card_.Write(I2C, value);
  }
  // Blocks from the tune to the name, or -1 when it never came.
  int Run(int64_t startBlock, int32_t errorsPerMillion) {
    card_.Reset();
    SimRds rds = card_.Station(kStation)->rds;
    rds.errorsPerMillion = errorsPerMillion;
    card_.SetRds(kStation, rds);
    std::string ps(rds.ps, SIM_RDS_PS);
    int64_t us = startBlock * kSimRdsUsPerUnit / kSimRdsBlocksPerUnit + 1;
    card_.SetRdsClock(us);
    uint32_t divider = (kStation * 10000 + 10700000) / 50000;
    Transfer((0xC2u << 24) | (0x8Cu << 16) | (0xA5u << 8) | I2C_WRITE3);
    Transfer((0xC2u << 24) | ((divider >> 8) << 16) | ((divider & 0xFF) << 8) | I2C_WRITE3);
    uint32_t chip = saa6588::kAddress << 1;
    Transfer((chip << 24) | ((1u << saa6588::W0_ERROR_CORRECTION_SHIFT | saa6588::W0_NWSY) << 16) | (20u << 8) |
             I2C_WRITE3 | I2C_NOSTOP);
    Transfer((0x30u << 24) | I2C_READ | I2C_NOSTART);
    rds::Decoder decoder;
    for (int block = 1; block <= kGiveUpBlocks; ++block) {
      us += kSimRdsUsPerUnit / kSimRdsBlocksPerUnit;
      card_.SetRdsClock(us);
      uint8_t b[3];
      for (int i = 0; i < saa6588::kOutputBytes; ++i) {
        uint32_t value = i == 0 ? ((chip | 1) << 24) | I2C_READ : I2C_READ | I2C_NOSTART;
        if (i + 1 < saa6588::kOutputBytes) value |= I2C_NOSTOP;
        Transfer(value);
        if (i < 3) b[i] = static_cast<uint8_t>(card_.Read(I2C) >> 8);
      }
      decoder.Take({static_cast<uint8_t>(b[0] >> 5), static_cast<uint16_t>((b[1] << 8) | b[2]),
                    static_cast<uint8_t>(b[0] & 3), (b[0] & saa6588::R0_SYNC) != 0});
      if (decoder.Current().ps == ps) return block;
    }
    return -1;
  }
  // Every PS segment twice, in groups that begin after the tune.
  int Least(int64_t startBlock) {
    const SimRds& rds = card_.Station(kStation)->rds;
    int heard[4] = {};
    int64_t first = (startBlock + 3) / 4 * 4;
    for (int64_t n = first + 1;; n += 4) {
      uint16_t b = static_cast<uint16_t>(SimRdsBlock(rds, n) >> 10);
      if ((b >> 12) == 0) ++heard[b & 3];
      if (*std::min_element(heard, heard + 4) >= 2) return static_cast<int>(n + 3 - startBlock);
    }
  }

 private:
  std::unique_ptr<SimCardState> state_;
  SimCard card_;
};

double At(std::vector<int> values, double fraction) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<size_t>(fraction * values.size()))] * kBlockMs;
}

}  // namespace

int main() {
  Bench bench;
  std::vector<int> least;
  for (int t = 0; t < kTrials; ++t) least.push_back(bench.Least(1000003 + t * 7));
  std::printf("| run | median | 90 %% | worst | within 2 s | of the least (median) |\n|---|---|---|---|---|---|\n");
  std::printf("| least the cycle allows | %.0f ms | %.0f ms | %.0f ms | | |\n", At(least, 0.5), At(least, 0.9),
              At(least, 1.0));
  for (int32_t perMillion : {0, 1000, 10000}) {
    std::vector<int> blocks;
    int never = 0, within = 0;
    for (int t = 0; t < kTrials; ++t) {
      int n = bench.Run(1000003 + t * 7, perMillion);
      if (n < 0) {
        ++never;
        n = kGiveUpBlocks;
      }
      within += n * kBlockMs <= 2000;
      blocks.push_back(n);
    }
    std::printf("| bit errors %g | %.0f ms | %.0f ms | %.0f ms%s | %d of %d | %.2f |\n", perMillion / 1e6,
                At(blocks, 0.5), At(blocks, 0.9), At(blocks, 1.0), never ? " (some never)" : "", within, kTrials,
                At(blocks, 0.5) / At(least, 0.5));
  }
  return 0;
}
