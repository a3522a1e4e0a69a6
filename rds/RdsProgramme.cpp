#include "rds/RdsProgramme.h"

#include <cstdio>

#include "common/Calendar.h"

namespace rds {

namespace {

// IEC 62106 annex F, the 16-character forms.
const char* const kRdsTypes[32] = {
    "",           "News",           "Current Affairs", "Information",    "Sport",
    "Education",  "Drama",          "Culture",         "Science",        "Varied",
    "Pop Music",  "Rock Music",     "Easy Listening",  "Light Classical", "Serious Classical",
    "Other Music", "Weather",       "Finance",         "Children's Progs", "Social Affairs",
    "Religion",   "Phone In",       "Travel",          "Leisure",        "Jazz Music",
    "Country Music", "National Music", "Oldies Music", "Folk Music",     "Documentary",
    "Alarm Test", "Alarm"};

// NRSC-4-B: 27 and 28 are unassigned.
const char* const kRbdsTypes[32] = {
    "",           "News",           "Information",     "Sports",         "Talk",
    "Rock",       "Classic Rock",   "Adult Hits",      "Soft Rock",      "Top 40",
    "Country",    "Oldies",         "Soft",            "Nostalgia",      "Jazz",
    "Classical",  "Rhythm and Blues", "Soft R&B",      "Language",       "Religious Music",
    "Religious Talk", "Personality", "Public",         "College",        "Spanish Talk",
    "Spanish Music", "Hip Hop",     "",                "",               "Weather",
    "Emergency Test", "Emergency"};


}  // namespace

std::string PtyName(int pty, bool rbds) {
  if (pty < 0 || pty > 31) return "";
  return (rbds ? kRbdsTypes : kRdsTypes)[pty];
}

bool DecodeClock(uint16_t b, uint16_t c, uint16_t d, StationTime& time) {
  int64_t mjd = (static_cast<int64_t>(b & 3) << 15) | (c >> 1);
  int hour = ((c & 1) << 4) | (d >> 12);
  int minute = (d >> 6) & 0x3F;
  if (hour > 23 || minute > 59) return false;
  int halfHours = d & 0x1F;
  time.utcMinutes = ((mjd - kUnixEpochMjd) * 24 + hour) * 60 + minute;
  time.offsetHalfHours = (d & 0x20) ? -halfHours : halfHours;
  return true;
}

std::string StationTimeText(const StationTime* time, int64_t msSince) {
  if (!time) return "No time from the station yet";
  int64_t local = time->utcMinutes + time->offsetHalfHours * 30 + (msSince > 0 ? msSince / 60000 : 0);
  int offset = time->offsetHalfHours < 0 ? -time->offsetHalfHours : time->offsetHalfHours;
  char zone[32];
  std::snprintf(zone, sizeof zone, "UTC%c%02d:%02d", time->offsetHalfHours < 0 ? '-' : '+', offset / 2,
                offset % 2 * 30);
  return "Station's time: " + WallMinuteText(local * 60) + " (" + zone + ")";
}

}  // namespace rds
