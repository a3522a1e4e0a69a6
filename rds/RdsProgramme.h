#pragma once
// What a station says of its programme besides its name and text: the
// programme type's name in the European (RDS) or the North American (RBDS)
// table, and the station's clock (group 4A) as the user may ask to see it.

#include <cstdint>
#include <string>

// In the settings' main section: 1 names programme types as RBDS does.
constexpr const char* kRbdsKey = "RBDS";

namespace rds {

// The type's name; "" for 0 (no type), a code outside 0..31 and a code the
// table leaves unassigned.
std::string PtyName(int pty, bool rbds);

// Group 4A counts days as the Modified Julian Date: 1970-01-01 is day 40587.
constexpr int64_t kUnixEpochMjd = 40587;

// A station's clock as group 4A sends it: the minute in UTC and the local
// offset in half hours (west of Greenwich negative).
struct StationTime {
  int64_t utcMinutes = 0;  // since 1970-01-01 00:00
  int offsetHalfHours = 0;
  bool operator==(const StationTime& o) const {
    return utcMinutes == o.utcMinutes && offsetHalfHours == o.offsetHalfHours;
  }
};

// Blocks C and D of a 4A group and the two low bits of its B; false when the
// hour or the minute cannot be.
bool DecodeClock(uint16_t b, uint16_t c, uint16_t d, StationTime& time);

// "Station's time: 2026-12-25 14:05 (UTC+01:00)", the local time msSince
// after it was received; for no time, that there is none yet.
std::string StationTimeText(const StationTime* time, int64_t msSince);

}  // namespace rds
