/*
 * Maps mouse positions to a clamped value and draws the thumb where that value lies. User drags,
 * setPos and TBM_SETPOS all end in MoveTo, which repaints on a change and decides by scroll code
 * whether the parent hears of it. Geometry serves both the mouse handling and the drawing, so the
 * thumb is drawn by the same measures that a click is read with.
 */
#include "prop/win/Slider.h"

#include <commctrl.h>
#include <oleacc.h>
#include <windowsx.h>

#include <algorithm>

const PropClass CSlider::classCSlider = {"CSlider"};

void CSlider::ApplySkin(const SkinSection& skin, const std::string& folder) {
  int id = GetDlgCtrlID();
  track_ = StyleBitmap(skin, id, "slider", "track", folder);
  thumb_ = StyleBitmap(skin, id, "slider", "thumb", folder);
  edge_ = skin.StylePixels(id, "slider", "edge", 3);
  std::string rangeText = skin.Style(id, "slider", "range");
  if (!rangeText.empty()) {
    // The text gives the minimum first, the reverse of the struct's field order.
    SkinPoint r = ParsePoint(rangeText, {range.minimum, range.maximum});
    range.minimum = r.x;
    range.maximum = r.y;
  }
  range.page = skin.StyleInt(id, "slider", "page", range.page);
  centred = skin.StyleInt(id, "slider", "centred", 0) != 0;
  // std::clamp is undefined when its upper bound is below the lower. With a range of "10,0" the
  // bound becomes max(10, 0) = 10, so the position settles at 10.
  pos = std::clamp(pos, range.minimum, std::max(range.minimum, range.maximum));
  // Draw passes an empty key, so a new track bitmap at an unchanged size would go unnoticed
  // without this reset.
  trackFace_.Reset();
  Invalidate();
}

SliderGeometry CSlider::Geometry() const {
  RECT client;
  GetClientRect(hwnd_, &client);
  SIZE thumb = BitmapSize(thumb_);
  // The longer side sets the direction, and a square control counts as horizontal. Without a thumb
  // bitmap the thumb is 8 pixels long.
  bool vertical = client.bottom > client.right;
  int thumbLength = vertical ? (thumb.cy ? thumb.cy : 8) : (thumb.cx ? thumb.cx : 8);
  return {vertical ? client.bottom : client.right, thumbLength, vertical};
}

LONG CSlider::AccessibleRole() const { return ROLE_SYSTEM_SLIDER; }

bool CSlider::AccessibleValue(std::string& value) const {
  value = std::to_string(pos);
  return true;
}

void CSlider::setPos(int newPos, bool asMove) {
  // SB_ENDSCROLL is not one of the codes MoveTo treats as a move, which is what keeps a plain
  // setPos silent.
  MoveTo(newPos, asMove ? SB_THUMBPOSITION : SB_ENDSCROLL);
}

// Every change made as a move is sent once; a move sent while the parent is
// still handling the previous one is not echoed.
void CSlider::MoveTo(int newPos, WORD code) {
  int clamped = std::clamp(newPos, range.minimum, std::max(range.minimum, range.maximum));
  bool changed = clamped != pos;
  pos = clamped;
  if (changed) {
    Invalidate(false);
    // Raised for silent changes too, so a screen reader follows positions set by the program.
    RaiseEvent(EVENT_OBJECT_VALUECHANGE);
  }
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
        // A press moves the thumb straight to the pointer and starts a drag; the capture keeps
        // moves coming when the pointer leaves the control.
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
      // Marks the end of the drag only: the position word is 0 whatever pos is, since MoveTo has
      // already reported the changes.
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
  // A disabled slider shows its track without a thumb.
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
      // In a control 20 pixels high, a thumb 12 high gets top (20 - 12) / 2 = 4 and bottom 16.
      thumb.top = (client.bottom - size.cy) / 2;
      thumb.bottom = thumb.top + size.cy;
    }
    DrawNineSlice(dc, thumb, thumb_, 0, 1, 0);
  } else {
    FillRect(dc, &thumb, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
  }
}
