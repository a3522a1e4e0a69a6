// The channel list window end to end: the real Etheron.exe on the simulated
// card, its list read and driven through the list view's own messages, the
// edit dialog through its edits, and the settings and skin files read back.
#include "ChannelListDriver.h"

#include "radio/CommandIds.h"

namespace {

TEST_F(ChannelListWindowTest, OpensBesideThePanelWithThePaddedSortedChannels) {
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

  // A press on the list puts the panel right behind it.
  PostMessageA(list_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 10));
  PostMessageA(list_, WM_LBUTTONUP, 0, MAKELPARAM(60, 10));
  Settle();
  EXPECT_EQ(GetWindow(list_, GW_HWNDNEXT), panel_);

  // Dragging the panel by its body takes the docked list along, and the
  // release stores where it went. Each message carries its own point in the
  // panel's client coordinates of its time, as a mouse gives them: the
  // release comes over the grabbed point, which has moved with the panel.
  GetWindowRect(panel_, &panel);
  GetWindowRect(list_, &list);
  GUITHREADINFO input{sizeof input};
  auto capture = [&] {
    return GetGUIThreadInfo(process_->pi.dwThreadId, &input) ? input.hwndCapture : panel_;
  };
  PostMessageA(panel_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 8));
  EXPECT_TRUE(WaitFor([&] { return capture() == panel_; })) << "the press takes the mouse";
  PostMessageA(panel_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(230, 48));
  PostMessageA(panel_, WM_LBUTTONUP, 0, MAKELPARAM(200, 8));
  Settle();
  RECT movedPanel, movedList;
  GetWindowRect(panel_, &movedPanel);
  GetWindowRect(list_, &movedList);
  EXPECT_EQ(movedPanel.left - panel.left, 30);
  EXPECT_EQ(movedPanel.top - panel.top, 40);
  EXPECT_EQ(movedList.left - list.left, 30);
  EXPECT_EQ(movedList.top - list.top, 40);
  EXPECT_EQ(ReadIni(in_.SkinFile("Graphite"), "xy"),
            std::to_string(movedPanel.left) + "," + std::to_string(movedPanel.top));
  EXPECT_EQ(capture(), nullptr) << "the release lets the mouse go";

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
  // A grid step posted now is handled after what the start-up posted.
  Key(panel_, VK_RIGHT);
  // "Freq" is stored inside the band transfer's pause, before the divider
  // goes out: the tune has ended when the card is on the frequency.
  ASSERT_TRUE(WaitFor([&] { return Setting("Freq") == "9855" && sim_->TunedKHz() == 98550; }));
  EXPECT_FALSE(FindProcessWindow(process_->pi.dwProcessId, "#32770", "Channels"));
  // Opened now, the list leaves the frequency found with the arrows tuned,
  // to be stored: off every channel's frequency no row is selected.
  sim_->ClearTrace();
  ASSERT_TRUE(OpenList());
  ASSERT_TRUE(rows_->Ready());
  Settle();
  EXPECT_EQ(rows_->Selected(), -1);
  EXPECT_EQ(TunerWrites(), 0) << "opening the list tunes nothing";
  EXPECT_EQ(sim_->TunedKHz(), 98550);
  EXPECT_EQ(Setting("Freq"), "9855");
  PostMessageA(panel_, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(Exits());
}

