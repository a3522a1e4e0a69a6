#include "channels/win/ChannelListDialog.h"

#include <windowsx.h>

#include <algorithm>

#include "channels/ChannelListIds.h"
#include "channels/win/ChannelEditDialog.h"
#include "prop/PropProfile.h"
#include "radio/CommandIds.h"
#include "survey/BandSurvey.h"
#include "ui/DataExchange.h"

namespace {

constexpr const char* kSection = "Channels";
constexpr int kNumberColumnWidth = 20;
constexpr int kFrequencyColumnWidth = 45;
constexpr int kNameColumnLess = 65;
// Button 1 stays the default for Enter, out of sight right of the client.
constexpr int kHiddenButtonGap = 20;
constexpr int kHiddenButtonY = 50;
constexpr UINT kBehindFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE;  // 0x13

void WriteHide(int value) {
  SetPrivateProfileInt(kSection, "Hide", value, SkinIniFile::Profile());
}

}  // namespace

ChannelTexts ListViewRows::Row(int i) const {
  return {list_.GetItemText(i, 0), list_.GetItemText(i, 1), list_.GetItemText(i, 2)};
}

void ListViewRows::Insert(const ChannelTexts& row) {
  // Placed in order here: an owner-drawn list view need not sort itself.
  int at = list_.InsertItem(RowInsertPosition(*this, row.number), row.number.c_str());
  if (at < 0) return;
  list_.SetItemText(at, 1, row.frequency.c_str());
  list_.SetItemText(at, 2, row.name.c_str());
}

void ListViewRows::SetFrequencyAndName(int i, const std::string& frequency, const std::string& name) {
  list_.SetItemText(i, 1, frequency.c_str());
  list_.SetItemText(i, 2, name.c_str());
}

void ListViewRows::ClearSelection() {
  // Item -1 addresses every row.
  list_.SetItemState(Selected(), 0, LVIS_SELECTED | LVIS_FOCUSED);
}

void ListViewRows::SelectOnly(int i, UINT states) {
  for (int other = list_.GetNextItem(-1, LVNI_SELECTED); other >= 0;
       other = list_.GetNextItem(other, LVNI_SELECTED))
    if (other != i) list_.SetItemState(other, 0, LVIS_SELECTED);
  if ((list_.GetItemState(i, states) & states) != states) list_.SetItemState(i, states, states);
}

void ListViewRows::SelectAndFocus(int i) {
  SelectOnly(i, LVIS_SELECTED | LVIS_FOCUSED);
  list_.EnsureVisible(i);
}

bool ChannelListDialog::EditorSide::Edit(ChannelTexts& texts) {
  ChannelEditDialog dialog(list_.hwnd_);
  dialog.number = texts.number;
  dialog.frequency = texts.frequency;
  dialog.name = texts.name;
  if (dialog.DoModal() != IDOK) return false;
  texts = {dialog.number, dialog.frequency, dialog.name};
  return true;
}

ChannelListDialog* ChannelListDialog::Open(ChannelListPanel& panel, ChannelListOwner& owner) {
  auto* list = new ChannelListDialog(panel, owner);
  if (!list->Create()) {
    delete list;
    return nullptr;
  }
  ShowWindow(list->hwnd_, SW_SHOW);
  return list;
}

ChannelListDialog::ChannelListDialog(ChannelListPanel& panel, ChannelListOwner& owner)
    : CBaseProp(kSection),
      CDlgProp(kSection),
      CRSkinProp(kSection),
      CRSkinDlg(kChannelListTemplate, nullptr),
      panel_(panel),
      owner_(owner) {
  MapCommand(kChannelAdd, &ChannelListDialog::OnAdd);
  MapCommand(kChannelDelete, &ChannelListDialog::OnDelete);
  MapCommand(kChannelEdit, &ChannelListDialog::OnEdit);
  MapCommand(kChannelStore, &ChannelListDialog::OnStore);
  MapCommand(kChannelCloseButton, &ChannelListDialog::OnCloseButton);
  MapCommand(kCmdEscape, &ChannelListDialog::OnEscape);
  MapCommandRange(kCmdFindStations, kCmdFindStations, &ChannelListDialog::OnPanelCommand);
  MapCommandRange(kCmdBandView, kCmdBandView, &ChannelListDialog::OnPanelCommand);
  MapCommandRange(kCmdRecord, kCmdTimers, &ChannelListDialog::OnPanelCommand);
  MapCommand(kCmdExportPlaylist, &ChannelListDialog::OnExportPlaylist);
  MapCommand(kCmdImportChannels, &ChannelListDialog::OnImportChannels);
  MapNotify(kChannelListControl, LVN_ITEMCHANGED, &ChannelListDialog::OnItemChanged);
  MapNotify(kChannelListControl, NM_CLICK, &ChannelListDialog::OnClick);
  MapNotify(kChannelListControl, NM_DBLCLK, &ChannelListDialog::OnDoubleClick);
  MapMessage(WM_CONTEXTMENU, &ChannelListDialog::OnContextMenu);
}

