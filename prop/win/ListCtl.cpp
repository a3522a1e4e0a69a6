#include "prop/win/PropControls.h"

#include <windowsx.h>

#include <algorithm>
#include <cstring>

#include "prop/win/SkinPaint.h"
#include "prop/win/SkinProp.h"
#include "prop/win/SkinWindow.h"

namespace {

const char kControlProperty[] = "EtheronSkinControl";

LRESULT CopyText(const std::string& text, WPARAM size, LPARAM buffer) {
  if (size == 0 || buffer == 0) return 0;
  size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
  std::memcpy(reinterpret_cast<char*>(buffer), text.data(), n);
  reinterpret_cast<char*>(buffer)[n] = '\0';
  return static_cast<LRESULT>(n);
}

HFONT StyleFont(const SkinSection& skin, int id, const char* kind, int defaultSize) {
  return SkinFont(skin.Style(id, kind, "font", "Tahoma"), skin.StyleInt(id, kind, "fontSize", defaultSize),
                  skin.StyleInt(id, kind, "bold", 0) != 0);
}

HBITMAP StyleBitmap(const SkinSection& skin, int id, const char* kind, const char* prop,
                    const std::string& folder) {
  std::string file = skin.Style(id, kind, prop);
  return file.empty() ? nullptr : LoadSkinBitmap(folder + file);
}

}  // namespace

// ---- SkinControl

SkinControl::~SkinControl() {
  Detach();
}

bool SkinControl::SubclassDlgItem(int id, HWND parent) {
  HWND child = GetDlgItem(parent, id);
  return child && Attach(child);
}

bool SkinControl::Attach(HWND hwnd) {
  if (!IsWindow(hwnd) || FromHandle(hwnd)) return false;
  Detach();
  hwnd_ = hwnd;
  SetPropA(hwnd, kControlProperty, this);
  original_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SkinControl::Proc)));
  if (SkinWindow* window = SkinWindow::FromHandle(GetParent(hwnd)))
    ApplySkin(window->Section(), window->Folder());
  InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

void SkinControl::Detach() {
  if (!hwnd_) return;
  if (IsWindow(hwnd_)) {
    SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
    RemovePropA(hwnd_, kControlProperty);
  }
  hwnd_ = nullptr;
  original_ = nullptr;
}

void SkinControl::Invalidate(bool erase) const {
  if (hwnd_) InvalidateRect(hwnd_, nullptr, erase);
}

BOOL SkinControl::SetWindowPos(HWND after, int x, int y, int cx, int cy, UINT flags) const {
  return hwnd_ && ::SetWindowPos(hwnd_, after, x, y, cx, cy, flags);
}

void SkinControl::EnableWindow(bool enable) const {
  if (hwnd_) ::EnableWindow(hwnd_, enable);
}

SkinControl* SkinControl::FromHandle(HWND hwnd) {
  return hwnd ? static_cast<SkinControl*>(GetPropA(hwnd, kControlProperty)) : nullptr;
}

const PropClass* SkinControl::ClassOf(HWND hwnd) {
  SkinControl* control = FromHandle(hwnd);
  return control ? control->GetRuntimeClass() : nullptr;
}

LRESULT SkinControl::CallOriginal(UINT msg, WPARAM wParam, LPARAM lParam) {
  return CallWindowProcA(original_, hwnd_, msg, wParam, lParam);
}

void SkinControl::Notify(UINT message, WPARAM wParam) const {
  SendMessageA(GetParent(hwnd_), message, wParam, reinterpret_cast<LPARAM>(hwnd_));
}

LRESULT CALLBACK SkinControl::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  SkinControl* self = FromHandle(hwnd);
  if (!self) return DefWindowProcA(hwnd, msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    WNDPROC original = self->original_;
    self->Detach();
    return CallWindowProcA(original, hwnd, msg, wParam, lParam);
  }
  if (self->DesignDrag(msg, wParam, lParam)) return 0;
  return self->WindowProc(msg, wParam, lParam);
}

