/*
 * A one-line child window that shows its own window text in the channel list's skin colours. The
 * parent creates it hidden and sets its text; setting the text triggers the repaint, which reads
 * text and colours afresh.
 */
#include "survey/win/SurveyLine.h"

#include "prop/PropProfile.h"
#include "ui/Application.h"

namespace {

constexpr const char* kClass = "EtheronSurveyLine";

COLORREF ListColor(const char* prop, SkinColor fallback) {
  // Looked up at each paint, so no colour is kept here that could outlast a change of the profile.
  SkinColor c = SkinSection(SkinIniFile::Profile(), "Channels").StyleColor(1004, "list", prop, fallback);
  return RGB(c.r, c.g, c.b);
}

LRESULT CALLBACK LineProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT r;
      GetClientRect(hwnd, &r);
      HBRUSH back = CreateSolidBrush(ListColor("back", {255, 255, 255}));
      FillRect(dc, &r, back);
      DeleteObject(back);
      // Longer text is cut to 255 characters and the closing nul.
      char text[256] = {};
      GetWindowTextA(hwnd, text, sizeof text);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, ListColor("color", {0, 0, 0}));
      HGDIOBJ font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
      r.left += 4;
      DrawTextA(dc, text, -1, &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
      SelectObject(dc, font);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETTEXT: {
      // The default procedure stores the text first, so the repaint finds the new one.
      LRESULT result = DefWindowProcA(hwnd, msg, wParam, lParam);
      InvalidateRect(hwnd, nullptr, FALSE);
      return result;
    }
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

HWND CreateSurveyLine(HWND parent) {
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = LineProc;
    wc.hInstance = ResourceInstance();
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kClass;
    // Stays false when registration fails, so the next call tries again.
    registered = RegisterClassA(&wc) != 0;
  }
  // Created without WS_VISIBLE and with no width: the caller has to size and show it.
  return CreateWindowExA(0, kClass, "", WS_CHILD, 0, 0, 0, kSurveyLineHeight, parent,
                         reinterpret_cast<HMENU>(kSurveyLineId), ResourceInstance(), nullptr);
}
