#include "panel/StatusTimer.h"

namespace {

struct GlyphRow {
  int group;           // status & 0x70; -1 for every other group
  const char* glyphs;  // indexed by status & 7
};

constexpr GlyphRow kGlyphRows[] = {
    {0x40, "31240444"},
    {0x50, "cabd0ddd"},
    {0x60, "CABD0DDD"},
    {-1, "/-.00000"},
};


}  // namespace

char StatusGlyph(int status) {
  int group = status & 0x70;
  int member = status & 7;
  for (const GlyphRow& row : kGlyphRows) {
    if (row.group == group || row.group == -1) return row.glyphs[member];
  }
  return '0';
}

int ClockValue(const ClockTime& time) {
  return (time.hour * 100 + time.minute) * 10;
}

char NextClockSeparator(char separator) {
  return separator == ':' ? ';' : ':';
}
