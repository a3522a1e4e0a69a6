/*
 * Gives skinned child windows their shared behaviour. Messages enter through Dispatch, which
 * offers them first to the design-mode drag, then to the accessibility answer for WM_GETOBJECT,
 * and last to WindowProc, where painting goes through a buffer to the derived class's Draw. The
 * static helpers at the end turn skin entries into fonts and bitmaps for derived classes.
 */
#include "prop/win/SkinControl.h"

#include <oleacc.h>
#include <windowsx.h>

#include <algorithm>
#include <cstring>

#include "prop/win/SkinAccessible.h"
#include "prop/win/SkinPaint.h"
#include "prop/win/SkinProp.h"
#include "prop/win/SkinWindow.h"

// A control bound after its window was skinned takes the skin at once.
void SkinControl::OnAttach() {
  // Without a skinned parent there is nothing to apply yet; the repaint below still happens.
  if (SkinWindow* window = SkinWindow::FromHandle(GetParent()))
    ApplySkin(window->Section(), window->Folder());
  InvalidateRect(hwnd_, nullptr, TRUE);
}

BOOL SkinControl::SetWindowPos(HWND after, int x, int y, int cx, int cy, UINT flags) const {
  return hwnd_ && ::SetWindowPos(hwnd_, after, x, y, cx, cy, flags);
}

void SkinControl::EnableWindow(bool enable) const {
  if (hwnd_) ::EnableWindow(hwnd_, enable);
}

// The cast also yields null for a bound Control of another kind, so callers test a single result.
SkinControl* SkinControl::FromHandle(HWND hwnd) {
  return dynamic_cast<SkinControl*>(Control::FromHandle(hwnd));
}

const PropClass* SkinControl::ClassOf(HWND hwnd) {
  SkinControl* control = FromHandle(hwnd);
  return control ? control->GetRuntimeClass() : nullptr;
}

void SkinControl::Notify(UINT message, WPARAM wParam) const {
  SendMessageA(GetParent(), message, wParam, reinterpret_cast<LPARAM>(hwnd_));
}

void SkinControl::RaiseEvent(DWORD event) const {
  if (hwnd_) NotifyWinEvent(event, hwnd_, OBJID_CLIENT, CHILDID_SELF);
}

// Masking drops the focusable and pressed bits: unavailable plus focusable comes out as
// unavailable plus read-only.
LONG SkinControl::TextState(LONG standard) {
  return (standard & (STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN)) |
         STATE_SYSTEM_READONLY;
}

std::string SkinControl::AccessibleName() const {
  // Names longer than 255 characters are cut to fit, terminator included.
  char text[256] = "";
  SendMessageA(hwnd_, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}

void SkinControl::setAccessibleName(const std::string& name) {
  // Comparing what is spoken, not what is stored, keeps quiet when the new words equal the name
  // already read out.
  std::string before = SpokenName();
  spokenName_ = name;
  if (SpokenName() != before) RaiseEvent(EVENT_OBJECT_NAMECHANGE);
}

std::string SkinControl::SpokenName() const { return spokenName_.empty() ? AccessibleName() : spokenName_; }

LRESULT SkinControl::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The drag comes first so that a Ctrl press in design mode never reaches the control's own click
  // handling.
  if (DesignDrag(msg, wParam, lParam)) return 0;
  if (msg == WM_GETOBJECT)
    if (LRESULT object = AnswerGetObject(*this, wParam, lParam)) return object;
  return WindowProc(msg, wParam, lParam);
}

