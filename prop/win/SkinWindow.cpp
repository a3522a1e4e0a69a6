#include "prop/win/SkinWindow.h"

#include <windowsx.h>

#include <algorithm>
#include <vector>

#include "prop/win/SkinPaint.h"

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace {

const char kWindowProperty[] = "EtheronSkinWindow";
constexpr int kResizeBorder = 6;

SkinRect ToSkinRect(const RECT& r) {
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  SkinMonitor m = MonitorOf(monitor);
  if (m.area.Empty()) return TRUE;
  auto& monitors = *reinterpret_cast<std::vector<SkinMonitor>*>(list);
  // The primary monitor's corner is the virtual screen's origin.
  if (m.area.x == 0 && m.area.y == 0)
    monitors.insert(monitors.begin(), m);
  else
    monitors.push_back(m);
  return TRUE;
}

// The displays now attached, the primary one first.
std::vector<SkinMonitor> Monitors() {
  std::vector<SkinMonitor> monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

}  // namespace

SkinWindow::SkinWindow(CDlgProp& prop, bool resizable)
    : prop_(prop), resizable_(resizable), section_(SkinIniFile::Profile(), prop.propName) {}

SkinWindow::~SkinWindow() {
  if (hwnd_ && IsWindow(hwnd_)) RemovePropA(hwnd_, kWindowProperty);
}

SkinWindow* SkinWindow::FromHandle(HWND hwnd) {
  return hwnd ? static_cast<SkinWindow*>(GetPropA(hwnd, kWindowProperty)) : nullptr;
}

SIZE SkinWindow::SkinSize() const {
  SkinPoint size = StoredToScreen(ParsePoint(section_.Value("size"), {0, 0}), section_.Scale());
  if (size.x > 0 && size.y > 0) return {size.x, size.y};
  return BitmapSize(background_);
}

SIZE SkinWindow::LoadAtScale(int scale) {
  prop_.scale = scale;
  prop_.LoadProp();
  section_ = prop_.Section();
  std::string background = section_.Value(resizableProp_ ? "frame" : "background");
  background_ = background.empty() ? nullptr : LoadSkinBitmap(folder_ + background, scale);
  RECT now;
  GetWindowRect(hwnd_, &now);
  SIZE size{now.right - now.left, now.bottom - now.top};
  SIZE skin = SkinSize();
  if (skin.cx > 0 && skin.cy > 0) size = skin;
  if (resizableProp_ && resizableProp_->wh.x > 0 && resizableProp_->wh.y > 0)
    size = {resizableProp_->wh.x, resizableProp_->wh.y};
  return size;
}

// The suggested rectangle's size follows the DPI's ratio, the skin's the
// whole factors' (PlaceAfterDpiChange).
void SkinWindow::ChangeDpi(int dpi, const RECT& suggested) {
  int scale = SkinScaleForDpi(dpi);
  ++placing_;
  RECT now;
  GetWindowRect(hwnd_, &now);
  SIZE size = LoadAtScale(scale);
  SkinPoint at = PlaceAfterDpiChange(ToSkinRect(now), ToSkinRect(suggested), {size.cx, size.cy}, Monitors());
  SetWindowPos(hwnd_, nullptr, at.x, at.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  PlaceChildren();
  InvalidateRect(hwnd_, nullptr, TRUE);
  --placing_;
}

void SkinWindow::Apply(HWND hwnd) {
  hwnd_ = hwnd;
  ++placing_;
  // Resolved here: while the owning window is still being built its
  // resizable properties are not reachable yet.
  resizableProp_ = resizable_ ? dynamic_cast<CRSkinProp*>(&prop_) : nullptr;
  if (prop_.propName.empty()) {
    char title[100] = "";
    GetWindowTextA(hwnd, title, sizeof title);
    prop_.propName = title;
  }
  folder_ = SkinFolder(SkinIniFile::Profile().Path());
  SetPropA(hwnd, kWindowProperty, this);

  LONG style = GetWindowLongA(hwnd, GWL_STYLE);
  SetWindowLongA(hwnd, GWL_STYLE, style & ~(WS_CAPTION | WS_THICKFRAME | WS_BORDER | WS_DLGFRAME));
  LONG ex = GetWindowLongA(hwnd, GWL_EXSTYLE);
  SetWindowLongA(hwnd, GWL_EXSTYLE,
                 ex & ~(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));

  // Made at its first monitor's DPI; opened on the monitor it was on, at
  // that one's scale.
  const int made = SkinScaleForDpi(WindowDpi(hwnd));
  SIZE size = LoadAtScale(made);
  WindowPlace place =
      RestorePlace(GetPrivateProfilePlace(prop_.propName.c_str(), {kUnsetCoordinate, kUnsetCoordinate},
                                          SkinIniFile::Profile()),
                   Monitors(), {size.cx / made, size.cy / made}, made);
  if (place.scale != made) size = LoadAtScale(place.scale);
  backColor_ = ToColorRef(ParseColor(section_.Value("back"), {32, 32, 32}));
  SetWindowPos(hwnd, nullptr, place.at.x, place.at.y, size.cx, size.cy,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  PlaceChildren();
  InvalidateRect(hwnd, nullptr, TRUE);
  --placing_;
}

void SkinWindow::PlaceChildren() {
  for (HWND child = GetWindow(hwnd_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    SkinRect r = section_.ControlRect(GetDlgCtrlID(child));
    if (r.Empty()) r = {0, 0, 0, 0};
    SetWindowPos(child, nullptr, r.x, r.y, r.w, r.h, SWP_NOZORDER | SWP_NOACTIVATE);
    if (SkinControl* control = SkinControl::FromHandle(child)) control->ApplySkin(section_, folder_);
  }
  for (int id : section_.PlacedIds()) {
    if (GetDlgItem(hwnd_, id)) continue;
    SkinRect r = section_.ControlRect(id);
    HWND button =
        CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, r.x, r.y, r.w, r.h, hwnd_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                        reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(hwnd_, GWLP_HINSTANCE)), nullptr);
    if (!button) continue;
    skinButtons_.push_back(std::make_unique<CBMPButton>());
    skinButtons_.back()->Attach(button);
  }
}

void SkinWindow::PaintBackground(HDC dc) const {
  RECT client;
  GetClientRect(hwnd_, &client);
  HBRUSH brush = CreateSolidBrush(backColor_);
  FillRect(dc, &client, brush);
  DeleteObject(brush);
  if (!background_) return;
  if (resizableProp_) {
    DrawNineSlice(dc, client, background_, 0, 1,
                  SliceEdges{resizableProp_->leftEdge, resizableProp_->topEdge, resizableProp_->rightEdge,
                             resizableProp_->bottomEdge});
    return;
  }
  HDC src = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(src, background_);
  SIZE size = BitmapSize(background_);
  BitBlt(dc, 0, 0, size.cx, size.cy, src, 0, 0, SRCCOPY);
  SelectObject(src, old);
  DeleteDC(src);
}

LRESULT SkinWindow::HitTest(LPARAM point) const {
  RECT r;
  GetWindowRect(hwnd_, &r);
  int x = GET_X_LPARAM(point), y = GET_Y_LPARAM(point);
  bool left = x < r.left + kResizeBorder, right = x >= r.right - kResizeBorder;
  bool top = y < r.top + kResizeBorder, bottom = y >= r.bottom - kResizeBorder;
  if (top && left) return HTTOPLEFT;
  if (top && right) return HTTOPRIGHT;
  if (bottom && left) return HTBOTTOMLEFT;
  if (bottom && right) return HTBOTTOMRIGHT;
  if (left) return HTLEFT;
  if (right) return HTRIGHT;
  if (top) return HTTOP;
  if (bottom) return HTBOTTOM;
  return HTCLIENT;
}

POINT SkinWindow::OnScreen(LPARAM point) const {
  // The message's own point, not the cursor's: the cursor may have moved on
  // since, and it is one for the whole desktop.
  POINT at{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
  ClientToScreen(hwnd_, &at);
  return at;
}

void SkinWindow::BeginDrag(LPARAM point) {
  RECT r;
  GetWindowRect(hwnd_, &r);
  POINT at = OnScreen(point);
  dragging_ = true;
  grab_ = {at.x - r.left, at.y - r.top};
  SetCapture(hwnd_);
}

void SkinWindow::Drag(LPARAM point) {
  if (!dragging_ || GetCapture() != hwnd_) return;
  POINT at = OnScreen(point);
  SetWindowPos(hwnd_, nullptr, at.x - grab_.x, at.y - grab_.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SkinWindow::EndDrag() {
  if (!dragging_) return;
  dragging_ = false;
  if (GetCapture() == hwnd_) ReleaseCapture();
  StorePosition();
}

void SkinWindow::StorePosition() {
  if (!hwnd_ || placing_ > 0 || IsIconic(hwnd_)) return;
  if (resizableProp_ && resizableProp_->updateCount > 0) return;
  RECT r;
  GetWindowRect(hwnd_, &r);
  prop_.xy = {r.left, r.top};
  prop_.monitor = MonitorOfWindow(hwnd_);
  if (resizableProp_) resizableProp_->wh = {r.right - r.left, r.bottom - r.top};
  prop_.SaveProp();
}

bool SkinWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (msg) {
    case WM_ERASEBKGND:
      PaintBackground(reinterpret_cast<HDC>(wParam));
      result = 1;
      return true;
    case WM_NCHITTEST:
      if (!resizableProp_) return false;
      result = HitTest(lParam);
      return true;
    case WM_SIZE:
      if (resizableProp_) InvalidateRect(hwnd_, nullptr, TRUE);
      return false;
    case WM_LBUTTONDOWN:
      BeginDrag(lParam);
      result = 0;
      return true;
    case WM_MOUSEMOVE:
      Drag(lParam);
      return false;
    case WM_LBUTTONUP:
      EndDrag();
      return false;
    case WM_CAPTURECHANGED:
      if (dragging_ && reinterpret_cast<HWND>(lParam) != hwnd_) EndDrag();
      return false;
    case WM_EXITSIZEMOVE:
      StorePosition();
      return false;
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (SkinControl::ClassOf(item->hwndItem) != &CListCtl::classCListCtl) return false;
      static_cast<CListCtl*>(SkinControl::FromHandle(item->hwndItem))->DrawItem(*item);
      result = TRUE;
      return true;
    }
    case WM_MEASUREITEM: {
      // An owner-drawn list's rows: the skin's "rowHeight", else the list's own.
      auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (item->CtlType != ODT_LISTVIEW) return false;
      int height = section_.StylePixels(static_cast<int>(item->CtlID), "list", "rowHeight", 0);
      if (height <= 0) return false;
      item->itemHeight = static_cast<UINT>(height);
      result = TRUE;
      return true;
    }
    case WM_DPICHANGED:
      ChangeDpi(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      result = 0;
      return true;
    case WM_DESTROY:
      StorePosition();
      RemovePropA(hwnd_, kWindowProperty);
      return false;
    default:
      return false;
  }
}
