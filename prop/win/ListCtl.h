#pragma once
// The owner-drawn list view in the skin's colours, headings included; a
// real list view underneath, so that LVM_ messages read and drive it.

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "prop/win/SkinControl.h"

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
