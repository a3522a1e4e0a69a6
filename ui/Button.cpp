#include "ui/Button.h"

namespace {
constexpr const char* kButtonProp = "Etheron.Button";
}  // namespace

Button::~Button() {
  Detach();
}

bool Button::SubclassDlgItem(int id, HWND parent) {
  HWND child = ::GetDlgItem(parent, id);
  if (!child || FromHandle(child)) return false;
  Detach();
  hwnd_ = child;
  SetPropA(child, kButtonProp, this);
  original_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Button::Proc)));
  return true;
}

void Button::Detach() {
  if (!hwnd_) return;
  if (IsWindow(hwnd_)) {
    SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
    RemovePropA(hwnd_, kButtonProp);
  }
  hwnd_ = nullptr;
  original_ = nullptr;
}

void Button::Invalidate(bool erase) const {
  if (hwnd_) InvalidateRect(hwnd_, nullptr, erase);
}

Button* Button::FromHandle(HWND hwnd) {
  return hwnd ? static_cast<Button*>(GetPropA(hwnd, kButtonProp)) : nullptr;
}

LRESULT Button::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  return CallOriginal(msg, wParam, lParam);
}

LRESULT Button::CallOriginal(UINT msg, WPARAM wParam, LPARAM lParam) {
  return CallWindowProcA(original_, hwnd_, msg, wParam, lParam);
}

LRESULT CALLBACK Button::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Button* self = FromHandle(hwnd);
  if (!self) return DefWindowProcA(hwnd, msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    WNDPROC original = self->original_;
    self->Detach();
    return CallWindowProcA(original, hwnd, msg, wParam, lParam);
  }
  return self->WindowProc(msg, wParam, lParam);
}
