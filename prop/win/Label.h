#pragma once
// A line of text in the skin's font and colour, with a timed hint in its
// place; WM_GETTEXT returns what it shows, a screen reader reads it as
// static text and hears each change of it.

#include <windows.h>

#include <string>

#include "prop/win/SkinControl.h"

class CLabel : public SkinControl {
 public:
  static const PropClass classCLabel;
  const PropClass* GetRuntimeClass() const override { return &classCLabel; }
  void ApplySkin(const SkinSection& skin, const std::string& folder) override;

  void setText(const std::string& text);
  // Shows `text` for `ms` milliseconds in place of the label's own text.
  void showHint(const std::string& text, int ms);
  const std::string& Shown() const { return hinting_ ? hint_ : text_; }

  LONG AccessibleRole() const override;
  LONG AccessibleState(LONG standard) const override { return TextState(standard); }

  COLORREF textColor = RGB(255, 255, 255);
  COLORREF defaultTextColor = RGB(255, 255, 255);

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Draw(HDC dc, const RECT& client) override;
  bool TakesMouse() const override { return false; }

 private:
  // Repaints and tells readers when what the label shows has changed.
  void Shows(const std::string& before);
  std::string text_;
  std::string hint_;
  bool hinting_ = false;
  HFONT font_ = nullptr;
  UINT align_ = DT_LEFT;
};
