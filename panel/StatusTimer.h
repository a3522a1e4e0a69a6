#pragma once
// The panel's 50 ms status timer: the clock with its blinking separator and
// the status glyph (the session reads the card and the remote's keys).

#include "radio/PanelInterfaces.h"

constexpr int kStatusTimerId = 10;
constexpr unsigned kStatusTimerPeriodMs = 50;
// The RDS chip's poll: it holds two blocks, one comes every 21.9 ms, so a
// poll at least every 43 ms loses none (the system's timer ticks at about
// 15.6 ms, so asked for 20 ms it comes every 16 to 32).
constexpr int kRdsTimerId = 11;
constexpr unsigned kRdsTimerPeriodMs = 20;

// The glyph for a status byte: the group by bits 6..4, the member by 2..0.
char StatusGlyph(int status);
// The clock display's value for a time: (hour × 100 + minute) × 10.
int ClockValue(const ClockTime& time);
// A colon becomes a semicolon, anything else a colon.
char NextClockSeparator(char separator);