void ChannelListDialog::PostNcDestroy() {
  for (ModalGuard* guard = modal_; guard; guard = guard->outer) guard->closed = true;
  delete this;
}

void ChannelListDialog::DoDataExchange(DataExchange& dx) {
  dx.Control(kChannelCloseButton, close_);
  dx.Control(kChannelAdd, add_);
  dx.Control(kChannelListControl, list_);
}

BOOL ChannelListDialog::OnInitDialog() {
  // Moves made while setting up are not the user's: none is stored.
  ++updateCount;
  SetWindowTextA(hwnd_, kSection);
  CRSkinDlg::OnInitDialog();
  WriteHide(0);
  surveyLine_ = owner_.CreateSurveyLine(hwnd_);
  Dock();
  Layout();
  list_.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  InsertColumns();
  core_.Fill();
  core_.SelectTunedRow();
  --updateCount;
  return TRUE;
}

void ChannelListDialog::Dock() {
  if (!dock || !dockFlags) return;
  RECT m, w;
  if (!GetWindowRect(owner_.OwnerWindow(), &m)) SetRectEmpty(&m);
  GetRect(&w);
  DockPoint at = DockPosition({m.left, m.top, m.right, m.bottom}, w.right - w.left, w.bottom - w.top,
                              {xy.x, xy.y}, dockFlags, dockDx, dockDy);
  xy = {at.x, at.y};
  SetWindowPos(hwnd_, nullptr, at.x + origin.x, at.y + origin.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ChannelListDialog::InsertColumns() {
  list_.InsertColumn(0, "#", LVCFMT_LEFT, 0);
  list_.InsertColumn(1, "Freq", LVCFMT_LEFT, 0);
  list_.InsertColumn(2, "Name", LVCFMT_LEFT, 0);
  SizeColumns();
}

// At the skin's whole factor, as the list's font is drawn.
void ChannelListDialog::SizeColumns() {
  columnsScale_ = scale;
  RECT r{};
  GetWindowRect(list_.GetSafeHwnd(), &r);
  int nameWidth = (r.right - r.left) - GetSystemMetrics(SM_CXVSCROLL) - ScalePixels(kNameColumnLess, scale);
  const int widths[] = {ScalePixels(kNumberColumnWidth, scale), ScalePixels(kFrequencyColumnWidth, scale), nameWidth};
  for (int column = 0; column < 3; ++column)
    ::SendMessageA(list_.GetSafeHwnd(), LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(widths[column], 0));
}

void ChannelListDialog::OnSize(UINT, int, int) {
  Layout();
}

void ChannelListDialog::Layout() {
  if (!list_.GetSafeHwnd()) return;
  RECT client;
  GetClientRect(hwnd_, &client);
  // A survey's line, once shown, takes the bottom of the frame's inside. A
  // window dragged smaller than its frame leaves the list empty, never
  // inside out.
  int line = surveyLineShown_ ? owner_.SurveyLineHeight() : 0;
  int width = std::max(0, int(client.right) - leftEdge - rightEdge);
  int height = std::max(0, int(client.bottom) - topEdge - bottomEdge - line);
  list_.SetWindowPos(nullptr, leftEdge, topEdge, width, height, SWP_NOZORDER);
  // Moved to a monitor of another DPI.
  if (columnsScale_ != 0 && columnsScale_ != scale) SizeColumns();
  if (line) ::SetWindowPos(surveyLine_, nullptr, leftEdge, topEdge + height, width, line, SWP_NOZORDER);
  if (HWND hidden = GetDlgItem(IDOK))
    ::SetWindowPos(hidden, nullptr, client.right + kHiddenButtonGap, kHiddenButtonY, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ChannelListDialog::OnLButtonDown(UINT flags, POINT point) {
  ::SetWindowPos(owner_.OwnerWindow(), hwnd_, 0, 0, 0, 0, kBehindFlags);
  CRSkinDlg::OnLButtonDown(flags, point);
}

BOOL ChannelListDialog::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN) {
    if (msg->wParam == VK_ESCAPE) {
      Close(Closing::Escape);
      return TRUE;
    }
    int command = ChannelListKeyCommand(static_cast<unsigned>(msg->wParam), GetKeyState(VK_CONTROL) < 0,
                                        GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_MENU) < 0);
    if (command) {
      SendMessageA(hwnd_, WM_COMMAND, static_cast<WPARAM>(command), 0);
      return TRUE;
    }
  }
  return CRSkinDlg::PreTranslateMessage(msg);
}

void ChannelListDialog::ShowSurveyProgress(const SurveyProgress& progress) {
  if (!surveyLine_) return;
  SetWindowTextHeld(surveyLine_, SurveyProgressText(progress).c_str());
  // Shown once, never hidden: asking the window at every step of a survey
  // costs more than the text.
  if (!surveyLineShown_) {
    surveyLineShown_ = true;
    ShowWindow(surveyLine_, SW_SHOWNA);
    Layout();
  }
}

void ChannelListDialog::OnExportPlaylist() {
  ModalGuard guard(modal_);
  owner_.ExportPlaylist(hwnd_);
  if (!guard.closed) SetFocus(hwnd_);
}

void ChannelListDialog::OnImportChannels() {
  ModalGuard guard(modal_);
  bool changed = owner_.ImportChannels(hwnd_);
  if (guard.closed) return;
  if (changed) ReloadRows();
  SetFocus(hwnd_);
}

void ChannelListDialog::ReloadRows() {
  ListView_DeleteAllItems(list_.GetSafeHwnd());
  core_.Fill();
  core_.SelectTunedRow();
}

void ChannelListDialog::OnAdd() {
  ModalGuard guard(modal_);
  core_.Add();
  if (!guard.closed) SetFocus(hwnd_);
}

void ChannelListDialog::OnEdit() {
  ModalGuard guard(modal_);
  core_.Edit();
  if (!guard.closed) SetFocus(hwnd_);
}

LRESULT ChannelListDialog::OnItemChanged(NMHDR* header) {
  auto* change = reinterpret_cast<NMLISTVIEW*>(header);
  // Only the row that gains the focus tunes: the list reports a focus move
  // and the selection that comes with it (and our own) one change at a
  // time, and each tune mutes and retunes the card.
  bool gained = (change->uNewState & LVIS_FOCUSED) && !(change->uOldState & LVIS_FOCUSED);
  if ((change->uChanged & LVIF_STATE) && gained && change->iItem >= 0) core_.OnItemFocused(change->iItem);
  return 0;
}

LRESULT ChannelListDialog::OnClick(NMHDR*) {
  core_.OnClick();
  return 0;
}

LRESULT ChannelListDialog::OnDoubleClick(NMHDR*) {
  OnEdit();
  return 0;
}

LRESULT ChannelListDialog::OnContextMenu(WPARAM, LPARAM lParam) {
  POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  int selected = rows_.Selected();
  if (at.x == -1 && at.y == -1) {
    // From the keyboard: under the selected row, else at the list's corner.
    RECT row{};
    at = {0, 0};
    if (selected >= 0 && ListView_GetItemRect(list_.GetSafeHwnd(), selected, &row, LVIR_LABEL))
      at = {row.left, row.bottom};
    ClientToScreen(list_.GetSafeHwnd(), &at);
  }
  HMENU menu = CreatePopupMenu();
  for (const ChannelMenuItem& item : ChannelListMenu()) {
    if (item.command == 0) {
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    UINT flags = MF_STRING | (item.needsRow && selected < 0 ? MF_GRAYED : 0);
    AppendMenuA(menu, flags, static_cast<UINT_PTR>(item.command), item.text);
  }
  ModalGuard guard(modal_);
  int command = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, hwnd_, nullptr);
  DestroyMenu(menu);
  if (command && !guard.closed) SendMessageA(hwnd_, WM_COMMAND, static_cast<WPARAM>(command), 0);
  return 0;
}

void ChannelListDialog::Close(Closing how) {
  if (how == Closing::Ok) WriteHide(1);
  owner_.ChannelListClosed(how != Closing::Cancel);
  HWND panelWindow = owner_.OwnerWindow();
  if (panelWindow) SetFocus(panelWindow);
  // The window goes, and this object with it.
  EndDialog(how == Closing::Cancel ? IDCANCEL : IDOK);
  if (how == Closing::Escape) PostMessageA(panelWindow, WM_COMMAND, kCmdEscape, 0);
  if (how == Closing::Cancel) PostMessageA(panelWindow, WM_COMMAND, kCmdCancel, 0);
}
