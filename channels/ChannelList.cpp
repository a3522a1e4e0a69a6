#include "channels/ChannelList.h"

#include <cctype>
#include <cstdint>
#include <cstdio>

#include "channels/ChannelListIds.h"
#include "common/Text.h"
#include "radio/CommandIds.h"

namespace {

constexpr unsigned kKeyInsert = 0x2D;  // VK_INSERT
constexpr unsigned kKeyDelete = 0x2E;  // VK_DELETE
constexpr unsigned kKeyE = 'E';
constexpr unsigned kKeyF3 = 0x72;  // VK_F3, the panel's key too
constexpr unsigned kKeyF4 = 0x73;

struct DockArea {
  const DockRect& m;
  int w, h, dx, dy;
};
struct DockRule {
  int flag;
  DockPoint (*apply)(DockPoint p, const DockArea& a);
};

// In the order in which they apply.
const DockRule kDockRules[] = {
    {0x40,
     [](DockPoint, const DockArea& a) {
       return DockPoint{a.m.left + a.dx, a.m.bottom};
     }},
    {0x80,
     [](DockPoint, const DockArea& a) {
       return DockPoint{a.m.left + a.dx, a.m.top - a.h};
     }},
    {0x20,
     [](DockPoint, const DockArea& a) {
       return DockPoint{a.m.left - a.w, a.m.top + a.dy};
     }},
    {0x10,
     [](DockPoint, const DockArea& a) {
       return DockPoint{a.m.right, a.m.top + a.dy};
     }},
    {0x08,
     [](DockPoint p, const DockArea& a) {
       return DockPoint{p.x, a.m.bottom - a.h};
     }},
    {0x04,
     [](DockPoint p, const DockArea& a) {
       return DockPoint{p.x, a.m.top};
     }},
    {0x02,
     [](DockPoint p, const DockArea& a) {
       return DockPoint{a.m.right - a.w, p.y};
     }},
    {0x01,
     [](DockPoint p, const DockArea& a) {
       return DockPoint{a.m.left, p.y};
     }},
};

bool Blank(const std::string& text) {
  return TrimSpaces(text).empty();
}

}  // namespace

bool operator==(const ChannelTexts& a, const ChannelTexts& b) {
  return a.number == b.number && a.frequency == b.frequency && a.name == b.name;
}

int RowInsertPosition(const ChannelRows& rows, const std::string& number) {
  int at = rows.Count();
  while (at > 0 && CompareNoCase(rows.Row(at - 1).number, number) > 0) --at;
  return at;
}

