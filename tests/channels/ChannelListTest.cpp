// The channel list's behaviour on a list that sorts as the list view does,
// a panel that records what it was asked to tune, and a scripted edit
// dialog; the store is a real settings file.
#include "channels/ChannelList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <vector>

#include "TempDir.h"
#include "channels/ChannelListIds.h"
#include "common/Settings.h"
#include "radio/CommandIds.h"

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Rows kept sorted by their number text; selection and focus per row.
class SortedRows : public ChannelRows {
 public:
  struct Item {
    ChannelTexts texts;
    bool selected = false;
    bool focused = false;
  };
  std::function<void(int)> onFocused;
  std::vector<Item> items;

  int Count() const override { return static_cast<int>(items.size()); }
  ChannelTexts Row(int i) const override { return items.at(static_cast<size_t>(i)).texts; }
  void Insert(const ChannelTexts& row) override {
    items.insert(items.begin() + RowInsertPosition(*this, row.number), Item{row});
  }
  void SetFrequencyAndName(int i, const std::string& frequency, const std::string& name) override {
    items.at(static_cast<size_t>(i)).texts.frequency = frequency;
    items.at(static_cast<size_t>(i)).texts.name = name;
  }
  void Remove(int i) override { items.erase(items.begin() + i); }
  int Find(const std::string& number) const override {
    for (size_t i = 0; i < items.size(); ++i)
      if (Lower(items[i].texts.number) == Lower(number)) return static_cast<int>(i);
    return -1;
  }
  int Selected() const override {
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].selected) return static_cast<int>(i);
    return -1;
  }
  void ClearSelection() override {
    int s = Selected();
    for (size_t i = 0; i < items.size(); ++i)
      if (s < 0 || static_cast<int>(i) == s) items[i].selected = items[i].focused = false;
  }
  void SelectAndFocus(int i) override {
    items.at(static_cast<size_t>(i)).selected = true;
    items.at(static_cast<size_t>(i)).focused = true;
    if (onFocused) onFocused(i);
  }
  void MarkSelected(int i) override { items.at(static_cast<size_t>(i)).selected = true; }

  std::vector<std::string> Numbers() const {
    std::vector<std::string> out;
    for (const Item& it : items) out.push_back(it.texts.number);
    return out;
  }
};

class RecordingPanel : public ChannelListPanel {
 public:
  Frequency frequency = 10290;
  int channel = 0;
  std::vector<int> selected;  // every SelectChannelOnPanel
  Frequency CurrentFrequency() const override { return frequency; }
  int CurrentChannel() const override { return channel; }
  void SelectChannelOnPanel(int n) override {
    selected.push_back(n);
    channel = n;
  }
  std::string StationName() const override { return stationName; }
  std::string stationName;
};

// Records what the dialog was opened with and answers as scripted.
class ScriptedEditor : public ChannelEditor {
 public:
  bool ok = true;
  std::function<void(ChannelTexts&)> type = [](ChannelTexts&) {};
  std::vector<ChannelTexts> shown;
  bool Edit(ChannelTexts& texts) override {
    shown.push_back(texts);
    type(texts);
    return ok;
  }
};

class ChannelListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SettingsFile().SetPath(dir.File("Etheron.ini"));
    rows.onFocused = [this](int i) { core.OnItemFocused(i); };
  }
  void TearDown() override { SettingsFile().SetPath({}); }
  void Open(const std::string& channels) {
    dir.Write("Etheron.ini", "[Channels]\r\n" + channels);
    core.Fill();
  }
  std::string Stored(const char* key) const {
    return SettingsFile().GetString(kChannelsSection, key, "<none>");
  }
  void Type(const char* number, const char* frequency, const char* name) {
    editor.type = [=](ChannelTexts& t) { t = {number, frequency, name}; };
  }
  // The list as a fresh window would show the store.
  std::vector<ChannelTexts> Reopened() const {
    SortedRows fresh;
    RecordingPanel p;
    ScriptedEditor e;
    ChannelListCore c(fresh, p, e);
    c.Fill();
    std::vector<ChannelTexts> out;
    for (const auto& it : fresh.items) out.push_back(it.texts);
    return out;
  }
  std::vector<ChannelTexts> Shown() const {
    std::vector<ChannelTexts> out;
    for (const auto& it : rows.items) out.push_back(it.texts);
    return out;
  }

  TempDir dir;
  SortedRows rows;
  RecordingPanel panel;
  ScriptedEditor editor;
  ChannelListCore core{rows, panel, editor};
};