TEST_F(ChannelListWindowTest, RowsAndPanelFollowEachOther) {
  ASSERT_TRUE(Start("Channel=1\r\n", kStore, "0"));
  ASSERT_TRUE(WaitList());
  Settle();
  ASSERT_EQ(rows_->Selected(), 0);
  // Focusing a row tunes to its channel, as the arrow keys in the list do.
  sim_->ClearTrace();
  rows_->Focus(2);
  Settle();
  EXPECT_EQ(sim_->TunedKHz(), 106500);
  EXPECT_EQ(TunerWrites(), 1) << "one tune for the row, not one per state change";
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

  // A click on the selected row tunes back only when tuned away. The list
  // view's NM_CLICK, seen in the program's thread, shows the click arrived.
  PressLog clicks(list_, BuildPath(PRESS_HOOK_DLL).c_str());
  ASSERT_TRUE(clicks.Recording());
  RECT row = rows_->ItemRect(0);
  auto click = [&] {
    ASSERT_TRUE(WaitFor([&] { return rows_->Selected() == 0; }));
    LONG before = clicks.ListClicks();
    LPARAM at = MAKELPARAM(row.left + 30, (row.top + row.bottom) / 2);
    HWND lv = GetDlgItem(list_, kList);
    PostMessageA(lv, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(lv, WM_LBUTTONUP, 0, at);
    EXPECT_TRUE(WaitFor([&] { return clicks.ListClicks() > before; })) << "the click reached the row";
    Settle();
  };
  sim_->ClearTrace();
  click();
  EXPECT_EQ(TunerWrites(), 0) << "still on the channel: no tune";
  Key(panel_, VK_RIGHT);
  EXPECT_TRUE(WaitFor([&] { return Setting("Freq") == "10475" && sim_->TunedKHz() == 104750; }));
  sim_->ClearTrace();
  click();
  EXPECT_TRUE(WaitFor([&] { return sim_->TunedKHz() == 104700; }));
  EXPECT_GT(TunerWrites(), 0);
  EXPECT_EQ(ControlText(GetDlgItem(panel_, 1011)), "") << "the offset hint goes";

  // Minimised (to the tray), the panel takes its list out of sight, and
  // brings it back with it.
  PostMessageA(panel_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(WaitFor([&] { return IsIconic(panel_) && !IsWindowVisible(list_); }));
  PostMessageA(panel_, WM_COMMAND, kCmdRestore, 0);
  EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(panel_) && !IsIconic(panel_) && IsWindowVisible(list_); }));

  // Escape in the list closes it and then the program; the list comes back
  // at the next start.
  Key(GetDlgItem(list_, kList), VK_ESCAPE);
  ASSERT_TRUE(Exits());
  EXPECT_EQ(Hide(), "0");
  EXPECT_EQ(sim_->Muted(), 0) << "Escape leaves the radio playing";
  ASSERT_TRUE(Start("Channel=1\r\n"));
  ASSERT_TRUE(WaitList());
  // The panel's Escape (and F2) reach the list first, then the panel: the
  // list is gone before the panel's end, which would close it too.
  PressLog order(panel_, BuildPath(PRESS_HOOK_DLL).c_str());
  ASSERT_TRUE(order.Recording());
  HWND list = list_;
  Key(panel_, VK_F2);
  ASSERT_TRUE(Exits());
  EXPECT_TRUE(order.DestroyedBefore(list, panel_)) << "the panel ended with its list still open";
  EXPECT_EQ(Hide(), "0");
}

TEST_F(ChannelListWindowTest, AddEditStoreAndDeleteWriteTheStoreAtOnce) {
  ASSERT_TRUE(Start("Channel=1\r\nFreq=9850\r\n", "", "0"));
  ASSERT_TRUE(WaitList());
  EXPECT_EQ(rows_->Count(), 0);
  EXPECT_EQ(sim_->TunedKHz(), 102900) << "channel 1 has no entry";
  // An empty store: Add proposes 01 and the current frequency, focus on OK.
  PostMessageA(list_, WM_COMMAND, 1027, 0);
  HWND dialog = WaitEditDialog();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(ControlText(GetDlgItem(dialog, 1024)), "01");
  EXPECT_EQ(ControlText(GetDlgItem(dialog, 1025)), "10290");
  EXPECT_EQ(ControlText(GetDlgItem(dialog, 1026)), "");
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
  EXPECT_EQ(ControlText(GetDlgItem(dialog, 1024)), "08");
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));

  // With no row selected: Store and Delete do nothing, Edit opens empty and
  // an empty number writes nothing.
  rows_->SetState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  Settle();
  PostMessageA(list_, WM_COMMAND, 1030, 0);
  PostMessageA(list_, WM_COMMAND, 1028, 0);
  ASSERT_TRUE(PickFromMenu('e'));
  EXPECT_FALSE(FindProcessWindow(process_->pi.dwProcessId, "#32770", "Edit Channel")) << "Edit is greyed";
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

  // A double click on the selected row edits it. The row is selected first:
  // posted clicks carry no button state, and whether the first of them
  // selects depends on where the list view stands with its own updates.
  rows_->Focus(1);
  Settle();
  ASSERT_TRUE(WaitFor([&] { return rows_->Selected() == 1; }));
  RECT second = rows_->ItemRect(1);
  LPARAM at = MAKELPARAM(second.left + 30, (second.top + second.bottom) / 2);
  HWND lv = GetDlgItem(list_, kList);
  PostMessageA(lv, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageA(lv, WM_LBUTTONUP, 0, at);
  PostMessageA(lv, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  PostMessageA(lv, WM_LBUTTONUP, 0, at);
  dialog = WaitEditDialog();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(ControlText(GetDlgItem(dialog, 1024)), "07");
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));

  // Store: the current frequency into the selected row's channel.
  rows_->Focus(1);
  Key(panel_, VK_RIGHT);
  EXPECT_TRUE(WaitFor([&] { return Setting("Freq") == "9855"; }));
  PostMessageA(list_, WM_COMMAND, 1030, 0);
  Settle();
  EXPECT_EQ(Setting("K7", "Channels"), "9855 ; Dance Wave");
  EXPECT_EQ(rows_->Cell(1, 1), "09855");
  EXPECT_EQ(ControlText(GetDlgItem(panel_, 1011)), "") << "on the channel again";

  // Delete (the Delete key): no question, the current channel stays.
  Key(GetDlgItem(list_, kList), VK_DELETE);
  Settle();
  EXPECT_EQ(rows_->Rows(), std::vector<std::string>{"01|09850|Dance Wave"});
  EXPECT_EQ(Setting("K7", "Channels"), "<none>");
  EXPECT_EQ(Setting("Channel"), "7");
  // The context menu's Delete, with a row.
  rows_->Focus(0);
  Settle();
  ASSERT_TRUE(PickFromMenu('d'));
  EXPECT_EQ(rows_->Count(), 0);
  EXPECT_EQ(Setting("K1", "Channels"), "<none>");
  // The panel's channels command closes the list as its Close button does.
  PostMessageA(panel_, WM_COMMAND, 1001, 0);
  ASSERT_TRUE(ListGone());
  EXPECT_EQ(Hide(), "1");
  EXPECT_FALSE(PresetLit());
  PostMessageA(panel_, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(Exits());
}

