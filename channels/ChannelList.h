#pragma once
// The channel list window's behaviour without its window: the texts of its
// rows, where it docks, its keys and context menu, and what selecting, Add,
// Edit, Store and Delete do to the rows, the panel and the channel store.
// The window implements ChannelRows over its list view, ChannelListPanel
// over the front panel and ChannelEditor over the edit dialog.

#include <string>
#include <vector>

#include "radio/ChannelStore.h"
#include "radio/Frequency.h"

// The three texts of a row, and of the edit dialog.
struct ChannelTexts {
  std::string number;
  std::string frequency;
  std::string name;
};
bool operator==(const ChannelTexts& a, const ChannelTexts& b);

// The list control, rows in list order (sorted by the number text).
class ChannelRows {
 public:
  virtual ~ChannelRows() = default;
  virtual int Count() const = 0;
  virtual ChannelTexts Row(int i) const = 0;
  // Added at the end; the list's sorting places it.
  virtual void Insert(const ChannelTexts& row) = 0;
  virtual void SetFrequencyAndName(int i, const std::string& frequency, const std::string& name) = 0;
  virtual void Remove(int i) = 0;
  // The row whose number text equals `number` ignoring letter case, or -1.
  virtual int Find(const std::string& number) const = 0;
  // The selected row, or -1.
  virtual int Selected() const = 0;
  // Clears the selected and focused states of the selected row, of every
  // row when none is selected.
  virtual void ClearSelection() = 0;
  // Selects and focuses the row (the list reports the focus through
  // OnItemFocused before this returns) and scrolls it into view.
  virtual void SelectAndFocus(int i) = 0;
  virtual void MarkSelected(int i) = 0;
};

// What the list needs of the front panel and the card.
class ChannelListPanel {
 public:
  virtual ~ChannelListPanel() = default;
  virtual Frequency CurrentFrequency() const = 0;
  virtual int CurrentChannel() const = 0;
  // Makes channel n current on the panel without syncing the list.
  virtual void SelectChannelOnPanel(int n) = 0;
  // The tuned station's RDS name, empty while none is decoded: Add
  // proposes it.
  virtual std::string StationName() const { return {}; }
};

class ChannelEditor {
 public:
  virtual ~ChannelEditor() = default;
  // Shows the edit dialog with the texts; true on OK, with the texts typed.
  virtual bool Edit(ChannelTexts& texts) = 0;
};

// Where a row of this number goes in list order: after every row whose
// number text sorts before it or equal, ignoring letter case, as the list's
// ascending sort places it.
int RowInsertPosition(const ChannelRows& rows, const std::string& number);

// "%02d" and "%05i": a channel number and a Frequency as the list shows them.
std::string ChannelNumberText(int n);
std::string FrequencyText(Frequency f);
// A stored channel's row: number padded to two digits, frequency to five,
// an absent name as an empty text.
ChannelTexts RowOfStoredChannel(const ChannelRow& stored);
// A typed Frequency: an integer text counts 10 kHz as atol reads it
// ("10290", "10290x"); a decimal point or comma makes it MHz ("102.9",
// "102,90"), rounded to the nearest 10 kHz.
Frequency FrequencyOfText(const std::string& text);
// The row the store gives back for typed texts once written: what the list
// would show for them when opened again.
ChannelTexts RowAsStored(const ChannelTexts& typed);

// Docking: M the panel's rectangle, the window w x h, `start` its stored
// point; the dock flags apply in the order below 0x40 (below), 0x80
// (above), 0x20 (left of), 0x10 (right of), 0x08 (bottom edges), 0x04 (top
// edges), 0x02 (right edges), 0x01 (left edges), each overriding an
// earlier one.
struct DockRect {
  int left, top, right, bottom;
};
struct DockPoint {
  int x, y;
};
DockPoint DockPosition(const DockRect& panel, int w, int h, DockPoint start, int flags, int dx, int dy);

// The keys of the list window (virtual-key codes), 0 for none: Insert adds,
// Delete deletes, Ctrl+E edits, F3 finds stations and F4 opens the band
// view as on the panel (F2 belongs to the panel).
int ChannelListKeyCommand(unsigned virtualKey, bool ctrl, bool shift, bool alt);

// The context menu, in order; command 0 is a separator. Items that act on a
// row are greyed while none is selected. Further items go here, with their
// handler in the window's command map.
struct ChannelMenuItem {
  int command;
  const char* text;
  bool needsRow;
};
const std::vector<ChannelMenuItem>& ChannelListMenu();

class ChannelListCore {
 public:
  ChannelListCore(ChannelRows& rows, ChannelListPanel& panel, ChannelEditor& editor)
      : rows_(rows), panel_(panel), editor_(editor) {}
  ChannelListCore(const ChannelListCore&) = delete;
  ChannelListCore& operator=(const ChannelListCore&) = delete;

  // One row per stored channel.
  void Fill();
  // The row of stored channel n, unless the list shows one already (a
  // channel the band survey stored).
  void AddStoredChannel(int n);
  // Selects and focuses the row of channel n, which the panel made current
  // already: nothing is tuned. No row is selected when it has none.
  void SelectChannelRow(int n);
  // As the list opens or reads the store again: the current channel's row,
  // only while the radio is on its frequency (a frequency found with the
  // arrows or a scan stays tuned, to be stored). Nothing is tuned.
  void SelectTunedRow();
  // The list's focus moved to row i: the panel tunes to its channel, unless
  // the list itself follows the panel.
  void OnItemFocused(int i);
  // A click: tunes back to the selected row's channel when tuned away.
  void OnClick();
  void Add();
  void Edit();
  void Store();
  void Delete();

 private:
  // Row i with the name the store holds for its number.
  ChannelTexts RowWithStoredName(int i) const;
  // Selects and focuses row i, or none when it is -1, without tuning.
  void FollowPanel(int row);
  // Writes typed texts under their number and shows them as the store will,
  // in place of any row of that number.
  void Put(const ChannelTexts& typed);

  ChannelRows& rows_;
  ChannelListPanel& panel_;
  ChannelEditor& editor_;
  bool following_ = false;
};