// Design mode: Ctrl with the left button drags a control; the skin file
// keeps its new place.
bool SkinControl::DesignDrag(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Screen coordinates stay steady while the control moves under the mouse; client coordinates
  // would shift with it.
  POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  if (msg != WM_NCHITTEST) ClientToScreen(hwnd_, &screen);
  switch (msg) {
    case WM_NCHITTEST:
      return false;
    case WM_LBUTTONDOWN:
      if (!CBaseProp::bDesignEnabled || !(wParam & MK_CONTROL)) return false;
      designDragging_ = true;
      designGrab_ = screen;
      {
        RECT r;
        GetWindowRect(hwnd_, &r);
        // One point is enough here, as only the top left corner is kept, in the parent's
        // coordinates.
        MapWindowPoints(nullptr, GetParent(), reinterpret_cast<POINT*>(&r), 1);
        designOrigin_ = {r.left, r.top};
      }
      SetCapture(hwnd_);
      return true;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: {
      if (!designDragging_) return false;
      RECT r;
      GetWindowRect(hwnd_, &r);
      MapWindowPoints(nullptr, GetParent(), reinterpret_cast<POINT*>(&r), 2);
      // Origin plus the mouse's total travel: from origin 40,10, a grab at 500,300 and the mouse
      // now at 512,295 give 52,5.
      int x = designOrigin_.x + screen.x - designGrab_.x;
      int y = designOrigin_.y + screen.y - designGrab_.y;
      ::SetWindowPos(hwnd_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      if (msg == WM_LBUTTONUP) {
        designDragging_ = false;
        ReleaseCapture();
        // The skin is updated on release, not during the drag. r predates the last move, but only
        // its width and height are used.
        if (SkinWindow* window = SkinWindow::FromHandle(GetParent()))
          window->Section().StoreControlRect(GetDlgCtrlID(), {x, y, r.right - r.left, r.bottom - r.top});
      }
      InvalidateRect(GetParent(), nullptr, TRUE);
      return true;
    }
    default:
      return false;
  }
}

// The controls draw themselves entirely; the button procedure under a
// template item would otherwise paint over the skin on focus, state and
// style changes.
LRESULT SkinControl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT:
      PaintBuffered(hwnd_, [this](HDC dc, const RECT& client) {
        PaintParentBackground(hwnd_, dc);
        Draw(dc, client);
      });
      return 0;
    case WM_ERASEBKGND:
      // Claims the erase as done, since WM_PAINT brings in the parent's background itself; erasing
      // here would flicker.
      return 1;
    case WM_NCHITTEST:
      // Design mode makes click-through controls solid too, otherwise they could not be grabbed.
      return (TakesMouse() || CBaseProp::bDesignEnabled) ? HTCLIENT : HTTRANSPARENT;
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_SIZE:
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    case WM_SETTEXT: {
      // The default procedure stores the text, so the repaint has to follow it.
      LRESULT r = DefWindowProcA(hwnd_, msg, wParam, lParam);
      InvalidateRect(hwnd_, nullptr, FALSE);
      return r;
    }
    case WM_GETDLGCODE:
      return DLGC_BUTTON;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_CAPTURECHANGED:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    // Swallowed with answer 0; a derived class with a check or pressed state must handle these
    // before falling back here.
    case BM_SETSTATE:
    case BM_SETSTYLE:
    case BM_SETCHECK:
    case BM_GETCHECK:
    case BM_GETSTATE:
    case BM_CLICK:
      return 0;
    default:
      return DefWindowProcA(hwnd_, msg, wParam, lParam);
  }
}

// The font comes from SkinFont's cache and is shared, so callers must not delete it.
HFONT SkinControl::StyleFont(const SkinSection& skin, int id, const char* kind, int defaultSize) {
  return SkinFont(skin.Style(id, kind, "font", "Tahoma"), skin.StylePixels(id, kind, "fontSize", defaultSize),
                  skin.StyleInt(id, kind, "bold", 0) != 0);
}

HBITMAP SkinControl::StyleBitmap(const SkinSection& skin, int id, const char* kind, const char* prop,
                                 const std::string& folder) {
  std::string file = skin.Style(id, kind, prop);
  // Folder and file are joined as they stand, so the separator must already be in one of them. The
  // bitmap belongs to the cache.
  return file.empty() ? nullptr : LoadSkinBitmap(folder + file, skin.Scale());
}

LRESULT SkinControl::CopyText(const std::string& text, WPARAM size, LPARAM buffer) {
  // A zero size must leave here, or size - 1 below would wrap around.
  if (size == 0 || buffer == 0) return 0;
  // The size counts the terminator: "Etheron" into 5 bytes gives "Ethe" and returns 4.
  size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
  std::memcpy(reinterpret_cast<char*>(buffer), text.data(), n);
  reinterpret_cast<char*>(buffer)[n] = '\0';
  return static_cast<LRESULT>(n);
}
