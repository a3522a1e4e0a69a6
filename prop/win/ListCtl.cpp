/*
 * Drives a real list view through LVM_ messages and does its painting in two places. Rows are
 * painted by DrawItem from an owner-draw request, headings by DrawHeader from the custom-draw
 * notifications that WindowProc picks out; the rest of the messages go to CallOriginal. Both
 * painters use the colours and font that ApplySkin stores, so it has to run before the skin's look
 * appears.
 */
#include "prop/win/ListCtl.h"

#include <algorithm>

#include "prop/win/SkinPaint.h"

const PropClass CListCtl::classCListCtl = {"CListCtl"};

void CListCtl::ApplySkin(const SkinSection& skin, const std::string&) {
  int id = GetDlgCtrlID();
  textColor = ToColorRef(skin.StyleColor(id, "list", "color", {220, 220, 220}));
  backColor = ToColorRef(skin.StyleColor(id, "list", "back", {0, 0, 0}));
  selTextColor = ToColorRef(skin.StyleColor(id, "list", "selColor", {0, 0, 0}));
  selBackColor = ToColorRef(skin.StyleColor(id, "list", "selBack", {0, 200, 0}));
  headTextColor = ToColorRef(skin.StyleColor(id, "list", "headColor", {220, 220, 220}));
  headBackColor = ToColorRef(skin.StyleColor(id, "list", "headBack", {48, 48, 48}));
  font_ = StyleFont(skin, id, "list", 13);
  // The list view needs the font as well as DrawItem does, for the text measuring it does itself.
  SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  // The control fills the area below the last row itself, where DrawItem is not called.
  ListView_SetBkColor(hwnd_, backColor);
  Invalidate();
}

LRESULT CListCtl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NOTIFY) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // The header is a child of the list view, so its notifications arrive here and not at the
    // owner's window. Those not about drawing must still reach the list view, which handles column
    // resizing.
    if (header->code == NM_CUSTOMDRAW && header->hwndFrom == ListView_GetHeader(hwnd_))
      return DrawHeader(*reinterpret_cast<NMCUSTOMDRAW*>(lParam));
  }
  return CallOriginal(msg, wParam, lParam);
}

// Called once per drawing stage; the value returned at one stage decides which later stages are
// sent.
LRESULT CListCtl::DrawHeader(NMCUSTOMDRAW& draw) const {
  switch (draw.dwDrawStage) {
    case CDDS_PREPAINT:
      // Without these two flags the header would send neither the item stage nor the final stage
      // handled below.
      return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
    case CDDS_ITEMPREPAINT: {
      HBRUSH back = CreateSolidBrush(headBackColor);
      FillRect(draw.hdc, &draw.rc, back);
      DeleteObject(back);
      HBRUSH line = CreateSolidBrush(textColor);
      RECT bottom{draw.rc.left, draw.rc.bottom - 1, draw.rc.right, draw.rc.bottom};
      // The divider stops short of both ends. For a heading 80 wide and 20 high at the origin, it
      // fills x = 79 from y = 2 to 17, and the bottom line fills y = 19.
      RECT right{draw.rc.right - 1, draw.rc.top + 2, draw.rc.right, draw.rc.bottom - 2};
      FillRect(draw.hdc, &bottom, line);
      FillRect(draw.hdc, &right, line);
      DeleteObject(line);
      char text[64] = "";
      HDITEMA item{};
      item.mask = HDI_TEXT;
      item.pszText = text;
      item.cchTextMax = sizeof text;
      // The heading is read back from the header, so it is stored in one place; the buffer holds
      // 63 characters and the terminator.
      SendMessageA(draw.hdr.hwndFrom, HDM_GETITEMA, draw.dwItemSpec, reinterpret_cast<LPARAM>(&item));
      RECT cell = draw.rc;
      cell.left += 4;
      SetBkMode(draw.hdc, TRANSPARENT);
      SetTextColor(draw.hdc, headTextColor);
      HGDIOBJ old = SelectObject(draw.hdc, font_);
      DrawTextA(draw.hdc, text, -1, &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
      SelectObject(draw.hdc, old);
      // Keeps the header from drawing its standard heading over this one.
      return CDRF_SKIPDEFAULT;
    }
    case CDDS_POSTPAINT: {
      // The strip right of the last heading.
      RECT client, last{};
      GetClientRect(draw.hdr.hwndFrom, &client);
      int count = Header_GetItemCount(draw.hdr.hwndFrom);
      // With no columns last stays zero, so the fill starts at x = 0 and covers the whole header.
      if (count > 0) Header_GetItemRect(draw.hdr.hwndFrom, count - 1, &last);
      client.left = last.right;
      HBRUSH back = CreateSolidBrush(headBackColor);
      FillRect(draw.hdc, &client, back);
      DeleteObject(back);
      HBRUSH line = CreateSolidBrush(textColor);
      RECT bottom{client.left, client.bottom - 1, client.right, client.bottom};
      FillRect(draw.hdc, &bottom, line);
      DeleteObject(line);
      return CDRF_DODEFAULT;
    }
    default:
      return CDRF_DODEFAULT;
  }
}

// Returns the new column's index, or -1 on failure. The cast is needed because the structure also
// serves for reading; insertion does not write to the heading.
int CListCtl::InsertColumn(int column, const char* heading, int format, int width) const {
  LVCOLUMNA c{};
  c.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
  c.fmt = format;
  c.cx = width;
  c.pszText = const_cast<char*>(heading);
  return static_cast<int>(SendMessageA(hwnd_, LVM_INSERTCOLUMNA, column, reinterpret_cast<LPARAM>(&c)));
}

// Returns the row's actual index, or -1. Use it for SetItemText, since it can differ from item: a
// sorted list picks its own place, and an index past the end appends.
int CListCtl::InsertItem(int item, const char* text) const {
  LVITEMA i{};
  i.mask = LVIF_TEXT;
  i.iItem = item;
  i.pszText = const_cast<char*>(text);
  return static_cast<int>(SendMessageA(hwnd_, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&i)));
}