std::string ChannelNumberText(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

std::string FrequencyText(Frequency f) {
  char text[16];
  std::snprintf(text, sizeof text, "%05i", static_cast<int>(f));
  return text;
}

ChannelTexts RowOfStoredChannel(const ChannelRow& stored) {
  return {ZeroPad(stored.number, 2), ZeroPad(stored.frequency, 5), stored.name.value_or("")};
}

Frequency FrequencyOfText(const std::string& text) {
  size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  bool negative = at < text.size() && text[at] == '-';
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  size_t digits = at;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
  // A separator with no digit after it ends the number as atol ends it:
  // "10290." is 10290, not 102.90 MHz.
  bool inMhz = at + 1 < text.size() && (text[at] == '.' || text[at] == ',') &&
             std::isdigit(static_cast<unsigned char>(text[at + 1]));
  if (!inMhz) return TextToNumber(text);
  int64_t mhz = TextToNumber(text.substr(digits, at - digits));
  // Hundredths of a MHz, rounded on the thousandths.
  int fraction[3] = {0, 0, 0};
  ++at;
  for (int i = 0; i < 3 && at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++i, ++at)
    fraction[i] = text[at] - '0';
  int64_t value = mhz * 100 + fraction[0] * 10 + fraction[1] + (fraction[2] >= 5 ? 1 : 0);
  if (value > INT32_MAX) value = INT32_MAX;
  return static_cast<Frequency>(negative ? -value : value);
}

ChannelTexts RowAsStored(const ChannelTexts& typed) {
  return {ZeroPad(std::to_string(TextToNumber(typed.number)), 2),
          ZeroPad(std::to_string(FrequencyOfText(typed.frequency)), 5), TrimSpaces(typed.name)};
}

DockPoint DockPosition(const DockRect& m, int w, int h, DockPoint start, int flags, int dx, int dy) {
  DockArea area{m, w, h, dx, dy};
  DockPoint p = start;
  for (const DockRule& rule : kDockRules)
    if (flags & rule.flag) p = rule.apply(p, area);
  return p;
}

int ChannelListKeyCommand(unsigned virtualKey, bool ctrl, bool shift, bool alt) {
  if (shift || alt) return 0;
  if (!ctrl && virtualKey == kKeyInsert) return kChannelAdd;
  if (!ctrl && virtualKey == kKeyDelete) return kChannelDelete;
  if (ctrl && virtualKey == kKeyE) return kChannelEdit;
  if (!ctrl && virtualKey == kKeyF3) return kCmdFindStations;
  if (!ctrl && virtualKey == kKeyF4) return kCmdBandView;
  return 0;
}

const std::vector<ChannelMenuItem>& ChannelListMenu() {
  static const std::vector<ChannelMenuItem> menu = {
      {kChannelAdd, "&Add...\tIns", false},
      {kChannelEdit, "&Edit...\tCtrl+E", true},
      {kChannelStore, "&Store current frequency", true},
      {kChannelDelete, "&Delete\tDel", true},
      {0, nullptr, false},
      {kCmdFindStations, "&Find stations\tF3", false},
      {kCmdBandView, "&Band view\tF4", false},
      {kCmdImportChannels, "&Import channels\x85", false},
      {kCmdExportPlaylist, "Export &playlist\x85", false},
      {0, nullptr, false},
      {kCmdRecord, "&Record\tF9", false},
      {kCmdTimers, "&Timers\x85", false},
  };
  return menu;
}

void ChannelListCore::Fill() {
  for (const ChannelRow& stored : ReadChannelList()) rows_.Insert(RowOfStoredChannel(stored));
}

void ChannelListCore::AddStoredChannel(int n) {
  if (rows_.Find(ChannelNumberText(n)) >= 0) return;
  for (const ChannelRow& stored : ReadChannelList()) {
    if (TextToNumber(stored.number) != n) continue;
    rows_.Insert(RowOfStoredChannel(stored));
    return;
  }
}

void ChannelListCore::SelectChannelRow(int n) {
  FollowPanel(rows_.Find(ChannelNumberText(n)));
}

void ChannelListCore::SelectTunedRow() {
  int row = rows_.Find(ChannelNumberText(panel_.CurrentChannel()));
  if (row >= 0 && TextToNumber(rows_.Row(row).frequency) != panel_.CurrentFrequency()) row = -1;
  FollowPanel(row);
}

void ChannelListCore::FollowPanel(int row) {
  rows_.ClearSelection();
  if (row < 0) return;
  // The focus's news comes back through OnItemFocused before this returns.
  following_ = true;
  rows_.SelectAndFocus(row);
  following_ = false;
}

void ChannelListCore::OnItemFocused(int i) {
  if (!following_) panel_.SelectChannelOnPanel(TextToNumber(rows_.Row(i).number));
  rows_.MarkSelected(i);
}

void ChannelListCore::OnClick() {
  int i = rows_.Selected();
  if (i < 0) return;
  ChannelTexts row = rows_.Row(i);
  if (TextToNumber(row.frequency) != panel_.CurrentFrequency())
    panel_.SelectChannelOnPanel(TextToNumber(row.number));
}

ChannelTexts ChannelListCore::RowWithStoredName(int i) const {
  // A cell may hold less than the store (the list view's text buffer).
  ChannelTexts row = rows_.Row(i);
  ChannelName stored = FindChannelName(TextToNumber(row.number));
  if (stored.found) row.name = stored.name.value_or("");
  return row;
}

void ChannelListCore::Add() {
  int count = rows_.Count();
  int last = count > 0 ? TextToNumber(rows_.Row(count - 1).number) : 0;
  // The largest number has no successor: it is proposed itself.
  int next = last < INT32_MAX ? last + 1 : last;
  ChannelTexts texts{ChannelNumberText(next), FrequencyText(panel_.CurrentFrequency()), panel_.StationName()};
  if (!editor_.Edit(texts)) return;
  Put(texts);
}

void ChannelListCore::Edit() {
  int i = rows_.Selected();
  ChannelTexts original = i >= 0 ? RowWithStoredName(i) : ChannelTexts{};
  ChannelTexts texts = original;
  if (!editor_.Edit(texts)) return;
  // Rows may have come or gone while the dialog was open (a survey).
  if (i >= 0) i = rows_.Find(original.number);
  ChannelTexts stored = RowAsStored(texts);
  // A changed number copies the channel: the edited row stays.
  if (i < 0 || stored.number != original.number) {
    Put(texts);
    return;
  }
  if (Blank(texts.number)) return;
  rows_.SetFrequencyAndName(i, stored.frequency, stored.name);
  WriteChannel(TextToNumber(texts.number), FrequencyOfText(texts.frequency), texts.name);
}

void ChannelListCore::Put(const ChannelTexts& typed) {
  // No number, no channel: an empty text would write channel 0.
  if (Blank(typed.number)) return;
  ChannelTexts row = RowAsStored(typed);
  int old = rows_.Find(row.number);
  if (old >= 0) rows_.Remove(old);
  rows_.Insert(row);
  WriteChannel(TextToNumber(typed.number), FrequencyOfText(typed.frequency), typed.name);
}

void ChannelListCore::Store() {
  int i = rows_.Selected();
  if (i < 0) return;
  ChannelTexts row = RowWithStoredName(i);
  int n = TextToNumber(row.number);
  Frequency f = panel_.CurrentFrequency();
  WriteChannel(n, f, row.name);
  rows_.SetFrequencyAndName(i, FrequencyText(f), row.name);
  panel_.SelectChannelOnPanel(n);
}

void ChannelListCore::Delete() {
  int i = rows_.Selected();
  if (i < 0) return;
  int n = TextToNumber(rows_.Row(i).number);
  rows_.Remove(i);
  DeleteChannel(n);
}
