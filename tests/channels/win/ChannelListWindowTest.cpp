// The channel list window end to end: the real Etheron.exe on the simulated
// card, its list read and driven through the list view's own messages (in
// memory of the program's process, as automation does), the edit dialog
// through its edits, and the settings and skin files read back.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EtheronDriver.h"
#include "TempDir.h"
#include "win/SimCardControl.h"

namespace {

constexpr int kList = 1004;

bool WaitFor(const std::function<bool()>& done, DWORD ms = kWaitMs) {
  for (DWORD waited = 0; waited < ms; waited += 20) {
    if (done()) return true;
    Sleep(20);
  }
  return done();
}

std::string Text(HWND w) {
  char buf[256] = {};
  SendMessageTimeoutA(w, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf), SMTO_NORMAL, kWaitMs,
                      nullptr);
  return buf;
}

// A list view of another process, through a page of that process's memory.
class RemoteList {
 public:
  explicit RemoteList(HWND list) : list_(list) {
    DWORD pid = 0;
    GetWindowThreadProcessId(list, &pid);
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    page_ = process_ ? static_cast<char*>(VirtualAllocEx(process_, nullptr, 4096, MEM_COMMIT, PAGE_READWRITE))
                     : nullptr;
  }
  ~RemoteList() {
    if (page_) VirtualFreeEx(process_, page_, 0, MEM_RELEASE);
    if (process_) CloseHandle(process_);
  }
  RemoteList(const RemoteList&) = delete;
  RemoteList& operator=(const RemoteList&) = delete;

  bool Ready() const { return page_ != nullptr; }
  int Count() const { return static_cast<int>(Send(LVM_GETITEMCOUNT, 0, 0)); }
  int Selected() const {
    return static_cast<int>(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  }
  std::string Cell(int item, int column) const {
    LVITEMA it{};
    it.iSubItem = column;
    it.pszText = page_ + 1024;
    it.cchTextMax = 256;
    Put(it);
    Send(LVM_GETITEMTEXTA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(page_));
    char text[256] = {};
    ReadProcessMemory(process_, page_ + 1024, text, sizeof text - 1, nullptr);
    return text;
  }
  int SelectedCount() const { return static_cast<int>(Send(LVM_GETSELECTEDCOUNT, 0, 0)); }
  std::string Row(int item) const { return Cell(item, 0) + "|" + Cell(item, 1) + "|" + Cell(item, 2); }
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int i = 0; i < Count(); ++i) rows.push_back(Row(i));
    return rows;
  }
  // What a user's click or arrow key does to a row: selected and focused.
  void Focus(int item) const { SetState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED); }
  void SetState(int item, UINT state, UINT mask) const {
    LVITEMA it{};
    it.state = state;
    it.stateMask = mask;
    Put(it);
    Send(LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(page_));
  }
  RECT ItemRect(int item) const {
    RECT r{LVIR_BOUNDS, 0, 0, 0};
    WriteProcessMemory(process_, page_, &r, sizeof r, nullptr);
    Send(LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(page_));
    ReadProcessMemory(process_, page_, &r, sizeof r, nullptr);
    return r;
  }

 private:
  template <class T>
  void Put(const T& value) const {
    WriteProcessMemory(process_, page_, &value, sizeof value, nullptr);
  }
  LRESULT Send(UINT msg, WPARAM w, LPARAM l) const {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(list_, msg, w, l, SMTO_NORMAL, kWaitMs, &result);
    return static_cast<LRESULT>(result);
  }
  HWND list_;
  HANDLE process_ = nullptr;
  char* page_ = nullptr;
};

constexpr const char* kStore =
    "[Channels]\r\nK3=9850 ; Dance Wave\r\nK1=10470 ; Rock Line\r\nK12=6680 ; Old Radio\r\nK5=10650\r\n";

class ChannelListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string card =
        std::string("EtheronList_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    SetEnvironmentVariableA("ETHERON_SIM_CARD", card.c_str());
    sim_ = std::make_unique<SimCard>("hwiodrv.dll");
  }

  // Starts the program; `hide` is written as the skin's "Hide" unless null.
  HWND Start(const std::string& mainLines, const std::string& channels = kStore, const char* hide = nullptr,
             const char* skin = "Graphite") {
    in_.WriteSettings(in_.app,
                      std::string("[Etheron]\r\nSkin=") + skin + "\r\nxy=20,20\r\n" + mainLines + channels);
    if (hide) WritePrivateProfileStringA("Channels", "Hide", hide, in_.SkinFile(skin).c_str());
    process_ = std::make_unique<Process>(in_.File("Etheron.exe"), in_.app);
    panel_ = WaitPanel(*process_);
    return panel_;
  }
  // The list window of the running program, once it shows.
  HWND WaitList(DWORD ms = kWaitMs) {
    HWND found = nullptr;
    WaitFor(
        [&] {
          found = FindProcessWindow(process_->pi.dwProcessId, "#32770", "Channels");
          return found && IsWindowVisible(found);
        },
        ms);
    list_ = found && IsWindowVisible(found) ? found : nullptr;
    rows_ = list_ ? std::make_unique<RemoteList>(GetDlgItem(list_, kList)) : nullptr;
    return list_;
  }
  bool ListGone() {
    return WaitFor([&] { return !FindProcessWindow(process_->pi.dwProcessId, "#32770", "Channels"); });
  }
  HWND OpenList() {
    PostMessageA(panel_, WM_COMMAND, 1001, 0);
    return WaitList();
  }
  HWND WaitEditDialog() {
    HWND found = nullptr;
    WaitFor([&] {
      return (found = FindProcessWindow(process_->pi.dwProcessId, "#32770", "Edit Channel")) != nullptr;
    });
    return found;
  }
  // Sends a list command, types into the edit dialog it opens and ends it.
  std::vector<std::string> EditThrough(int command, const char* number, const char* frequency,
                                       const char* name, int end = IDOK) {
    PostMessageA(list_, WM_COMMAND, command, 0);
    HWND dialog = WaitEditDialog();
    if (!dialog) return {"no dialog"};
    std::vector<std::string> shown;
    const char* typed[] = {number, frequency, name};
    for (int i = 0; i < 3; ++i) {
      HWND edit = GetDlgItem(dialog, 1024 + i);
      shown.push_back(Text(edit));
      if (typed[i]) SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed[i]));
    }
    PostMessageA(dialog, WM_COMMAND, end, 0);
    WaitFor([&] { return !IsWindow(dialog); });
    Settle();
    return shown;
  }
  void Settle() const {
    Sleep(30);
    SendMessageTimeoutA(panel_, WM_NULL, 0, 0, SMTO_NORMAL, kWaitMs, nullptr);
    if (list_ && IsWindow(list_)) SendMessageTimeoutA(list_, WM_NULL, 0, 0, SMTO_NORMAL, kWaitMs, nullptr);
  }
  std::string Setting(const char* key, const char* section = "Etheron") const {
    return ReadIni(in_.File("Etheron.ini"), key, section);
  }
  std::string Hide(const char* skin = "Graphite") const {
    return ReadIni(in_.SkinFile(skin), "Hide", "Channels");
  }
  bool PresetLit() const { return SendMessageA(GetDlgItem(panel_, 1001), BM_GETCHECK, 0, 0) == BST_CHECKED; }
  std::string ChannelLine() const { return Text(GetDlgItem(panel_, 1012)); }
  void Key(HWND w, UINT vk) const {
    PostMessageA(w, WM_KEYDOWN, vk, 1);
    PostMessageA(w, WM_KEYUP, vk, 0xC0000001);
  }
  bool Exits() const { return process_->WaitExit(); }
  // I2C transfers to the tuner's write address: tuning, unlike a status read.
  int TunerWrites() const {
    int n = 0;
    for (const SimTraceEntry& e : sim_->Trace()) n += e.offset == 0x110 && (e.value >> 24) == 0xC2;
    return n;
  }

  std::unique_ptr<SimCard> sim_;
  Install in_;
  std::unique_ptr<Process> process_;
  HWND panel_ = nullptr;
  HWND list_ = nullptr;
  std::unique_ptr<RemoteList> rows_;
};