// Design mode: Ctrl with the left button drags a control; the skin file
// keeps its new place.
bool SkinControl::DesignDrag(UINT msg, WPARAM wParam, LPARAM lParam) {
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
        MapWindowPoints(nullptr, GetParent(hwnd_), reinterpret_cast<POINT*>(&r), 1);
        designOrigin_ = {r.left, r.top};
      }
      SetCapture(hwnd_);
      return true;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: {
      if (!designDragging_) return false;
      RECT r;
      GetWindowRect(hwnd_, &r);
      MapWindowPoints(nullptr, GetParent(hwnd_), reinterpret_cast<POINT*>(&r), 2);
      int x = designOrigin_.x + screen.x - designGrab_.x;
      int y = designOrigin_.y + screen.y - designGrab_.y;
      ::SetWindowPos(hwnd_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      if (msg == WM_LBUTTONUP) {
        designDragging_ = false;
        ReleaseCapture();
        if (SkinWindow* window = SkinWindow::FromHandle(GetParent(hwnd_)))
          window->Section().StoreControlRect(GetDlgCtrlID(), {x, y, r.right - r.left, r.bottom - r.top});
      }
      InvalidateRect(GetParent(hwnd_), nullptr, TRUE);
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
      return 1;
    case WM_NCHITTEST:
      return (TakesMouse() || CBaseProp::bDesignEnabled) ? HTCLIENT : HTTRANSPARENT;
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_SIZE:
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    case WM_SETTEXT: {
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

// ---- CBMPButton

const PropClass CBMPButton::classCBMPButton = {"CBMPButton"};

void CBMPButton::ApplySkin(const SkinSection& skin, const std::string& folder) {
  int id = GetDlgCtrlID();
  face_ = StyleBitmap(skin, id, "button", "face", folder);
  edge_ = skin.StyleInt(id, "button", "edge", 4);
  text_ = skin.Style(id, "button", "text");
  textColor_ = ToColorRef(skin.StyleColor(id, "button", "color", {230, 230, 230}));
  litColor_ = ToColorRef(skin.StyleColor(id, "button", "litColor", {255, 230, 0}));
  font_ = StyleFont(skin, id, "button", 12);
  toggle = skin.StyleInt(id, "button", "toggle", 0) != 0;
  Invalidate();
}

void CBMPButton::Click() {
  if (toggle) lit = !lit;
  Invalidate(false);
  Notify(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED));
}

LRESULT CBMPButton::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      pressed_ = inside_ = true;
      SetCapture(hwnd_);
      Invalidate(false);
      return 0;
    case WM_MOUSEMOVE: {
      if (!hovering_) {
        hovering_ = true;
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
        TrackMouseEvent(&track);
        Notify(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_SETFOCUS));
      }
      if (pressed_) {
        RECT client;
        GetClientRect(hwnd_, &client);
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
      pressed_ = inside_ = false;
      if (GetCapture() == hwnd_) ReleaseCapture();
      if (click) Click();
      Invalidate(false);
      return 0;
    }
    case WM_CAPTURECHANGED:
      if (pressed_ && reinterpret_cast<HWND>(lParam) != hwnd_) {
        pressed_ = inside_ = false;
        Invalidate(false);
      }
      return 0;
    case BM_GETCHECK:
      return lit ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
      lit = wParam == BST_CHECKED;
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
  int frame = down ? 1 : (lit ? 2 : 0);
  if (face_) {
    DrawNineSlice(dc, client, face_, frame, 3, edge_);
  } else {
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

// ---- CLabel

const PropClass CLabel::classCLabel = {"CLabel"};

void CLabel::ApplySkin(const SkinSection& skin, const std::string&) {
  int id = GetDlgCtrlID();
  defaultTextColor = textColor = ToColorRef(skin.StyleColor(id, "label", "color", {255, 255, 255}));
  font_ = StyleFont(skin, id, "label", 13);
  std::string align = skin.Style(id, "label", "align", "left");
  align_ = align == "center" ? DT_CENTER : align == "right" ? DT_RIGHT : DT_LEFT;
  Invalidate();
}

void CLabel::setText(const std::string& text) {
  text_ = text;
  if (!hinting_) Invalidate(false);
}

void CLabel::showHint(const std::string& text, int ms) {
  hint_ = text;
  hinting_ = true;
  SetTimer(hwnd_, 1, static_cast<UINT>(std::max(ms, 1)), nullptr);
  Invalidate(false);
}

LRESULT CLabel::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_TIMER:
      KillTimer(hwnd_, 1);
      hinting_ = false;
      Invalidate(false);
      return 0;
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

// ---- CLcd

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
  if (shown == text) return;
  text = shown;
  Invalidate(false);
}

LRESULT CLcd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_GETTEXT:
      return CopyText(text, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(text.size());
    case WM_SETTEXT:
      text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      Invalidate(false);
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

// ---- CSlider

const PropClass CSlider::classCSlider = {"CSlider"};

void CSlider::ApplySkin(const SkinSection& skin, const std::string& folder) {
  int id = GetDlgCtrlID();
  track_ = StyleBitmap(skin, id, "slider", "track", folder);
  thumb_ = StyleBitmap(skin, id, "slider", "thumb", folder);
  edge_ = skin.StyleInt(id, "slider", "edge", 3);
  std::string rangeText = skin.Style(id, "slider", "range");
  if (!rangeText.empty()) {
    SkinPoint r = ParsePoint(rangeText, {range.minimum, range.maximum});
    range.minimum = r.x;
    range.maximum = r.y;
  }
  range.page = skin.StyleInt(id, "slider", "page", range.page);
  centred = skin.StyleInt(id, "slider", "centred", 0) != 0;
  pos = std::clamp(pos, range.minimum, std::max(range.minimum, range.maximum));
  trackFace_.Reset();
  Invalidate();
}

SliderGeometry CSlider::Geometry() const {
  RECT client;
  GetClientRect(hwnd_, &client);
  SIZE thumb = BitmapSize(thumb_);
  bool vertical = client.bottom > client.right;
  int thumbLength = vertical ? (thumb.cy ? thumb.cy : 8) : (thumb.cx ? thumb.cx : 8);
  return {vertical ? client.bottom : client.right, thumbLength, vertical};
}

void CSlider::setPos(int newPos, bool asMove) {
  MoveTo(newPos, asMove ? SB_THUMBPOSITION : SB_ENDSCROLL);
}

// Every change made as a move is sent once; a move sent while the parent is
// still handling the previous one is not echoed.
void CSlider::MoveTo(int newPos, WORD code) {
  int clamped = std::clamp(newPos, range.minimum, std::max(range.minimum, range.maximum));
  bool changed = clamped != pos;
  pos = clamped;
  if (changed) Invalidate(false);
  bool move = code == SB_THUMBTRACK || code == SB_THUMBPOSITION;
  if (!move || !changed || notifying_ || !hwnd_) return;
  notifying_ = true;
  Notify(WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)));
  notifying_ = false;
}

LRESULT CSlider::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE: {
      if (msg == WM_MOUSEMOVE && !dragging_) return 0;
      if (msg != WM_MOUSEMOVE) {
        dragging_ = true;
        SetCapture(hwnd_);
      }
      SliderGeometry g = Geometry();
      int pixel = g.vertical ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
      MoveTo(PositionAt(g, range.minimum, range.maximum, pixel), SB_THUMBTRACK);
      return 0;
    }
    case WM_LBUTTONUP:
      if (!dragging_) return 0;
      dragging_ = false;
      ReleaseCapture();
      Notify(WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0));
      return 0;
    case WM_CAPTURECHANGED:
      dragging_ = false;
      return 0;
    case TBM_GETPOS:
      return pos;
    case TBM_GETRANGEMIN:
      return range.minimum;
    case TBM_GETRANGEMAX:
      return range.maximum;
    case TBM_SETPOS:
      setPos(static_cast<int>(lParam));
      return 0;
    default:
      return SkinControl::WindowProc(msg, wParam, lParam);
  }
}

