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

constexpr int kNoKey = 0xFF;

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

void DeliverRemoteCommand(int command, PanelView& view) {
  // Checked first: no control may be pressed for a key without a command.
  if (command == 0) return;
  if (view.HasControl(command))
    view.PressControl(command);
  else
    view.PostCommand(command);
}

void StatusTimerTick(PanelRadio& radio, PanelView& view, PanelCounters& counters) {
  uint32_t tick = counters.ticks++;
  if (tick % 10 == 0) {
    view.ShowClock(ClockValue(view.LocalTime()));
    view.SetClockSeparator(NextClockSeparator(view.ClockSeparator()));
  }
  if (!radio.Ready()) return;
  if (radio.RemoteType() != 0) {
    int code = radio.ReadRemoteCode() & 0xFF;
    if (code != kNoKey) DeliverRemoteCommand(radio.RemoteCommandOf(code), view);
  }
  view.ShowStatusGlyph(StatusGlyph(radio.ReadStatus()));
}
