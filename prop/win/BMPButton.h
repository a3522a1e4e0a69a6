#pragma once
// A bitmap button: three faces (plain, pressed, lit) from one nine-slice
// bitmap, a caption, and a lit state read through BM_GETCHECK. A screen
// reader reads a push button named by its caption, checked while lit.

#include <windows.h>

#include <string>

#include "prop/win/SkinControl.h"

class CBMPButton : public SkinControl {
 public:
  static const PropClass classCBMPButton;
  const PropClass* GetRuntimeClass() const override { return &classCBMPButton; }
  void ApplySkin(const SkinSection& skin, const std::string& folder) override;

  // Lit state, read and written by the program (invalidate after writing).
  bool lit = false;
  // A toggle button (skin key "toggle") flips `lit` before it reports a click.
  bool toggle = false;

  LONG AccessibleRole() const override;
  // The caption the skin draws, else the window's own text.
  std::string AccessibleName() const override;
  LONG AccessibleState(LONG standard) const override;
  const char* AccessibleAction() const override { return "Press"; }
  bool DoAccessibleAction() const override;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Draw(HDC dc, const RECT& client) override;

 private:
  void Click();
  void SetLit(bool on);
  HBITMAP face_ = nullptr;
  int edge_ = 4;
  std::string text_;
  COLORREF textColor_ = RGB(255, 255, 255);
  COLORREF litColor_ = RGB(255, 255, 0);
  HFONT font_ = nullptr;
  bool pressed_ = false;   // button held down
  bool inside_ = false;    // pointer over the button while held
  bool hovering_ = false;  // focus notification 6 sent, 7 pending
};