void CSlider::Draw(HDC dc, const RECT& client) {
  SliderGeometry g = Geometry();
  // The track's nine pieces are drawn once for the control's size; a move
  // of the thumb then repaints with one copy for the track.
  if (track_) {
    trackFace_.Update(dc, {client.right, client.bottom}, {},
                      [&](HDC face) { DrawNineSlice(face, client, track_, 0, 1, edge_); });
    trackFace_.Show(dc, 0, 0);
  }
  if (!IsWindowEnabled(hwnd_)) return;
  int offset = ThumbOffset(g, range.minimum, range.maximum, pos);
  RECT thumb = g.vertical ? RECT{0, offset, client.right, offset + g.thumbLength}
                          : RECT{offset, 0, offset + g.thumbLength, client.bottom};
  if (thumb_) {
    SIZE size = BitmapSize(thumb_);
    // The thumb keeps its own size, centred across the track.
    if (g.vertical) {
      thumb.left = (client.right - size.cx) / 2;
      thumb.right = thumb.left + size.cx;
    } else {
      thumb.top = (client.bottom - size.cy) / 2;
      thumb.bottom = thumb.top + size.cy;
    }
    DrawNineSlice(dc, thumb, thumb_, 0, 1, 0);
  } else {
    FillRect(dc, &thumb, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
  }
}

// ---- CListCtl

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
  SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  ListView_SetBkColor(hwnd_, backColor);
  Invalidate();
}

LRESULT CListCtl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NOTIFY) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->code == NM_CUSTOMDRAW && header->hwndFrom == ListView_GetHeader(hwnd_))
      return DrawHeader(*reinterpret_cast<NMCUSTOMDRAW*>(lParam));
  }
  return CallOriginal(msg, wParam, lParam);
}

