/*
 * Binds window handles to Control objects through a window property and a replaced window
 * procedure, and gathers repaints and text changes while a ControlChangesHeld exists. Proc finds
 * the object by its handle and passes the message to it; CallOriginal leads on to the procedure
 * Attach saved. Held changes belong to one thread and come out, texts first, when its last holder
 * goes.
 */
#include "ui/Control.h"

#include <string>
#include <utility>
#include <vector>

namespace {
constexpr const char* kControlProp = "Etheron.Control";

struct HeldChanges {
  int holders = 0;
  struct Window {
    HWND hwnd;
    bool erase;
  };
  std::vector<Window> windows;
  std::vector<std::pair<HWND, std::string>> texts;
};
// A thread that holds none (a recording's, a sound device's) invalidates at once.
thread_local HeldChanges held;
}  // namespace

ControlChangesHeld::ControlChangesHeld() {
  ++held.holders;
}

ControlChangesHeld::~ControlChangesHeld() {
  if (--held.holders == 0) ShowHeldChanges();
}

void SetWindowTextHeld(HWND hwnd, const char* text) {
  if (held.holders == 0) {
    SetWindowTextA(hwnd, text);
    return;
  }
  for (auto& waiting : held.texts)
    if (waiting.first == hwnd) {
      // The latest text wins, and the window is set only once.
      waiting.second = text;
      return;
    }
  held.texts.emplace_back(hwnd, text);
}

void ShowHeldChanges() {
  // A window that went meanwhile refuses both.
  std::vector<std::pair<HWND, std::string>> texts;
  // Setting a text runs window code that may queue more; the swap keeps the list being walked from
  // changing.
  texts.swap(held.texts);
  for (const auto& waiting : texts) SetWindowTextA(waiting.first, waiting.second.c_str());
  std::vector<HeldChanges::Window> windows;
  windows.swap(held.windows);
  for (const HeldChanges::Window& w : windows) InvalidateRect(w.hwnd, nullptr, w.erase);
}

Control::~Control() {
  Detach();
}

bool Control::SubclassDlgItem(int id, HWND parent) {
  HWND child = ::GetDlgItem(parent, id);
  return child && Attach(child);
}

bool Control::Attach(HWND hwnd) {
  // A bound window is refused: a second object would save Proc as its original procedure and
  // CallOriginal would loop.
  if (!IsWindow(hwnd) || FromHandle(hwnd)) return false;
  Detach();
  hwnd_ = hwnd;
  // Set before the procedure is replaced, because Proc finds the object through it.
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
  if (!hwnd_) return;
  if (held.holders == 0) {
    InvalidateRect(hwnd_, nullptr, erase);
    return;
  }
  for (HeldChanges::Window& w : held.windows)
    if (w.hwnd == hwnd_) {
      // One request with erase is enough: false then true repaints once, with erase.
      w.erase = w.erase || erase;
      return;
    }
  held.windows.push_back({hwnd_, erase});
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
    // Copied first, as Detach clears it and the window's last message must still reach it.
    WNDPROC original = self->original_;
    self->Detach();
    return CallWindowProcA(original, hwnd, msg, wParam, lParam);
  }
  return self->Dispatch(msg, wParam, lParam);
}