TEST(ChannelTexts, StoredChannelsArePaddedAsTheListShowsThem) {
  EXPECT_EQ(RowOfStoredChannel({"5", "9850", std::nullopt}), (ChannelTexts{"05", "09850", ""}));
  EXPECT_EQ(RowOfStoredChannel({"12", "10290", "Europa+"}), (ChannelTexts{"12", "10290", "Europa+"}));
  EXPECT_EQ(RowOfStoredChannel({"007", "FM", ""}), (ChannelTexts{"007", "000FM", ""}));
  EXPECT_EQ(ChannelNumberText(0), "00");
  EXPECT_EQ(ChannelNumberText(123), "123");
  EXPECT_EQ(FrequencyText(6680), "06680");
}

TEST(ChannelTexts, FrequencyTextsCount10kHzUnlessTheyHoldADecimalPoint) {
  struct {
    const char* text;
    Frequency f;
  } cases[] = {
      {"10290", 10290},
      {" 9850", 9850},
      {"10290x", 10290},
      {"abc", 0},
      {"", 0},
      {"102.9", 10290},
      {"102.90", 10290},
      {"102,9", 10290},
      {"87.5 MHz", 8750},
      {"102.955", 10296},
      {"102.954", 10295},
      {"102.", 102},
      {"10290.", 10290},
      {"10290,x", 10290},
      {".5", 50},
      {"-1.5", -150},
      {"1e3", 1},
      {"99999999999.9", INT32_MAX},
  };
  for (const auto& c : cases) EXPECT_EQ(FrequencyOfText(c.text), c.f) << c.text;
}

TEST(ChannelTexts, TypedTextsBecomeWhatTheStoreGivesBack) {
  EXPECT_EQ(RowAsStored({"7", "102.9", " Europa+ "}), (ChannelTexts{"07", "10290", "Europa+"}));
  EXPECT_EQ(RowAsStored({"007", "9850", ""}), (ChannelTexts{"07", "09850", ""}));
  EXPECT_EQ(RowAsStored({"12x", "FM", "a;b"}), (ChannelTexts{"12", "00000", "a;b"}));
}

TEST(ChannelDocking, FlagsApplyInTheirOrderEachOverridingTheLast) {
  const DockRect m{100, 200, 580, 392};  // 480 x 192
  const DockPoint start{5, 6};
  struct {
    int flags;
    DockPoint want;
  } cases[] = {
      {0x00, {5, 6}},     {0x40, {110, 392}}, {0x80, {110, 100}}, {0x20, {-140, 220}},
      {0x10, {580, 220}}, {0x08, {5, 292}},   {0x04, {5, 200}},   {0x02, {340, 6}},
      {0x01, {100, 6}},   {0x14, {580, 200}},  // right of, top edges aligned
      {0x41, {100, 392}},                      // below, left edges aligned
      {0x50, {580, 220}},                      // right of overrides below
  };
  for (const auto& c : cases) {
    DockPoint p = DockPosition(m, 240, 100, start, c.flags, 10, 20);
    EXPECT_EQ(p.x, c.want.x) << std::hex << c.flags;
    EXPECT_EQ(p.y, c.want.y) << std::hex << c.flags;
  }
}

TEST(ChannelOrder, RowsGoAfterTheLastNumberTextThatSortsBeforeThem) {
  SortedRows rows;
  for (const char* n : {"05", "69", "01", "7", "07", "x", "X0", "10"}) rows.Insert({n, "", ""});
  EXPECT_EQ(rows.Numbers(), (std::vector<std::string>{"01", "05", "07", "10", "69", "7", "x", "X0"}));
  rows.Insert({"07", "", "second"});
  EXPECT_EQ(rows.Row(3).name, "second") << "after an equal number";
}

