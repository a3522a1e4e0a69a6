#pragma once
// A stereo level meter: two bars, left above right, in the skin's "meter"
// colours; WM_GETTEXT returns the levels in words ("left -12 dB, right
// -14 dB"), which a screen reader reads as its name and value. It raises no
// event for each change: a meter moves many times a second.

#include <windows.h>

#include <string>

#include "prop/win/SkinControl.h"

class CLevelMeter : public SkinControl {
 public:
  static const PropClass classCLevelMeter;
  const PropClass* GetRuntimeClass() const override { return &classCLevelMeter; }
  void ApplySkin(const SkinSection& skin, const std::string& folder) override;

  // Fractions 0 .. 1 of the bars' length, and the words for them.
  void setLevels(double left, double right, const std::string& text);

  LONG AccessibleRole() const override;
  LONG AccessibleState(LONG standard) const override { return TextState(standard); }
  bool AccessibleValue(std::string& value) const override;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Draw(HDC dc, const RECT& client) override;
  bool TakesMouse() const override { return false; }

 private:
  double left_ = 0, right_ = 0;
  std::string text_;
  COLORREF lit_ = RGB(90, 255, 160);
  COLORREF back_ = RGB(22, 48, 34);
};
