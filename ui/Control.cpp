#include "ui/Control.h"

namespace {
constexpr const char* kControlProp = "Etheron.Control";
}  // namespace

Control::~Control() {
  Detach();
}

bool Control::SubclassDlgItem(int id, HWND parent) {
  HWND child = ::GetDlgItem(parent, id);
  return child && Attach(child);
}

bool Control::Attach(HWND hwnd) {
  if (!IsWindow(hwnd) || FromHandle(hwnd)) return false;
  Detach();
  hwnd_ = hwnd;
  SetPropA(hwnd, kControlProp, this);
  original_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Control::Proc)));
  OnAttach();
  return true;
}

void Control::Detach() {
  if (!hwnd_) return;
  if (IsWindow(hwnd_)) {
    SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
    RemovePropA(hwnd_, kControlProp);
  }
  hwnd_ = nullptr;
  original_ = nullptr;
}

void Control::Invalidate(bool erase) const {
  if (hwnd_) InvalidateRect(hwnd_, nullptr, erase);
}

Control* Control::FromHandle(HWND hwnd) {
  return hwnd ? static_cast<Control*>(GetPropA(hwnd, kControlProp)) : nullptr;
}

LRESULT Control::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  return CallOriginal(msg, wParam, lParam);
}

LRESULT Control::CallOriginal(UINT msg, WPARAM wParam, LPARAM lParam) {
  return CallWindowProcA(original_, hwnd_, msg, wParam, lParam);
}

LRESULT CALLBACK Control::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Control* self = FromHandle(hwnd);
  if (!self) return DefWindowProcA(hwnd, msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    WNDPROC original = self->original_;
    self->Detach();
    return CallWindowProcA(original, hwnd, msg, wParam, lParam);
  }
  return self->Dispatch(msg, wParam, lParam);
}