TEST(ChannelKeys, InsertDeleteAndCtrlE) {
  EXPECT_EQ(ChannelListKeyCommand(0x2D, false, false, false), kChannelAdd);
  EXPECT_EQ(ChannelListKeyCommand(0x2E, false, false, false), kChannelDelete);
  EXPECT_EQ(ChannelListKeyCommand('E', true, false, false), kChannelEdit);
  EXPECT_EQ(ChannelListKeyCommand('E', false, false, false), 0);  // typing finds rows
  EXPECT_EQ(ChannelListKeyCommand(0x2E, false, true, false), 0);
  EXPECT_EQ(ChannelListKeyCommand(0x71, false, false, false), 0);  // F2 is the panel's
  EXPECT_EQ(ChannelListKeyCommand(0x72, false, false, false), kCmdFindStations);
  EXPECT_EQ(ChannelListKeyCommand(0x73, false, false, false), kCmdBandView);
  EXPECT_EQ(ChannelListKeyCommand(0x0D, false, false, false), 0);  // Enter closes
}

TEST(ChannelMenu, RowCommandsNeedARowAndAddDoesNot) {
  std::vector<std::pair<int, bool>> items;
  for (const auto& item : ChannelListMenu()) items.push_back({item.command, item.needsRow});
  EXPECT_EQ(items, (std::vector<std::pair<int, bool>>{{kChannelAdd, false},
                                                      {kChannelEdit, true},
                                                      {kChannelStore, true},
                                                      {kChannelDelete, true},
                                                      {0, false},
                                                      {kCmdFindStations, false},
                                                      {kCmdBandView, false},
                                                      {kCmdImportChannels, false},
                                                      {kCmdExportPlaylist, false},
                                                      {0, false},
                                                      {kCmdRecord, false},
                                                      {kCmdTimers, false}}));
}

TEST_F(ChannelListTest, AChannelTheSurveyStoredGetsItsRowOnce) {
  Open("K1=10290 ; Europa+\r\n");
  SettingsFile().WriteString(kChannelsSection, "K12", "9870 ; FM 98.70");
  core.AddStoredChannel(12);
  core.AddStoredChannel(12);
  core.AddStoredChannel(7);  // not stored: no row
  EXPECT_EQ(Shown(), (std::vector<ChannelTexts>{{"01", "10290", "Europa+"}, {"12", "09870", "FM 98.70"}}));
}

TEST_F(ChannelListTest, FillsPaddedRowsInNumberOrder) {
  Open("K12=10470 ; Rock\r\nk5=9850\r\nK1=10290 ; Europa+\r\nK07=8750 ; \r\n");
  EXPECT_EQ(rows.Numbers(), (std::vector<std::string>{"01", "05", "07", "12"}));
  EXPECT_EQ(rows.Row(1), (ChannelTexts{"05", "09850", ""}));
  EXPECT_EQ(rows.Selected(), -1);
  EXPECT_TRUE(panel.selected.empty());
}

// The list follows the panel's channel without tuning it again; only a
// focus the user moves tunes.
TEST_F(ChannelListTest, SelectChannelRowFocusesTheRowWithoutATune) {
  Open("K1=10290 ; a\r\nK5=9850 ; b\r\nK07=8750 ; c\r\n");
  core.SelectChannelRow(5);
  EXPECT_EQ(rows.Selected(), 1);
  EXPECT_TRUE(rows.items[1].focused);
  EXPECT_TRUE(panel.selected.empty()) << "the panel made 5 current already";
  rows.ClearSelection();
  rows.SelectAndFocus(0);  // the user's focus move
  EXPECT_EQ(panel.selected, std::vector<int>{1});
  panel.selected.clear();
  // Case-blind exact match on the "%02d" text: 07 is found for 7.
  core.SelectChannelRow(7);
  EXPECT_EQ(rows.Selected(), 2);
  EXPECT_FALSE(rows.items[1].selected);
  // Channel 0 and a channel without a row: nothing selected, no tune.
  for (int n : {0, 9}) {
    panel.selected.clear();
    core.SelectChannelRow(n);
    EXPECT_EQ(rows.Selected(), -1) << n;
    EXPECT_TRUE(panel.selected.empty()) << n;
  }
}

// Opening the list (and reading the store again) selects the current
// channel's row only while the radio is on its frequency, and never tunes:
// a frequency found with the arrows or a scan stays, to be stored.
TEST_F(ChannelListTest, OpeningSelectsTheTunedChannelsRowAndNeverTunes) {
  struct {
    int channel;
    Frequency tuned;
    int row;
  } cases[] = {{3, 9850, 1}, {3, 9865, -1}, {0, 9850, -1}, {9, 9850, -1}};
  Open("K1=10290 ; a\r\nK3=9850 ; b\r\n");
  for (const auto& c : cases) {
    panel.channel = c.channel;
    panel.frequency = c.tuned;
    core.SelectTunedRow();
    EXPECT_EQ(rows.Selected(), c.row) << c.channel << " on " << c.tuned;
  }
  EXPECT_TRUE(panel.selected.empty());
}

