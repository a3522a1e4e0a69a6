#pragma once
// The framework's button control: a template's button item bound to an
// object. An owner-drawn button draws in DrawItem: the dialog that owns it
// hands the WM_DRAWITEM it receives back to the button.

#include "ui/Control.h"

class Button : public Control {
 public:
  // The button bound to hwnd, or null.
  static Button* FromHandle(HWND hwnd);
  virtual void DrawItem(const DRAWITEMSTRUCT&) {}
};
