// The RDS decoder on any run of blocks as a chip might report them: what it
// shows is always a whole name of 8 codes or none, a RadioText of at most 64,
// and the character table's text in the code page never longer than them;
// a station's time only with an hour and a minute that can be.
#include <cstdint>
#include <string>

#include "FuzzFile.h"
#include "rds/RdsDecoder.h"
#include "rds/RdsProgramme.h"
#include "rds/RdsText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rds::Decoder decoder;
  for (size_t at = 0; at + 3 <= size; at += 3) {
    uint8_t status = data[at];
    if (status == 0xFF) {  // a tune
      decoder.Clear();
      continue;
    }
    rds::Block block;
    block.number = status >> 5;
    block.sync = status & 0x10;
    block.error = status & 3;
    block.information = static_cast<uint16_t>((data[at + 1] << 8) | data[at + 2]);
    unsigned change = decoder.Take(block);
    const rds::Station& station = decoder.Current();
    FUZZ_CHECK(station.ps.empty() || station.ps.size() == 8);
    FUZZ_CHECK(station.radioText.size() <= 64);
    FUZZ_CHECK(station.pty >= -1 && station.pty < 32);
    if (change & rds::kCleared) FUZZ_CHECK(station.ps.empty() && station.radioText.empty());
    FUZZ_CHECK(rds::TextOf(station.ps).size() == station.ps.size());
    FUZZ_CHECK(rds::TextOf(station.radioText).size() == station.radioText.size());
    if (station.timeKnown) {
      FUZZ_CHECK(station.time.offsetHalfHours >= -31 && station.time.offsetHalfHours <= 31);
      FUZZ_CHECK(rds::StationTimeText(&station.time, 0).rfind("Station's time: ", 0) == 0);
    }
  }
  return 0;
}
