#pragma once
// The skinned controls. Each binds to an existing child window (a template
// item) by id, takes its look from the window's skin section and answers the
// standard control messages, so that automation and screen readers can read
// it: WM_GETTEXT on labels and LCDs, BM_GETCHECK/BM_SETCHECK/BM_CLICK on
// buttons, TBM_GETPOS/TBM_GETRANGEMIN/TBM_GETRANGEMAX/TBM_SETPOS on sliders.
// A disabled control is a disabled window.

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "prop/PropProfile.h"
#include "prop/win/SkinPaint.h"

// A class tag that tells which skinned control a window is.
struct PropClass {
  const char* name;
};

class SkinControl {
 public:
  SkinControl() = default;
  virtual ~SkinControl();
  SkinControl(const SkinControl&) = delete;
  SkinControl& operator=(const SkinControl&) = delete;

  // Binds to the parent's child `id`; false when there is none.
  bool SubclassDlgItem(int id, HWND parent);
  bool Attach(HWND hwnd);
  void Detach();
  HWND GetSafeHwnd() const { return hwnd_; }
  int GetDlgCtrlID() const { return hwnd_ ? ::GetDlgCtrlID(hwnd_) : 0; }
  void Invalidate(bool erase = true) const;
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

 protected:
  virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
  // Drawing on a buffer that already holds the parent's background.
  virtual void Draw(HDC, const RECT&) {}
  // Whether mouse clicks belong to the control (else they reach the parent).
  virtual bool TakesMouse() const { return true; }
  LRESULT CallOriginal(UINT msg, WPARAM wParam, LPARAM lParam);
  void Notify(UINT message, WPARAM wParam) const;

  HWND hwnd_ = nullptr;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  bool DesignDrag(UINT msg, WPARAM wParam, LPARAM lParam);
  WNDPROC original_ = nullptr;
  bool designDragging_ = false;
  POINT designGrab_{};
  POINT designOrigin_{};
};

class CBMPButton : public SkinControl {
 public:
  static const PropClass classCBMPButton;
  const PropClass* GetRuntimeClass() const override { return &classCBMPButton; }
  void ApplySkin(const SkinSection& skin, const std::string& folder) override;

  // Lit state, read and written by the program (invalidate after writing).
  bool lit = false;
  // A toggle button (skin key "toggle") flips `lit` before it reports a click.
  bool toggle = false;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Draw(HDC dc, const RECT& client) override;

 private:
  void Click();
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

class CLabel : public SkinControl {
 public:
  static const PropClass classCLabel;
  const PropClass* GetRuntimeClass() const override { return &classCLabel; }
  void ApplySkin(const SkinSection& skin, const std::string& folder) override;

  void setText(const std::string& text);
  // Shows `text` for `ms` milliseconds in place of the label's own text.
  void showHint(const std::string& text, int ms);
  const std::string& Shown() const { return hinting_ ? hint_ : text_; }

  COLORREF textColor = RGB(255, 255, 255);
  COLORREF defaultTextColor = RGB(255, 255, 255);

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Draw(HDC dc, const RECT& client) override;
  bool TakesMouse() const override { return false; }

 private:
  std::string text_;
  std::string hint_;
  bool hinting_ = false;
  HFONT font_ = nullptr;
  UINT align_ = DT_LEFT;
};

class CLcd : public SkinControl {
 public:
  static const PropClass classCLcd;
  const PropClass* GetRuntimeClass() const override { return &classCLcd; }
  void ApplySkin(const SkinSection& skin, const std::string& folder) override;

  // Shows a number in the skin's format, with the current separator.
  void setValue(int value);

  // What the display shows; the program may write it directly (then
  // invalidate).
  std::string text;
  char separator = '.';

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Draw(HDC dc, const RECT& client) override;
  bool TakesMouse() const override { return false; }

 private:
  HBITMAP glyphs_ = nullptr;
  std::string chars_;
  LcdFormat format_;
  COLORREF color_ = RGB(0, 255, 0);
  TransparentLayer shown_;  // the glyphs of `text`, composed once
};

// maximum, minimum and a page step for clicks on the track.
struct SliderRange {
  int maximum = 100;
  int minimum = 0;
  int page = 1;
};

class CSlider : public SkinControl {
 public:
  static const PropClass classCSlider;
  const PropClass* GetRuntimeClass() const override { return &classCSlider; }
  void ApplySkin(const SkinSection& skin, const std::string& folder) override;

  // Moves the thumb (clamped to the range). A plain setPos tells nobody, so
  // that following the mixer never echoes back into it; with asMove a change
  // reaches the parent as WM_HSCROLL, as a user's move does.
  void setPos(int pos, bool asMove = false);
  int GetPos() const { return pos; }

  int pos = 0;
  SliderRange range;
  bool centred = false;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Draw(HDC dc, const RECT& client) override;

 private:
  SliderGeometry Geometry() const;
  void MoveTo(int newPos, WORD code);
  HBITMAP track_ = nullptr;
  HBITMAP thumb_ = nullptr;
  int edge_ = 3;
  TransparentLayer trackFace_;  // the nine-slice track at the control's size
  bool dragging_ = false;
  bool notifying_ = false;
};

// The owner-drawn list view; the skinned window hands it WM_DRAWITEM.
class CListCtl : public SkinControl {
 public:
  static const PropClass classCListCtl;
  const PropClass* GetRuntimeClass() const override { return &classCListCtl; }
  void ApplySkin(const SkinSection& skin, const std::string& folder) override;

  int InsertColumn(int column, const char* heading, int format, int width) const;
  int InsertItem(int item, const char* text) const;
  BOOL SetItemText(int item, int subItem, const char* text) const;
  std::string GetItemText(int item, int subItem) const;
  BOOL SetItemState(int item, UINT state, UINT mask) const;
  UINT GetItemState(int item, UINT mask) const;
  int GetNextItem(int start, UINT flags) const;
  int GetItemCount() const;
  BOOL DeleteItem(int item) const;
  BOOL EnsureVisible(int item) const;
  // The row whose first column equals text (ignoring case), or -1.
  int FindItem(const char* text, int start = -1) const;
  void SetExtendedStyle(DWORD style) const;
  void DrawItem(const DRAWITEMSTRUCT& item) const;

  COLORREF textColor = RGB(220, 220, 220);
  COLORREF backColor = RGB(0, 0, 0);
  COLORREF selTextColor = RGB(0, 0, 0);
  COLORREF selBackColor = RGB(0, 200, 0);
  // The column headings (skin keys headColor, headBack).
  COLORREF headTextColor = RGB(220, 220, 220);
  COLORREF headBackColor = RGB(48, 48, 48);

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  // The header's custom drawing: headings in the skin's colours.
  LRESULT DrawHeader(NMCUSTOMDRAW& draw) const;
  HFONT font_ = nullptr;
};
