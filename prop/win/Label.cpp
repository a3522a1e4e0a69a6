/*
 * Keeps a lasting text and a hint that covers it for a while; painting and WM_GETTEXT both read
 * whichever Shown picks. A change copies the shown text, alters the fields and passes the copy to
 * Shows, which repaints and raises the name event if the visible text differs.
 */
#include "prop/win/Label.h"

#include <oleacc.h>

#include <algorithm>

#include "prop/win/SkinPaint.h"

const PropClass CLabel::classCLabel = {"CLabel"};

void CLabel::ApplySkin(const SkinSection& skin, const std::string&) {
  int id = GetDlgCtrlID();
  defaultTextColor = textColor = ToColorRef(skin.StyleColor(id, "label", "color", {255, 255, 255}));
  font_ = StyleFont(skin, id, "label", 13);
  std::string align = skin.Style(id, "label", "align", "left");
  align_ = align == "center" ? DT_CENTER : align == "right" ? DT_RIGHT : DT_LEFT;
  Invalidate();
}

LONG CLabel::AccessibleRole() const { return ROLE_SYSTEM_STATICTEXT; }

void CLabel::Shows(const std::string& before) {
  if (Shown() == before) return;
  Invalidate(false);
  RaiseEvent(EVENT_OBJECT_NAMECHANGE);
}

// During a hint the new text is stored unseen; the timer's end reveals and announces it.
void CLabel::setText(const std::string& text) {
  // This must be a copy: Shown returns a reference to the string about to be overwritten.
  std::string before = Shown();
  text_ = text;
  Shows(before);
}

void CLabel::showHint(const std::string& text, int ms) {
  std::string before = Shown();
  hint_ = text;
  hinting_ = true;
  // Reusing id 1 restarts the running timer, so a second hint gets its full time. A negative ms
  // would become a huge unsigned number; -5 becomes 1.
  SetTimer(hwnd_, 1, static_cast<UINT>(std::max(ms, 1)), nullptr);
  Shows(before);
}

LRESULT CLabel::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_TIMER: {
      // A window timer repeats until killed.
      KillTimer(hwnd_, 1);
      std::string before = Shown();
      hinting_ = false;
      Shows(before);
      return 0;
    }
    case WM_GETTEXT:
      return CopyText(Shown(), wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(Shown().size());
    case WM_SETTEXT:
      setText(lParam ? reinterpret_cast<const char*>(lParam) : "");
      return TRUE;
    default:
      return SkinControl::WindowProc(msg, wParam, lParam);
  }
}

void CLabel::Draw(HDC dc, const RECT& client) {
  RECT r = client;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, IsWindowEnabled(hwnd_) ? textColor : RGB(128, 128, 128));
  HGDIOBJ old = SelectObject(dc, font_);
  DrawTextA(dc, Shown().c_str(), -1, &r, align_ | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  SelectObject(dc, old);
}
