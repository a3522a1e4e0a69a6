#include <ctime>

#include "common/Clock.h"

LocalTime PlatformLocalTime() {
  std::time_t now = std::time(nullptr);
  std::tm tm {};
  localtime_r(&now, &tm);
  LocalTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  // A leap second reads as the last ordinary one.
  t.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;
  return t;
}
