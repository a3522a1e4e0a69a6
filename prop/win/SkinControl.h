#pragma once
// What every skinned control shares. Each binds to an existing child window
// (a template item) by id, takes its look from the window's skin section and
// answers the standard control messages, so that automation and screen
// readers can read it. A disabled control is a disabled window.

#include <windows.h>

#include <string>

#include "prop/PropProfile.h"
#include "ui/Control.h"

// A class tag that tells which skinned control a window is.
struct PropClass {
  const char* name;
};

class SkinControl : public Control {
 public:
  BOOL SetWindowPos(HWND after, int x, int y, int cx, int cy, UINT flags) const;
  void EnableWindow(bool enable) const;

  // The control bound to hwnd, or null.
  static SkinControl* FromHandle(HWND hwnd);
  // The class tag of a window's control, or null for any other window.
  static const PropClass* ClassOf(HWND hwnd);
  virtual const PropClass* GetRuntimeClass() const = 0;

  // Takes the control's look from its window's skin (called by the skinned
  // window, also when the control binds after the skin was applied).
  virtual void ApplySkin(const SkinSection& skin, const std::string& folder) = 0;

  // What a screen reader is told (WM_GETOBJECT, prop/win/SkinAccessible.h):
  // the role of the control kind it stands for, 0 to leave the window to the
  // standard object (a real list view needs nothing more).
  virtual LONG AccessibleRole() const { return 0; }
  // The name; what WM_GETTEXT returns unless a kind knows better.
  virtual std::string AccessibleName() const;
  // Words a reader speaks in place of that name (a button's function where
  // its caption is a glyph, the frequency display's "102.90 megahertz");
  // empty returns to it. A change raises EVENT_OBJECT_NAMECHANGE.
  void setAccessibleName(const std::string& name);
  // What a reader is told: the words set, else AccessibleName().
  std::string SpokenName() const;
  // The value, false for none of the control's own.
  virtual bool AccessibleValue(std::string&) const { return false; }
  // The state, from the standard object's.
  virtual LONG AccessibleState(LONG standard) const { return standard; }
  // The default action's name and doing it, null for none of its own.
  virtual const char* AccessibleAction() const { return nullptr; }
  virtual bool DoAccessibleAction() const { return false; }

 protected:
  void OnAttach() override;
  LRESULT Dispatch(UINT msg, WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // Drawing on a buffer that already holds the parent's background.
  virtual void Draw(HDC, const RECT&) {}
  // Whether mouse clicks belong to the control (else they reach the parent).
  virtual bool TakesMouse() const { return true; }
  void Notify(UINT message, WPARAM wParam) const;
  // Tells screen readers that the name, value or state changed
  // (EVENT_OBJECT_NAMECHANGE, ...).
  void RaiseEvent(DWORD event) const;
  // A text's state: what the window tells (hidden, disabled), read-only and
  // never focusable, whatever the button underneath says.
  static LONG TextState(LONG standard);

  // The skin's "<kind>.font/fontSize/bold" for this control.
  static HFONT StyleFont(const SkinSection& skin, int id, const char* kind, int defaultSize);
  // The skin's bitmap `prop`, or null when the skin names none.
  static HBITMAP StyleBitmap(const SkinSection& skin, int id, const char* kind, const char* prop,
                             const std::string& folder);
  // WM_GETTEXT's answer: text copied into the buffer, truncated to its size.
  static LRESULT CopyText(const std::string& text, WPARAM size, LPARAM buffer);
  bool HasSpokenName() const { return !spokenName_.empty(); }

 private:
  bool DesignDrag(UINT msg, WPARAM wParam, LPARAM lParam);
  bool designDragging_ = false;
  POINT designGrab_{};
  POINT designOrigin_{};
  std::string spokenName_;
};
