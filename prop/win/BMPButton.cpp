/*
 * Gathers mouse presses, BM_ messages and the reader's press into one click path, and paints the
 * button from its state flags. WindowProc keeps pressed_ and inside_ while the mouse is captured;
 * a release over the button, or BM_CLICK, ends in Click, which flips lit on a toggle before it
 * sends BN_CLICKED. Draw and AccessibleState read the same flags, so the picture and what a reader
 * hears agree.
 */
#include "prop/win/BMPButton.h"

#include <oleacc.h>
#include <windowsx.h>

#include "prop/win/SkinPaint.h"

const PropClass CBMPButton::classCBMPButton = {"CBMPButton"};

void CBMPButton::ApplySkin(const SkinSection& skin, const std::string& folder) {
  int id = GetDlgCtrlID();
  face_ = StyleBitmap(skin, id, "button", "face", folder);
  edge_ = skin.StylePixels(id, "button", "edge", 4);
  text_ = skin.Style(id, "button", "text");
  textColor_ = ToColorRef(skin.StyleColor(id, "button", "color", {230, 230, 230}));
  litColor_ = ToColorRef(skin.StyleColor(id, "button", "litColor", {255, 230, 0}));
  font_ = StyleFont(skin, id, "button", 12);
  toggle = skin.StyleInt(id, "button", "toggle", 0) != 0;
  Invalidate();
}

LONG CBMPButton::AccessibleRole() const { return ROLE_SYSTEM_PUSHBUTTON; }

std::string CBMPButton::AccessibleName() const {
  return text_.empty() ? SkinControl::AccessibleName() : text_;
}

// The system's checked and pressed bits are dropped and rebuilt from the button's own flags; the
// other bits, such as focus, pass through.
LONG CBMPButton::AccessibleState(LONG standard) const {
  standard &= ~(STATE_SYSTEM_CHECKED | STATE_SYSTEM_PRESSED);
  return standard | (lit ? STATE_SYSTEM_CHECKED : 0) | (pressed_ && inside_ ? STATE_SYSTEM_PRESSED : 0);
}

// Posted: a reader's call must return before the click's work (a dialog it
// opens) begins.
bool CBMPButton::DoAccessibleAction() const {
  // A disabled button posts nothing and returns false. BM_CLICK tests the enabled state again when
  // it arrives, since it may have changed while the message waited.
  return IsWindowEnabled(hwnd_) && PostMessageA(hwnd_, BM_CLICK, 0, 0);
}

// Raises the event on a real change but does not repaint; Click and BM_SETCHECK invalidate after
// it.
void CBMPButton::SetLit(bool on) {
  if (on == lit) return;
  lit = on;
  RaiseEvent(EVENT_OBJECT_STATECHANGE);
}

void CBMPButton::Click() {
  if (toggle) SetLit(!lit);
  Invalidate(false);
  Notify(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED));
}

LRESULT CBMPButton::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // The second press of a quick pair arrives as a double click, so it must count as a press
      // too or fast clicking would lose clicks.
      pressed_ = inside_ = true;
      SetCapture(hwnd_);
      Invalidate(false);
      return 0;
    case WM_MOUSEMOVE: {
      if (!hovering_) {
        hovering_ = true;
        // TME_LEAVE reports one leave and then ends, so tracking is requested again at the first
        // move after hovering_ was cleared.
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
        TrackMouseEvent(&track);
        // The focus codes report the pointer entering and leaving here, not keyboard focus.
        Notify(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_SETFOCUS));
      }
      if (pressed_) {
        RECT client;
        GetClientRect(hwnd_, &client);
        // Captured moves also come from outside the client area, where coordinates can be
        // negative; these macros keep the sign, which LOWORD would lose.
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        bool now = PtInRect(&client, p) != 0;
        if (now != inside_) {
          inside_ = now;
          Invalidate(false);
        }
      }
      return 0;
    }
    case WM_MOUSELEAVE:
      if (hovering_) {
        hovering_ = false;
        Notify(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_KILLFOCUS));
      }
      return 0;
    case WM_LBUTTONUP: {
      if (!pressed_) return 0;
      RECT client;
      GetClientRect(hwnd_, &client);
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // A button the skin does not show still takes a simulated press.
      bool click = PtInRect(&client, p) || IsRectEmpty(&client);
      // The press is over before the capture goes, because ReleaseCapture sends WM_CAPTURECHANGED
      // at once and its handler must find nothing to cancel. Both precede Click, whose
      // notification may start long work.
      pressed_ = inside_ = false;
      if (GetCapture() == hwnd_) ReleaseCapture();
      if (click) Click();
      Invalidate(false);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Another window took the capture, for instance a dialog: the press is dropped without a
      // click.
      if (pressed_ && reinterpret_cast<HWND>(lParam) != hwnd_) {
        pressed_ = inside_ = false;
        Invalidate(false);
      }
      return 0;
    case BM_GETCHECK:
      return lit ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
      SetLit(wParam == BST_CHECKED);
      Invalidate(false);
      return 0;
    case BM_GETSTATE:
      return (lit ? BST_CHECKED : 0) | (pressed_ && inside_ ? BST_PUSHED : 0);
    case BM_CLICK:
      if (IsWindowEnabled(hwnd_)) Click();
      return 0;
    default:
      return SkinControl::WindowProc(msg, wParam, lParam);
  }
}

void CBMPButton::Draw(HDC dc, const RECT& client) {
  bool down = pressed_ && inside_;
  // Pressed wins over lit: a lit button shows frame 1 while held, and frame 2 again when the
  // pointer slides off it.
  int frame = down ? 1 : (lit ? 2 : 0);
  if (face_) {
    DrawNineSlice(dc, client, face_, frame, 3, edge_);
  } else {
    // Without BF_ADJUST, DrawEdge leaves the rectangle as it is, so the cast changes nothing for
    // the caller.
    DrawEdge(dc, const_cast<RECT*>(&client), down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  }
  if (text_.empty()) return;
  RECT r = client;
  if (down) OffsetRect(&r, 1, 1);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, !IsWindowEnabled(hwnd_) ? RGB(128, 128, 128) : (lit ? litColor_ : textColor_));
  HGDIOBJ old = SelectObject(dc, font_);
  DrawTextA(dc, text_.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old);
}