TEST_F(ChannelListTest, AClickTunesBackOnlyWhenTunedAway) {
  Open("K3=9850 ; Dance\r\n");
  core.OnClick();  // no row selected
  core.SelectChannelRow(3);
  panel.selected.clear();
  panel.frequency = 9850;
  core.OnClick();
  EXPECT_TRUE(panel.selected.empty());
  panel.frequency = 9865;
  core.OnClick();
  EXPECT_EQ(panel.selected, std::vector<int>{3});
}

TEST_F(ChannelListTest, AddProposesTheNextNumberAndTheCurrentFrequency) {
  panel.frequency = 9850;
  core.Fill();  // an empty store
  Type("01", "09850", "Dance");
  core.Add();
  EXPECT_EQ(editor.shown.back(), (ChannelTexts{"01", "09850", ""}));
  EXPECT_EQ(Stored("K1"), "9850 ; Dance");
  Type("02", "10290", "");
  core.Add();
  EXPECT_EQ(editor.shown.back(), (ChannelTexts{"02", "09850", ""}));
  EXPECT_EQ(Shown(), Reopened());
  // Cancel changes nothing.
  editor.ok = false;
  std::string before = dir.Read("Etheron.ini");
  core.Add();
  EXPECT_EQ(editor.shown.back().number, "03");
  EXPECT_EQ(dir.Read("Etheron.ini"), before);
  EXPECT_EQ(rows.Count(), 2);
  // A station whose RDS name is decoded is proposed under it.
  panel.stationName = "EUROPA+";
  core.Add();
  EXPECT_EQ(editor.shown.back(), (ChannelTexts{"03", "09850", "EUROPA+"}));
}

