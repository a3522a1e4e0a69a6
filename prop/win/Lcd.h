#pragma once
// An LCD: text drawn from a strip of glyph cells; WM_GETTEXT returns what
// it shows. A screen reader reads it as static text named by what it shows,
// or by the words the program gives it (setAccessibleName: the frequency
// display's "102.90 megahertz, Europa+").

#include <windows.h>

#include <string>

#include "prop/win/SkinControl.h"
#include "prop/win/SkinPaint.h"

class CLcd : public SkinControl {
 public:
  static const PropClass classCLcd;
  const PropClass* GetRuntimeClass() const override { return &classCLcd; }
  void ApplySkin(const SkinSection& skin, const std::string& folder) override;

  // Shows a number in the skin's format, with the current separator.
  void setValue(int value);

  LONG AccessibleRole() const override;
  std::string AccessibleName() const override;
  LONG AccessibleState(LONG standard) const override;

  // What the display shows; the program may write it directly (then
  // invalidate).
  std::string text;
  char separator = '.';

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Draw(HDC dc, const RECT& client) override;
  bool TakesMouse() const override { return false; }

 private:
  void Show(const std::string& shown);
  HBITMAP glyphs_ = nullptr;
  std::string chars_;
  LcdFormat format_;
  COLORREF color_ = RGB(0, 255, 0);
  TransparentLayer shown_;  // the glyphs of `text`, composed once
};
