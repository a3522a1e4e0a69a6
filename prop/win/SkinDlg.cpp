/*
 * Connects a dialog to its SkinWindow: the skin is applied at initialisation, then gets first say
 * on messages other than the left-button, mouse-move and size ones. Those three mouse messages go
 * to virtual handlers, whose defaults drag the window through BeginDrag, Drag and EndDrag.
 */
#include "prop/win/SkinDlg.h"

#include <windowsx.h>

CSkinDlg::CSkinDlg(int templateId, HWND parent) : CSkinDlg(templateId, parent, false) {}

CSkinDlg::CSkinDlg(int templateId, HWND parent, bool resizable)
    : Dialog(templateId, parent), skin_(*this, resizable) {}

void CSkinDlg::GetRect(RECT* rect) const {
  if (!GetWindowRect(hwnd_, rect)) SetRectEmpty(rect);
}

BOOL CSkinDlg::OnInitDialog() {
  BOOL result = Dialog::OnInitDialog();
  skin_.Apply(hwnd_);
  return result;
}

BOOL CSkinDlg::PreTranslateMessage(MSG* msg) {
  return Dialog::PreTranslateMessage(msg);
}

void CSkinDlg::OnLButtonDown(UINT, POINT point) {
  // Packs the point back into the form a mouse message carries: -5,20 becomes 0x0014FFFB.
  skin_.BeginDrag(MAKELPARAM(point.x, point.y));
}

void CSkinDlg::OnMouseMove(UINT, POINT point) {
  skin_.Drag(MAKELPARAM(point.x, point.y));
}

void CSkinDlg::OnLButtonUp(UINT, POINT) {
  skin_.EndDrag();
}

void CSkinDlg::OnSize(UINT, int, int) {}

LRESULT CSkinDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (msg) {
    case WM_LBUTTONDOWN:
      OnLButtonDown(static_cast<UINT>(wParam), point);
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(static_cast<UINT>(wParam), point);
      return 0;
    case WM_LBUTTONUP:
      OnLButtonUp(static_cast<UINT>(wParam), point);
      return 0;
    case WM_SIZE: {
      // The skin's answer is dropped so that the dialog also sees the size; OnSize runs last,
      // after both have handled it.
      LRESULT ignored = 0;
      skin_.HandleMessage(msg, wParam, lParam, ignored);
      LRESULT result = Dialog::WindowProc(msg, wParam, lParam);
      OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      return result;
    }
    default: {
      LRESULT result = 0;
      if (skin_.HandleMessage(msg, wParam, lParam, result)) return result;
      return Dialog::WindowProc(msg, wParam, lParam);
    }
  }
}

CRSkinDlg::CRSkinDlg(int templateId, HWND parent) : CSkinDlg(templateId, parent, true) {}