// What the list shows after Add and Edit is what reopening it shows.
TEST_F(ChannelListTest, TypedTextsShowAsTheStoreHoldsThem) {
  struct Case {
    const char* label;
    const char* number;
    const char* frequency;
    const char* name;
    const char* key;
    const char* value;
  } cases[] = {
      {"an existing number replaces its row", "05", "10470", "New", "K5", "10470 ; New"},
      {"no leading zero", "7", "10290", "Seven", "K7", "10290 ; Seven"},
      {"MHz", "08", "102.9", "Mhz", "K8", "10290 ; Mhz"},
      {"MHz with a comma", "09", "98,5", "", "K9", "9850 ;"},
      {"name with spaces", "10", "6680", "  Old  ", "K10", "6680 ;   Old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    rows.items.clear();
    Open("K5=9850 ; Old\r\nK69=9000 ; x\r\nK70=9100 ; y\r\n");
    Type(c.number, c.frequency, c.name);
    core.Add();
    EXPECT_EQ(Stored(c.key), c.value);
    EXPECT_EQ(Shown(), Reopened());
  }
  // 7 sorts before 69 and is found by SelectChannelRow at once.
  rows.items.clear();
  Open("K69=9000 ; x\r\nK70=9100 ; y\r\n");
  Type("7", "10290", "Seven");
  core.Add();
  EXPECT_EQ(rows.Numbers(), (std::vector<std::string>{"07", "69", "70"}));
  core.SelectChannelRow(7);
  EXPECT_EQ(rows.Selected(), 0);
}

TEST_F(ChannelListTest, AddAfterTheLargestNumberProposesItAgain) {
  Open("K2147483647=10290 ; Last\r\n");
  editor.ok = false;
  core.Add();
  EXPECT_EQ(editor.shown.back().number, "2147483647");
}

// The list view gives back at most 259 bytes of a cell: Edit and Store take
// the name from the store, so a long one is neither cut nor written back cut.
TEST_F(ChannelListTest, EditAndStoreTakeLongNamesFromTheStore) {
  std::string name(300, 'n');
  Open("K3=9850 ; " + name + "\r\n");
  rows.items[0].texts.name.resize(259);
  core.SelectChannelRow(3);
  core.Edit();  // OK with the texts as shown
  EXPECT_EQ(editor.shown.back().name, name);
  EXPECT_EQ(Stored("K3"), "9850 ; " + name);
  rows.items[0].texts.name.resize(259);
  panel.frequency = 10305;
  core.Store();
  EXPECT_EQ(Stored("K3"), "10305 ; " + name);
}

// A survey run from the panel while the dialog is open inserts rows before
// the edited one: the edit lands on the row of its number.
TEST_F(ChannelListTest, EditFindsItsRowAgainAfterTheDialog) {
  Open("K3=9850 ; Dance\r\nK8=6680 ; Old\r\n");
  core.SelectChannelRow(8);
  editor.type = [&](ChannelTexts& t) {
    rows.Insert({"01", "08800", "Found"});
    rows.Insert({"02", "09000", "Found"});
    t = {"08", "10470", "Rock"};
  };
  core.Edit();
  EXPECT_EQ(Stored("K8"), "10470 ; Rock");
  EXPECT_EQ(Shown(), (std::vector<ChannelTexts>{{"01", "08800", "Found"},
                                                {"02", "09000", "Found"},
                                                {"03", "09850", "Dance"},
                                                {"08", "10470", "Rock"}}));
}

TEST_F(ChannelListTest, EditToAnotherNumberCopiesTheChannel) {
  Open("K3=9850 ; Dance\r\nK8=6680 ; Old\r\n");
  core.SelectChannelRow(3);
  Type("8", "09850", "Dance");
  core.Edit();
  EXPECT_EQ(editor.shown.back(), (ChannelTexts{"03", "09850", "Dance"}));
  EXPECT_EQ(Stored("K8"), "9850 ; Dance");
  EXPECT_EQ(Stored("K3"), "9850 ; Dance");
  EXPECT_EQ(Shown(), (std::vector<ChannelTexts>{{"03", "09850", "Dance"}, {"08", "09850", "Dance"}}));
}

TEST_F(ChannelListTest, EditKeepingTheNumberReplacesFrequencyAndName) {
  Open("K3=9850 ; Dance\r\nK4=9000 ; x\r\n");
  core.SelectChannelRow(3);
  Type("3", "104.7", "Rock");  // the same channel, typed without its zero
  core.Edit();
  EXPECT_EQ(Stored("K3"), "10470 ; Rock");
  EXPECT_EQ(Shown(), Reopened());
  EXPECT_EQ(rows.Count(), 2);
  // Cancel leaves row and store alone.
  editor.ok = false;
  Type("3", "6680", "No");
  core.Edit();
  EXPECT_EQ(Stored("K3"), "10470 ; Rock");
  EXPECT_EQ(rows.Row(0).frequency, "10470");
}

TEST_F(ChannelListTest, EditWithNoRowOpensEmptyAndAnEmptyNumberWritesNothing) {
  Open("K1=10290 ; a\r\n");
  std::string before = dir.Read("Etheron.ini");
  Type("", "10470", "Rock");
  core.Edit();
  EXPECT_EQ(editor.shown.back(), ChannelTexts{});
  EXPECT_EQ(dir.Read("Etheron.ini"), before);  // no K0
  EXPECT_EQ(rows.Count(), 1);
  Type("  ", "10470", "Rock");
  core.Add();
  EXPECT_EQ(dir.Read("Etheron.ini"), before);
  Type("9", "10470", "Rock");
  core.Edit();
  EXPECT_EQ(Stored("K9"), "10470 ; Rock");
  EXPECT_EQ(Shown(), Reopened());
}

TEST_F(ChannelListTest, StoreAndDeleteActOnTheSelectedRowOnly) {
  Open("K1=10290 ; Europa+\r\nK2=9850\r\n");
  std::string before = dir.Read("Etheron.ini");
  core.Store();
  core.Delete();
  EXPECT_EQ(dir.Read("Etheron.ini"), before);
  EXPECT_EQ(rows.Count(), 2);

  core.SelectChannelRow(1);
  panel.selected.clear();
  panel.frequency = 10305;
  core.Store();
  EXPECT_EQ(Stored("K1"), "10305 ; Europa+");
  EXPECT_EQ(rows.Row(0).frequency, "10305");
  EXPECT_EQ(panel.selected, std::vector<int>{1});

  core.SelectChannelRow(2);
  panel.selected.clear();
  core.Delete();
  EXPECT_EQ(Stored("K2"), "<none>");
  EXPECT_EQ(rows.Numbers(), std::vector<std::string>{"01"});
  EXPECT_TRUE(panel.selected.empty());  // the current channel stays
}

}  // namespace
