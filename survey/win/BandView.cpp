#include "survey/win/BandView.h"

#include <algorithm>
#include <string>
#include <vector>

#include "channels/ChannelListIds.h"
#include "prop/PropProfile.h"
#include "prop/win/SkinPaint.h"
#include "radio/ChannelStore.h"
#include "radio/CommandIds.h"
#include "survey/BandChart.h"
#include "survey/BandSurvey.h"
#include "ui/Application.h"

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace {

constexpr int kWidth = 760;
constexpr int kHeight = 230;
constexpr int kRowHeight = 16;
constexpr int kTick = 8;
constexpr int kFirstMarkId = 100;
constexpr int kMarkGap = 2;
constexpr int kStationLabel = 60;  // "102.90 ST"
constexpr int kChannelLabel = 60;  // "05 102.90"
constexpr int kAxisLabel = 40;
constexpr int kFontPixels = 11;
// The view follows tuning and edits of the list on its own.
constexpr UINT_PTR kFollowTimer = 1;
constexpr UINT kFollowMs = 250;

struct BandColors {
  COLORREF back, text, stereo, channel;
};

COLORREF Ref(SkinColor c) {
  return RGB(c.r, c.g, c.b);
}

// The view's own keys in the skin's section "Band" first, else the colours
// the skin gives the channel list and the panel.
BandColors SkinColors() {
  ProfileFile& skin = SkinIniFile::Profile();
  SkinSection band(skin, "Band"), list(skin, "Channels"), panel(skin, "Etheron");
  auto pick = [&](const char* key, SkinColor fallback) { return Ref(ParseColor(band.Value(key), fallback)); };
  return {pick("back", list.StyleColor(kChannelListControl, "list", "back", {8, 20, 14})),
          pick("color", list.StyleColor(kChannelListControl, "list", "color", {90, 255, 160})),
          pick("stereo", panel.StyleColor(kCmdStereo, "button", "litColor", {255, 255, 255})),
          pick("channel", panel.StyleColor(kHintLineId, "label", "color", {255, 230, 120}))};
}

class BandView {
 public:
  explicit BandView(BandViewPanel& panel) : panel_(panel) {}
  BandViewPanel& panel_;
  HWND hwnd = nullptr;
  HFONT font = nullptr;
  // The view is drawn at its monitor's DPI, its text in a scalable font.
  int dpi = kSkinBaseDpi;
  int Px(int pixelsAt96) const { return PixelsForDpi(pixelsAt96, dpi); }
  void MakeFont() {
    if (font) DeleteObject(font);
    font = CreateFontA(-Px(kFontPixels), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_SWISS, "MS Shell Dlg 2");
  }
  BandChart chart;
  std::vector<HWND> marks;
  std::vector<HWND> types;  // the programme types' names, above their marks
  BandColors colors{};
  Frequency shownFrequency = -1;

  int AxisY() const {
    RECT r;
    GetClientRect(hwnd, &r);
    return (r.bottom - r.top) * 3 / 5;
  }

  void Rebuild() {
    RECT client;
    GetClientRect(hwnd, &client);
    colors = SkinColors();
    BandGeometry g;
    g.width = client.right - client.left;
    g.labelWidth = Px(kStationLabel);
    g.channelLabelWidth = Px(kChannelLabel);
    std::vector<FoundStation> stations = LastSurvey();
    BandChart next = LayOutBand(panel_.FmRanges(), stations, ReadChannelList(), g,
                                [this](Frequency f) { return panel_.StationType(f); });
    bool changed = !SameMarks(next) || next.segments.size() != chart.segments.size();
    if (changed) {
      DestroyMarks();
      chart = next;
      for (size_t i = 0; i < chart.marks.size(); ++i) marks.push_back(CreateMark(i));
    }
    if (changed || shownFrequency != panel_.TunedFrequency()) {
      shownFrequency = panel_.TunedFrequency();
      RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
  }

  bool SameMarks(const BandChart& next) const {
    if (next.marks.size() != chart.marks.size() || marks.size() != chart.marks.size()) return false;
    for (size_t i = 0; i < next.marks.size(); ++i) {
      const BandMark &a = next.marks[i], &b = chart.marks[i];
      if (a.text != b.text || a.type != b.type || a.x != b.x || a.row != b.row || a.stereo != b.stereo) return false;
    }
    return true;
  }

  HWND CreateMark(size_t index) {
    const BandMark& m = chart.marks[index];
    int axis = AxisY();
    int w = (m.channel ? Px(kChannelLabel) : Px(kStationLabel)) - Px(kMarkGap);
    int y = m.channel ? axis + Px(kTick) + m.row * (Px(kRowHeight) + Px(kMarkGap))
                      : axis - Px(kTick) - (m.row + 1) * (Px(kRowHeight) + Px(kMarkGap));
    HWND child = CreateWindowExA(0, kBandMarkClass, m.text.c_str(), WS_CHILD | WS_VISIBLE, m.x - w / 2, y, w,
                                 Px(kRowHeight), hwnd, reinterpret_cast<HMENU>(kFirstMarkId + index),
                                 ResourceInstance(), nullptr);
    SetWindowLongPtrA(child, GWLP_USERDATA, static_cast<LONG_PTR>(index));
    if (!m.type.empty()) {
      HWND type = CreateWindowExA(0, kBandTypeClass, m.type.c_str(), WS_CHILD | WS_VISIBLE, m.x - w / 2,
                                  y - Px(kRowHeight) - Px(kMarkGap), w, Px(kRowHeight), hwnd, nullptr,
                                  ResourceInstance(), nullptr);
      SetWindowLongPtrA(type, GWLP_USERDATA, static_cast<LONG_PTR>(index));
      types.push_back(type);
    }
    return child;
  }

  void DestroyMarks() {
    for (HWND m : marks) DestroyWindow(m);
    for (HWND t : types) DestroyWindow(t);
    marks.clear();
    types.clear();
  }

  const BandMark* MarkOf(HWND child) const {
    auto index = static_cast<size_t>(GetWindowLongPtrA(child, GWLP_USERDATA));
    return index < chart.marks.size() ? &chart.marks[index] : nullptr;
  }

  void Clicked(int id) {
    size_t index = static_cast<size_t>(id - kFirstMarkId);
    if (index >= chart.marks.size()) return;
    BandMark m = chart.marks[index];
    if (m.channel)
      panel_.SelectChannel(m.number);
    else
      panel_.Tune(m.frequency);
    Rebuild();
  }

  void Paint(HDC dc) {
    RECT r;
    GetClientRect(hwnd, &r);
    HBRUSH back = CreateSolidBrush(colors.back);
    FillRect(dc, &r, back);
    DeleteObject(back);
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = SelectObject(dc, font);
    int axis = AxisY();
    HPEN line = CreatePen(PS_SOLID, Px(1), colors.text);
    HGDIOBJ oldPen = SelectObject(dc, line);
    SetTextColor(dc, colors.text);
    for (const BandSegment& s : chart.segments) {
      MoveToEx(dc, s.left, axis, nullptr);
      LineTo(dc, s.right + 1, axis);
      // A tick per MHz, a longer one per 5 MHz, the range's ends named.
      for (Frequency f = (s.range.low + 99) / 100 * 100; f <= s.range.high; f += 100) {
        int x = BandX(chart, f);
        int h = Px(f % 500 == 0 ? 4 : 2);
        MoveToEx(dc, x, axis - h, nullptr);
        LineTo(dc, x, axis + h + 1);
      }
    }
    // The ends of each range at their outermost grid points and every 5 MHz
    // between, each where it does not run into the one before.
    int labelEnd = -1000;
    for (const BandSegment& s : chart.segments) {
      Frequency low = (s.range.low + 4) / 5 * 5, high = s.range.high / 5 * 5;
      std::vector<Frequency> labels{low};
      for (Frequency f = (low + 499) / 500 * 500; f < high; f += 500)
        if (f != low) labels.push_back(f);
      labels.push_back(high);
      for (Frequency f : labels) {
        int x = BandX(chart, f);
        if (x - Px(kAxisLabel) / 2 < labelEnd) continue;
        std::string text = f % 100 == 0 ? std::to_string(f / 100) : MhzText(f);
        RECT t{x - Px(kAxisLabel) / 2, r.bottom - Px(kRowHeight) - Px(2), x + Px(kAxisLabel) / 2, r.bottom - Px(2)};
        DrawTextA(dc, text.c_str(), -1, &t, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
        labelEnd = x + Px(kAxisLabel) / 2 + Px(4);
      }
    }
    for (const BandMark& m : chart.marks) {
      HPEN pen = CreatePen(PS_SOLID, Px(1), m.channel ? colors.channel : m.stereo ? colors.stereo : colors.text);
      HGDIOBJ previous = SelectObject(dc, pen);
      int rows = (m.row + 1) * (Px(kRowHeight) + Px(kMarkGap)) - Px(kMarkGap);
      MoveToEx(dc, m.x, axis, nullptr);
      LineTo(dc, m.x, m.channel ? axis + Px(kTick) + rows - Px(kRowHeight) : axis - Px(kTick) - rows + Px(kRowHeight));
      SelectObject(dc, previous);
      DeleteObject(pen);
    }
    // The tuned frequency.
    int tuned = BandX(chart, panel_.TunedFrequency());
    if (tuned >= 0) {
      HPEN pen = CreatePen(PS_DOT, 1, colors.channel);
      HGDIOBJ previous = SelectObject(dc, pen);
      MoveToEx(dc, tuned, r.top + Px(2), nullptr);
      LineTo(dc, tuned, r.bottom - Px(kRowHeight) - Px(4));
      SelectObject(dc, previous);
      DeleteObject(pen);
    }
    SelectObject(dc, oldPen);
    DeleteObject(line);
    SelectObject(dc, oldFont);
  }

  void PaintMark(HWND child, HDC dc) {
    RECT r;
    GetClientRect(child, &r);
    const BandMark* m = MarkOf(child);
    if (!m) return;
    COLORREF ink = m->channel ? colors.channel : m->stereo ? colors.stereo : colors.text;
    bool tuned = panel_.TunedFrequency() == m->frequency;
    HBRUSH fill = CreateSolidBrush(tuned ? ink : colors.back);
    FillRect(dc, &r, fill);
    DeleteObject(fill);
    HBRUSH frame = CreateSolidBrush(ink);
    FrameRect(dc, &r, frame);
    DeleteObject(frame);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, tuned ? colors.back : ink);
    HGDIOBJ oldFont = SelectObject(dc, font);
    std::string text = m->text + (m->stereo ? " ST" : "");
    DrawTextA(dc, text.c_str(), -1, &r, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    SelectObject(dc, oldFont);
  }

  void PaintType(HWND child, HDC dc) {
    RECT r;
    GetClientRect(child, &r);
    const BandMark* m = MarkOf(child);
    if (!m) return;
    HBRUSH fill = CreateSolidBrush(colors.back);
    FillRect(dc, &r, fill);
    DeleteObject(fill);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, m->stereo ? colors.stereo : colors.text);
    HGDIOBJ oldFont = SelectObject(dc, font);
    DrawTextA(dc, m->type.c_str(), -1, &r, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    SelectObject(dc, oldFont);
  }
};

BandView* view = nullptr;

LRESULT CALLBACK MarkProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (view) view->PaintMark(hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_LBUTTONUP:
    case BM_CLICK:
      SendMessageA(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), BN_CLICKED),
                   reinterpret_cast<LPARAM>(hwnd));
      return 0;
    case BM_GETCHECK: {
      const BandMark* m = view ? view->MarkOf(hwnd) : nullptr;
      return m && m->stereo ? BST_CHECKED : BST_UNCHECKED;
    }
    case WM_SETCURSOR:
      SetCursor(LoadCursor(nullptr, IDC_HAND));
      return TRUE;
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

LRESULT CALLBACK TypeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_PAINT) return DefWindowProcA(hwnd, msg, wParam, lParam);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (view) view->PaintType(hwnd, dc);
  EndPaint(hwnd, &ps);
  return 0;
}