// A name longer than the 100 characters one may type, from the store: Edit
// opens with it whole, and OK without a change takes it back.
TEST_F(ChannelListWindowTest, EditTakesBackALongStoredNameUnchanged) {
  std::string name(150, 'n');
  ASSERT_TRUE(Start("Channel=1\r\n", "[Channels]\r\nK1=10290 ; " + name + "\r\n", "0"));
  ASSERT_TRUE(WaitList());
  ASSERT_TRUE(WaitFor([&] { return rows_->Selected() == 0; }));
  EXPECT_EQ(EditThrough(1029, nullptr, nullptr, nullptr), (std::vector<std::string>{"01", "10290", name}));
  EXPECT_EQ(FindProcessWindow(process_->pi.dwProcessId, "#32770", "Edit Channel"), nullptr) << "refused";
  EXPECT_EQ(Setting("K1", "Channels"), "10290 ; " + name);
}

TEST_F(ChannelListWindowTest, ThePanelClosesTheListWhileItsEditDialogIsOpen) {
  ASSERT_TRUE(Start("Channel=1\r\n", kStore, "0"));
  ASSERT_TRUE(WaitList());
  std::string before = in_.temp.Read("app\\Etheron.ini");
  PostMessageA(list_, WM_COMMAND, 1027, 0);
  ASSERT_TRUE(WaitEditDialog());
  Key(panel_, VK_ESCAPE);  // the list goes, and with it the dialog; then the program
  ASSERT_TRUE(Exits());
  DWORD code = 0;
  GetExitCodeProcess(process_->pi.hProcess, &code);
  EXPECT_EQ(code, 0u) << "ended normally";
  // Nothing of the dialog was stored (the panel's place is written at the
  // end, with the monitor it stood on).
  std::string after = in_.temp.Read("app\\Etheron.ini");
  EXPECT_EQ(after.substr(after.find("[Channels]")), before.substr(before.find("[Channels]")));
  EXPECT_EQ(Hide(), "0");
}

TEST_F(ChannelListWindowTest, ReopensWithTheNextSkin) {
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
  // The system's close of the list is its Cancel: it closes the program
  // through the panel's cancel, which mutes; the list opens again next time.
  PostMessageA(list_, WM_CLOSE, 0, 0);
  ASSERT_TRUE(Exits());
  EXPECT_EQ(sim_->Muted(), 1);
  EXPECT_EQ(Hide("Amber"), "0");
}

}  // namespace