LRESULT CListCtl::DrawHeader(NMCUSTOMDRAW& draw) const {
  switch (draw.dwDrawStage) {
    case CDDS_PREPAINT:
      return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
    case CDDS_ITEMPREPAINT: {
      HBRUSH back = CreateSolidBrush(headBackColor);
      FillRect(draw.hdc, &draw.rc, back);
      DeleteObject(back);
      HBRUSH line = CreateSolidBrush(textColor);
      RECT bottom{draw.rc.left, draw.rc.bottom - 1, draw.rc.right, draw.rc.bottom};
      RECT right{draw.rc.right - 1, draw.rc.top + 2, draw.rc.right, draw.rc.bottom - 2};
      FillRect(draw.hdc, &bottom, line);
      FillRect(draw.hdc, &right, line);
      DeleteObject(line);
      char text[64] = "";
      HDITEMA item{};
      item.mask = HDI_TEXT;
      item.pszText = text;
      item.cchTextMax = sizeof text;
      SendMessageA(draw.hdr.hwndFrom, HDM_GETITEMA, draw.dwItemSpec, reinterpret_cast<LPARAM>(&item));
      RECT cell = draw.rc;
      cell.left += 4;
      SetBkMode(draw.hdc, TRANSPARENT);
      SetTextColor(draw.hdc, headTextColor);
      HGDIOBJ old = SelectObject(draw.hdc, font_);
      DrawTextA(draw.hdc, text, -1, &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
      SelectObject(draw.hdc, old);
      return CDRF_SKIPDEFAULT;
    }
    case CDDS_POSTPAINT: {
      // The strip right of the last heading.
      RECT client, last{};
      GetClientRect(draw.hdr.hwndFrom, &client);
      int count = Header_GetItemCount(draw.hdr.hwndFrom);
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

int CListCtl::InsertColumn(int column, const char* heading, int format, int width) const {
  LVCOLUMNA c{};
  c.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
  c.fmt = format;
  c.cx = width;
  c.pszText = const_cast<char*>(heading);
  return static_cast<int>(SendMessageA(hwnd_, LVM_INSERTCOLUMNA, column, reinterpret_cast<LPARAM>(&c)));
}

int CListCtl::InsertItem(int item, const char* text) const {
  LVITEMA i{};
  i.mask = LVIF_TEXT;
  i.iItem = item;
  i.pszText = const_cast<char*>(text);
  return static_cast<int>(SendMessageA(hwnd_, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&i)));
}

BOOL CListCtl::SetItemText(int item, int subItem, const char* text) const {
  LVITEMA i{};
  i.iSubItem = subItem;
  i.pszText = const_cast<char*>(text);
  return static_cast<BOOL>(SendMessageA(hwnd_, LVM_SETITEMTEXTA, item, reinterpret_cast<LPARAM>(&i)));
}

std::string CListCtl::GetItemText(int item, int subItem) const {
  char buf[260] = "";
  LVITEMA i{};
  i.iSubItem = subItem;
  i.pszText = buf;
  i.cchTextMax = sizeof buf;
  SendMessageA(hwnd_, LVM_GETITEMTEXTA, item, reinterpret_cast<LPARAM>(&i));
  return buf;
}

BOOL CListCtl::SetItemState(int item, UINT state, UINT mask) const {
  LVITEMA i{};
  i.state = state;
  i.stateMask = mask;
  return static_cast<BOOL>(SendMessageA(hwnd_, LVM_SETITEMSTATE, item, reinterpret_cast<LPARAM>(&i)));
}

UINT CListCtl::GetItemState(int item, UINT mask) const {
  return static_cast<UINT>(SendMessageA(hwnd_, LVM_GETITEMSTATE, item, mask));
}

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
  return static_cast<BOOL>(SendMessageA(hwnd_, LVM_ENSUREVISIBLE, item, FALSE));
}

int CListCtl::FindItem(const char* text, int start) const {
  LVFINDINFOA find{};
  find.flags = LVFI_STRING;
  find.psz = text;
  return static_cast<int>(SendMessageA(hwnd_, LVM_FINDITEMA, start, reinterpret_cast<LPARAM>(&find)));
}

void CListCtl::SetExtendedStyle(DWORD style) const {
  SendMessageA(hwnd_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style);
}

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
  for (int c = 0; c < std::max(columns, 1); ++c) {
    RECT cell;
    ListView_GetSubItemRect(hwnd_, static_cast<int>(item.itemID), c, LVIR_LABEL, &cell);
    if (c == 0) cell.left = item.rcItem.left;
    cell.left += 4;
    std::string text = GetItemText(static_cast<int>(item.itemID), c);
    DrawTextA(dc, text.c_str(), -1, &cell,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  SelectObject(dc, old);
}
