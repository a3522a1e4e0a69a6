#pragma once
// The framework's button control: a template's button item bound to an
// object (SubclassDlgItem), whose messages reach WindowProc first. An
// owner-drawn button draws in DrawItem: the dialog that owns it hands the
// WM_DRAWITEM it receives back to the button.

#include <windows.h>

class Button {
 public:
  Button() = default;
  virtual ~Button();
  Button(const Button&) = delete;
  Button& operator=(const Button&) = delete;

  // Binds to the parent's child `id`; false when there is none.
  bool SubclassDlgItem(int id, HWND parent);
  HWND GetSafeHwnd() const { return hwnd_; }
  HWND GetParent() const { return hwnd_ ? ::GetParent(hwnd_) : nullptr; }
  void Invalidate(bool erase = true) const;

  // The button bound to hwnd, or null.
  static Button* FromHandle(HWND hwnd);
  virtual void DrawItem(const DRAWITEMSTRUCT&) {}

 protected:
  // Every message of the window; the default is the button's own handling.
  virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT CallOriginal(UINT msg, WPARAM wParam, LPARAM lParam);

  HWND hwnd_ = nullptr;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void Detach();
  WNDPROC original_ = nullptr;
};
