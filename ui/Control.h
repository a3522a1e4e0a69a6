#pragma once
// A template's child window bound to an object (SubclassDlgItem, Attach),
// whose messages reach the object first; what it leaves goes on to the
// window's own procedure (CallOriginal). The binding ends when either the
// window or the object goes. The framework's Button and the skin library's
// controls derive from it.

#include <windows.h>

// While one lives on a thread, the invalidations of its controls wait for
// ShowHeldChanges (or the last one's end): a sweep tunes every 20 ms and
// paints only at its pump's pace, and under Wine each InvalidateRect is a
// trip to the server, 0.1 to 0.2 ms with the bus idle.
class ControlChangesHeld {
 public:
  ControlChangesHeld();
  ~ControlChangesHeld();
  ControlChangesHeld(const ControlChangesHeld&) = delete;
  ControlChangesHeld& operator=(const ControlChangesHeld&) = delete;
};
// A window's text set, or held as the invalidations are: the last one
// held for a window is set.
void SetWindowTextHeld(HWND hwnd, const char* text);
// Invalidates what waits and sets the texts that wait, before the thread
// paints.
void ShowHeldChanges();

class Control {
 public:
  Control() = default;
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // Binds to the parent's child `id`; false when there is none.
  bool SubclassDlgItem(int id, HWND parent);
  // False when hwnd is no window or is bound already.
  bool Attach(HWND hwnd);
  void Detach();
  HWND GetSafeHwnd() const { return hwnd_; }
  HWND GetParent() const { return hwnd_ ? ::GetParent(hwnd_) : nullptr; }
  int GetDlgCtrlID() const { return hwnd_ ? ::GetDlgCtrlID(hwnd_) : 0; }
  void Invalidate(bool erase = true) const;

  // The object bound to hwnd, or null.
  static Control* FromHandle(HWND hwnd);

 protected:
  // Once bound, before any message.
  virtual void OnAttach() {}
  // Sees every message before WindowProc (a hook for the whole family).
  virtual LRESULT Dispatch(UINT msg, WPARAM wParam, LPARAM lParam) { return WindowProc(msg, wParam, lParam); }
  // Every message of the window; the default is the window's own handling.
  virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT CallOriginal(UINT msg, WPARAM wParam, LPARAM lParam);

  HWND hwnd_ = nullptr;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  WNDPROC original_ = nullptr;
};