TEST_F(ChannelListTest, OpensBesideThePanelWithThePaddedSortedChannels) {
  ASSERT_TRUE(Start("Channel=3\r\n"));
  EXPECT_FALSE(FindProcessWindow(process_->pi.dwProcessId, "#32770", "Channels")) << "Hide defaults to 1";
  PostMessageA(panel_, WM_KEYDOWN, VK_RETURN, 1);  // Enter is the channels key
  ASSERT_TRUE(WaitList());
  ASSERT_TRUE(rows_->Ready());
  Settle();
  EXPECT_EQ(rows_->Rows(), (std::vector<std::string>{"01|10470|Rock Line", "03|09850|Dance Wave", "05|10650|",
                                                     "12|06680|Old Radio"}));
  EXPECT_EQ(rows_->Selected(), 1) << "the current channel's row";
  EXPECT_EQ(sim_->TunedKHz(), 98500);
  EXPECT_TRUE(PresetLit());
  EXPECT_EQ(Hide(), "0");
  // Docked right of the panel, top edges aligned (the skin's flags 0x14).
  RECT panel, list;
  GetWindowRect(panel_, &panel);
  GetWindowRect(list_, &list);
  EXPECT_EQ(list.left, panel.right);
  EXPECT_EQ(list.top, panel.top);
  EXPECT_EQ(GetWindowLongA(list_, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, WS_EX_TOOLWINDOW);

  // The list fills the frame's inside at every size; the default button
  // stays out of sight.
  for (SIZE size : {SIZE{250, 192}, SIZE{420, 330}, SIZE{160, 120}}) {
    SCOPED_TRACE(size.cx);
    SetWindowPos(list_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Settle();
    RECT client, inside;
    GetClientRect(list_, &client);
    GetWindowRect(GetDlgItem(list_, kList), &inside);
    MapWindowPoints(nullptr, list_, reinterpret_cast<POINT*>(&inside), 2);
    EXPECT_EQ(inside.left, 6);
    EXPECT_EQ(inside.top, 26);
    EXPECT_EQ(client.right - inside.right, 6);
    EXPECT_EQ(client.bottom - inside.bottom, 6);
    RECT hidden;
    GetWindowRect(GetDlgItem(list_, IDOK), &hidden);
    MapWindowPoints(nullptr, list_, reinterpret_cast<POINT*>(&hidden), 2);
    EXPECT_EQ(hidden.left, client.right + 20);
    EXPECT_EQ(hidden.top, 50);
  }

  // The panel's activation puts the list right behind it.
  SetWindowPos(list_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ASSERT_NE(GetWindow(panel_, GW_HWNDNEXT), list_);
  SendMessageTimeoutA(panel_, WM_ACTIVATE, WA_ACTIVE, 0, SMTO_NORMAL, kWaitMs, nullptr);
  EXPECT_EQ(GetWindow(panel_, GW_HWNDNEXT), list_);

  // The Close button: "Hide" 1, the Preset button dark, the list stays
  // closed at the next start.
  PostMessageA(list_, WM_COMMAND, 1017, 0);
  ASSERT_TRUE(ListGone());
  Settle();
  EXPECT_EQ(Hide(), "1");
  EXPECT_FALSE(PresetLit());
  PostMessageA(panel_, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(Exits());
  ASSERT_TRUE(Start("Channel=3\r\n"));
  Settle();
  EXPECT_FALSE(FindProcessWindow(process_->pi.dwProcessId, "#32770", "Channels"));
  PostMessageA(panel_, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(Exits());
}

TEST_F(ChannelListTest, RowsAndPanelFollowEachOther) {
  ASSERT_TRUE(Start("Channel=1\r\n", kStore, "0"));
  ASSERT_TRUE(WaitList());
  Settle();
  ASSERT_EQ(rows_->Selected(), 0);
  // Focusing a row tunes to its channel, as the arrow keys in the list do.
  rows_->Focus(2);
  Settle();

  EXPECT_EQ(sim_->TunedKHz(), 106500);
  EXPECT_EQ(ChannelLine(), "5.  - -");
  EXPECT_EQ(Setting("Channel"), "5");
  Key(GetDlgItem(list_, kList), VK_DOWN);
  EXPECT_TRUE(WaitFor([&] { return Setting("Channel") == "12"; }));
  EXPECT_EQ(sim_->TunedKHz(), 66800);
  EXPECT_EQ(rows_->Selected(), 3);
  EXPECT_EQ(rows_->SelectedCount(), 1);

  // Up and Down on the panel step through the channels; the list follows.
  Key(panel_, VK_UP);  // 11 has no entry: channel 0, no row
  EXPECT_TRUE(WaitFor([&] { return Setting("Channel") == "0"; }));
  Settle();
  EXPECT_EQ(rows_->Selected(), -1);
  EXPECT_EQ(ChannelLine(), "* * *");
  Key(panel_, VK_DOWN);
  EXPECT_TRUE(WaitFor([&] { return Setting("Channel") == "1"; }));
  Settle();
  EXPECT_EQ(rows_->Selected(), 0);
  EXPECT_EQ(sim_->TunedKHz(), 104700);

  // A click on the selected row tunes back only when tuned away.
  RECT row = rows_->ItemRect(0);
  auto click = [&] {
    LPARAM at = MAKELPARAM(row.left + 30, (row.top + row.bottom) / 2);
    HWND lv = GetDlgItem(list_, kList);
    PostMessageA(lv, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(lv, WM_LBUTTONUP, 0, at);
    Settle();
  };
  sim_->ClearTrace();
  click();
  EXPECT_EQ(TunerWrites(), 0) << "still on the channel: no tune";
  Key(panel_, VK_RIGHT);
  EXPECT_TRUE(WaitFor([&] { return Setting("Freq") == "10475"; }));
  sim_->ClearTrace();
  click();
  EXPECT_TRUE(WaitFor([&] { return sim_->TunedKHz() == 104700; }));
  EXPECT_GT(TunerWrites(), 0);
  EXPECT_EQ(Text(GetDlgItem(panel_, 1011)), "") << "the offset hint goes";

  // Escape in the list closes it and then the program; the list comes back
  // at the next start.
  Key(GetDlgItem(list_, kList), VK_ESCAPE);
  ASSERT_TRUE(Exits());
  EXPECT_EQ(Hide(), "0");
  EXPECT_EQ(sim_->Muted(), 0) << "Escape leaves the radio playing";
  ASSERT_TRUE(Start("Channel=1\r\n"));
  ASSERT_TRUE(WaitList());
  // The panel's Escape (and F2) reach the list first, then the panel.
  Key(panel_, VK_F2);
  ASSERT_TRUE(Exits());
  EXPECT_EQ(Hide(), "0");
}

TEST_F(ChannelListTest, AddEditStoreAndDeleteWriteTheStoreAtOnce) {
  ASSERT_TRUE(Start("Channel=1\r\nFreq=9850\r\n", "", "0"));
  ASSERT_TRUE(WaitList());
  EXPECT_EQ(rows_->Count(), 0);
  EXPECT_EQ(sim_->TunedKHz(), 102900) << "channel 1 has no entry";
  // An empty store: Add proposes 01 and the current frequency, focus on OK.
  PostMessageA(list_, WM_COMMAND, 1027, 0);
  HWND dialog = WaitEditDialog();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(Text(GetDlgItem(dialog, 1024)), "01");
  EXPECT_EQ(Text(GetDlgItem(dialog, 1025)), "10290");
  EXPECT_EQ(Text(GetDlgItem(dialog, 1026)), "");
  GUITHREADINFO info{sizeof info};
  EXPECT_TRUE(WaitFor([&] {
    return GetGUIThreadInfo(process_->pi.dwThreadId, &info) && info.hwndFocus == GetDlgItem(dialog, IDOK);
  }));
  EXPECT_EQ(SendMessageA(GetDlgItem(dialog, 1026), EM_GETLIMITTEXT, 0, 0), 100);
  PostMessageA(dialog, WM_KEYDOWN, VK_RETURN, 1);  // Enter takes the texts as they are
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));
  Settle();
  EXPECT_EQ(rows_->Rows(), std::vector<std::string>{"01|10290|"});
  EXPECT_EQ(Setting("K1", "Channels"), "10290 ;");

  // Typed without its zero and in MHz: shown and stored as reopening shows it.
  EXPECT_EQ(EditThrough(1027, "7", "102.9", "Seven")[0], "02");
  // An existing number: its row is replaced.
  EditThrough(1027, "01", "9850", "Dance Wave");
  EXPECT_EQ(rows_->Rows(), (std::vector<std::string>{"01|09850|Dance Wave", "07|10290|Seven"}));
  EXPECT_EQ(Setting("K7", "Channels"), "10290 ; Seven");
  EXPECT_EQ(Setting("K1", "Channels"), "9850 ; Dance Wave");
  // Insert opens Add; Cancel writes nothing.
  std::string before = in_.temp.Read("app\\Etheron.ini");
  Key(GetDlgItem(list_, kList), VK_INSERT);
  dialog = WaitEditDialog();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(Text(GetDlgItem(dialog, 1024)), "08");
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));

  // With no row selected: Store and Delete do nothing, Edit opens empty and
  // an empty number writes nothing.
  rows_->SetState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  Settle();
  PostMessageA(list_, WM_COMMAND, 1030, 0);
  PostMessageA(list_, WM_COMMAND, 1028, 0);
  EXPECT_EQ(EditThrough(1029, nullptr, "10470", "Rock"), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(in_.temp.Read("app\\Etheron.ini"), before);
  EXPECT_EQ(rows_->Count(), 2);

  // Edit 1 -> 7: K7 written, K1 kept, the old 07 row replaced.
  rows_->Focus(0);
  Settle();
  EXPECT_EQ(EditThrough(1029, "7", nullptr, nullptr),
            (std::vector<std::string>{"01", "09850", "Dance Wave"}));
  EXPECT_EQ(rows_->Rows(), (std::vector<std::string>{"01|09850|Dance Wave", "07|09850|Dance Wave"}));
  EXPECT_EQ(Setting("K7", "Channels"), "9850 ; Dance Wave");
  EXPECT_EQ(Setting("K1", "Channels"), "9850 ; Dance Wave");

  // Store: the current frequency into the selected row's channel.
  rows_->Focus(1);
  Key(panel_, VK_RIGHT);
  EXPECT_TRUE(WaitFor([&] { return Setting("Freq") == "9855"; }));
  PostMessageA(list_, WM_COMMAND, 1030, 0);
  Settle();
  EXPECT_EQ(Setting("K7", "Channels"), "9855 ; Dance Wave");
  EXPECT_EQ(rows_->Cell(1, 1), "09855");
  EXPECT_EQ(Text(GetDlgItem(panel_, 1011)), "") << "on the channel again";

  // Delete (the Delete key): no question, the current channel stays.
  Key(GetDlgItem(list_, kList), VK_DELETE);
  Settle();
  EXPECT_EQ(rows_->Rows(), std::vector<std::string>{"01|09850|Dance Wave"});
  EXPECT_EQ(Setting("K7", "Channels"), "<none>");
  EXPECT_EQ(Setting("Channel"), "7");
  PostMessageA(panel_, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(Exits());
}

TEST_F(ChannelListTest, ReopensWithTheNextSkin) {
  ASSERT_TRUE(Start("Channel=3\r\n", kStore, "0"));
  HWND first = WaitList();
  ASSERT_TRUE(first);
  PostMessageA(panel_, WM_COMMAND, 1101, 0);  // next skin: Amber, whose file has no "Hide"
  HWND old = panel_;
  panel_ = WaitPanel(*process_, old);
  ASSERT_TRUE(panel_);
  EXPECT_TRUE(WaitFor([&] {
    HWND now = FindProcessWindow(process_->pi.dwProcessId, "#32770", "Channels");
    return now && now != first && IsWindowVisible(now);
  }));
  ASSERT_TRUE(WaitList());
  Settle();
  EXPECT_EQ(rows_->Selected(), 1);
  EXPECT_TRUE(PresetLit());
  EXPECT_EQ(Hide("Amber"), "0");
  RECT panel, list;
  GetWindowRect(panel_, &panel);
  GetWindowRect(list_, &list);
  EXPECT_EQ(list.left, panel.right);
  EXPECT_EQ(list.bottom - list.top, 272) << "Amber's list";
  PostMessageA(panel_, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(Exits());
  EXPECT_EQ(sim_->Muted(), 1);
  EXPECT_EQ(Hide("Amber"), "0") << "closed by the panel: open again next time";
}

}  // namespace