LRESULT CALLBACK ViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (view) view->Paint(dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
      if (view && view->hwnd) {
        view->DestroyMarks();
        view->chart = {};
        view->Rebuild();
      }
      return 0;
    case WM_COMMAND:
      if (view && HIWORD(wParam) == BN_CLICKED) view->Clicked(LOWORD(wParam));
      return 0;
    case WM_DPICHANGED:
      // A window with a caption takes the suggested rectangle as it is; the
      // size change lays the marks out again.
      if (view) {
        view->dpi = HIWORD(wParam);
        view->MakeFont();
      }
      if (const auto* r = reinterpret_cast<const RECT*>(lParam))
        SetWindowPos(hwnd, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_TIMER:
      if (view && wParam == kFollowTimer) view->Rebuild();
      return 0;
    case WM_DESTROY:
      if (view) {
        DeleteObject(view->font);
        delete view;
        view = nullptr;
      }
      return 0;
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

void RegisterClasses() {
  static bool registered = false;
  if (registered) return;
  WNDCLASSA wc{};
  wc.lpfnWndProc = ViewProc;
  wc.hInstance = ResourceInstance();
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kBandViewClass;
  RegisterClassA(&wc);
  wc.lpfnWndProc = MarkProc;
  wc.lpszClassName = kBandMarkClass;
  RegisterClassA(&wc);
  wc.lpfnWndProc = TypeProc;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kBandTypeClass;
  RegisterClassA(&wc);
  registered = true;
}

}  // namespace

HWND BandViewWindow() {
  return view ? view->hwnd : nullptr;
}

void ToggleBandView(BandViewPanel& panel) {
  if (view) {
    DestroyWindow(view->hwnd);
    return;
  }
  RegisterClasses();
  RECT owner{};
  GetWindowRect(panel.Window(), &owner);
  view = new BandView(panel);
  // It opens below the panel, on the panel's monitor.
  view->dpi = WindowDpi(panel.Window());
  view->MakeFont();
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN;
  RECT frame{0, 0, view->Px(kWidth), view->Px(kHeight)};
  AdjustWindowRectEx(&frame, style, FALSE, WS_EX_TOOLWINDOW);
  // Never wider than the panel's monitor, nor past its edge (twice 760 px
  // at 200 % on a small screen): the chart lays itself out in what there is.
  SkinMonitor monitor = MonitorOfWindow(panel.Window());
  int left = owner.left;
  if (!monitor.work.Empty()) {
    if (frame.right - frame.left > monitor.work.w) frame.right = frame.left + monitor.work.w;
    int width = static_cast<int>(frame.right - frame.left);
    left = std::max(monitor.work.x, std::min(left, monitor.work.x + monitor.work.w - width));
  }
  // Owned by the panel: it stays in front of it and goes when the panel
  // does, so that its clicks always reach a living panel.
  HWND hwnd = CreateWindowExA(WS_EX_TOOLWINDOW, kBandViewClass, kBandViewTitle, style, left,
                              owner.bottom, frame.right - frame.left, frame.bottom - frame.top,
                              panel.Window(), nullptr, ResourceInstance(), nullptr);
  if (!hwnd) {
    DeleteObject(view->font);
    delete view;
    view = nullptr;
    return;
  }
  view->hwnd = hwnd;
  view->Rebuild();
  SetTimer(hwnd, kFollowTimer, kFollowMs, nullptr);
  ShowWindow(hwnd, SW_SHOWNORMAL);
}

void RefreshBandView() {
  if (view && view->hwnd) view->Rebuild();
}
