#include "prop/win/Lcd.h"

#include <oleacc.h>

const PropClass CLcd::classCLcd = {"CLcd"};

void CLcd::ApplySkin(const SkinSection& skin, const std::string& folder) {
  int id = GetDlgCtrlID();
  glyphs_ = StyleBitmap(skin, id, "lcd", "font", folder);
  chars_ = skin.Style(id, "lcd", "chars", "0123456789.:;-");
  format_.divide = skin.StyleInt(id, "lcd", "divide", 1);
  format_.point = skin.StyleInt(id, "lcd", "point", 0);
  format_.cells = skin.StyleInt(id, "lcd", "cells", 0);
  std::string pad = skin.Style(id, "lcd", "pad", "space");
  format_.pad = pad == "zero" ? '0' : ' ';
  std::string sep = skin.Style(id, "lcd", "separator", ".");
  separator = sep.empty() ? '.' : sep[0];
  color_ = ToColorRef(skin.StyleColor(id, "lcd", "color", {0, 255, 0}));
  shown_.Reset();
  Invalidate();
}

// Only a change is painted: the clock is given its value at every tick.
void CLcd::setValue(int value) {
  std::string shown = FormatLcdValue(value, format_, separator);
  if (shown != text) Show(shown);
}

void CLcd::Show(const std::string& shown) {
  if (shown == text) return;
  bool named = !HasSpokenName();
  text = shown;
  Invalidate(false);
  if (named) RaiseEvent(EVENT_OBJECT_NAMECHANGE);
}

LONG CLcd::AccessibleRole() const { return ROLE_SYSTEM_STATICTEXT; }

std::string CLcd::AccessibleName() const { return text; }

LONG CLcd::AccessibleState(LONG standard) const { return TextState(standard); }

LRESULT CLcd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_GETTEXT:
      return CopyText(text, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(text.size());
    case WM_SETTEXT:
      Show(lParam ? reinterpret_cast<const char*>(lParam) : "");
      return TRUE;
    default:
      return SkinControl::WindowProc(msg, wParam, lParam);
  }
}

// Glyphs come from one strip of equal cells in the order of `chars`; the
// text stands right-aligned and vertically centred. Without a strip the text
// is written in the skin's colour.
void CLcd::Draw(HDC dc, const RECT& client) {
  SIZE strip = BitmapSize(glyphs_);
  if (!glyphs_ || chars_.empty() || strip.cx < static_cast<LONG>(chars_.size())) {
    RECT r = client;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color_);
    DrawTextA(dc, text.c_str(), -1, &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    return;
  }
  int cell = strip.cx / static_cast<int>(chars_.size());
  int width = cell * static_cast<int>(text.size());
  // The row of glyphs is composed with plain copies when the text changes
  // and shown with one transparent copy.
  shown_.Update(dc, {width, strip.cy}, text, [&](HDC row) {
    HDC src = CreateCompatibleDC(row);
    HGDIOBJ old = SelectObject(src, glyphs_);
    int x = 0;
    for (char c : text) {
      size_t at = chars_.find(c);
      if (at != std::string::npos) BitBlt(row, x, 0, cell, strip.cy, src, static_cast<int>(at) * cell, 0, SRCCOPY);
      x += cell;
    }
    SelectObject(src, old);
    DeleteDC(src);
  });
  shown_.Show(dc, client.right - width, (client.bottom - strip.cy) / 2);
}