// The row travels in wParam, so the structure names the column alone; subItem 0 is the text given
// to InsertItem.
BOOL CListCtl::SetItemText(int item, int subItem, const char* text) const {
  LVITEMA i{};
  i.iSubItem = subItem;
  i.pszText = const_cast<char*>(text);
  return static_cast<BOOL>(SendMessageA(hwnd_, LVM_SETITEMTEXTA, item, reinterpret_cast<LPARAM>(&i)));
}

// Text longer than 259 bytes comes back cut, as the last byte holds the terminator.
std::string CListCtl::GetItemText(int item, int subItem) const {
  char buf[260] = "";
  LVITEMA i{};
  i.iSubItem = subItem;
  i.pszText = buf;
  i.cchTextMax = sizeof buf;
  SendMessageA(hwnd_, LVM_GETITEMTEXTA, item, reinterpret_cast<LPARAM>(&i));
  return buf;
}

// Bits outside mask keep their value; item -1 applies the change to all rows.
BOOL CListCtl::SetItemState(int item, UINT state, UINT mask) const {
  LVITEMA i{};
  i.state = state;
  i.stateMask = mask;
  return static_cast<BOOL>(SendMessageA(hwnd_, LVM_SETITEMSTATE, item, reinterpret_cast<LPARAM>(&i)));
}

UINT CListCtl::GetItemState(int item, UINT mask) const {
  return static_cast<UINT>(SendMessageA(hwnd_, LVM_GETITEMSTATE, item, mask));
}

// The search begins after start, so -1 includes row 0 and passing back the last result walks on
// through the matches; -1 means no more.
int CListCtl::GetNextItem(int start, UINT flags) const {
  return static_cast<int>(SendMessageA(hwnd_, LVM_GETNEXTITEM, start, MAKELPARAM(flags, 0)));
}

int CListCtl::GetItemCount() const {
  return static_cast<int>(SendMessageA(hwnd_, LVM_GETITEMCOUNT, 0, 0));
}

BOOL CListCtl::DeleteItem(int item) const {
  return static_cast<BOOL>(SendMessageA(hwnd_, LVM_DELETEITEM, item, 0));
}

BOOL CListCtl::EnsureVisible(int item) const {
  // FALSE asks for the entire row: one that is partly visible is scrolled too.
  return static_cast<BOOL>(SendMessageA(hwnd_, LVM_ENSUREVISIBLE, item, FALSE));
}

int CListCtl::FindItem(const char* text, int start) const {
  LVFINDINFOA find{};
  find.flags = LVFI_STRING;
  find.psz = text;
  return static_cast<int>(SendMessageA(hwnd_, LVM_FINDITEMA, start, reinterpret_cast<LPARAM>(&find)));
}

void CListCtl::SetExtendedStyle(DWORD style) const {
  // The zero mask makes style replace the whole set of extended styles, so bits left out are
  // switched off.
  SendMessageA(hwnd_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style);
}

// Fills the whole row first, then writes the columns over it with a transparent background.
void CListCtl::DrawItem(const DRAWITEMSTRUCT& item) const {
  bool selected = (item.itemState & ODS_SELECTED) != 0;
  HDC dc = item.hDC;
  HBRUSH brush = CreateSolidBrush(selected ? selBackColor : backColor);
  FillRect(dc, &item.rcItem, brush);
  DeleteObject(brush);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, selected ? selTextColor : textColor);
  HGDIOBJ old = SelectObject(dc, font_);
  int columns = Header_GetItemCount(ListView_GetHeader(hwnd_));
  // A list without header columns still has its first text to draw, hence at least one pass.
  for (int c = 0; c < std::max(columns, 1); ++c) {
    RECT cell;
    // The macro passes its request inside cell, so the rectangle needs no initial value.
    ListView_GetSubItemRect(hwnd_, static_cast<int>(item.itemID), c, LVIR_LABEL, &cell);
    // The label of column 0 starts after the room for an icon; taking the row's left edge puts its
    // text 4 pixels in, in line with the heading.
    if (c == 0) cell.left = item.rcItem.left;
    cell.left += 4;
    std::string text = GetItemText(static_cast<int>(item.itemID), c);
    DrawTextA(dc, text.c_str(), -1, &cell,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  SelectObject(dc, old);
}
