#include "prop/win/LevelMeter.h"

#include <oleacc.h>

#include <algorithm>
#include <cmath>

#include "prop/win/SkinPaint.h"

const PropClass CLevelMeter::classCLevelMeter = {"CLevelMeter"};

void CLevelMeter::ApplySkin(const SkinSection& skin, const std::string&) {
  int id = GetDlgCtrlID();
  lit_ = ToColorRef(skin.StyleColor(id, "meter", "color", {90, 255, 160}));
  back_ = ToColorRef(skin.StyleColor(id, "meter", "back", {22, 48, 34}));
  Invalidate();
}

LONG CLevelMeter::AccessibleRole() const { return ROLE_SYSTEM_STATICTEXT; }

bool CLevelMeter::AccessibleValue(std::string& value) const {
  value = text_;
  return true;
}

void CLevelMeter::setLevels(double left, double right, const std::string& text) {
  auto unit = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; };
  left = unit(left);
  right = unit(right);
  if (left == left_ && right == right_ && text == text_) return;
  left_ = left;
  right_ = right;
  text_ = text;
  Invalidate(false);
}

LRESULT CLevelMeter::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_GETTEXT:
      return CopyText(text_, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(text_.size());
    default:
      return SkinControl::WindowProc(msg, wParam, lParam);
  }
}

void CLevelMeter::Draw(HDC dc, const RECT& client) {
  int height = client.bottom - client.top;
  int width = client.right - client.left;
  // Two bars with a pixel's gap, of whatever height the skin gives.
  int bar = std::max(1, (height - 1) / 2);
  HBRUSH back = CreateSolidBrush(back_);
  HBRUSH lit = CreateSolidBrush(IsWindowEnabled(hwnd_) ? lit_ : RGB(128, 128, 128));
  double levels[2] = {left_, right_};
  for (int side = 0; side < 2; ++side) {
    int top = client.top + side * (height - bar);
    RECT whole = {client.left, top, client.right, top + bar};
    FillRect(dc, &whole, back);
    RECT shown = whole;
    shown.right = client.left + static_cast<int>(std::lround(width * levels[side]));
    if (shown.right > shown.left) FillRect(dc, &shown, lit);
  }
  DeleteObject(lit);
  DeleteObject(back);
}
