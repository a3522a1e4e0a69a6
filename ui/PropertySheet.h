#pragma once
// A modal property sheet over pages that are dialogs of their own. Leaving a
// page saves its fields (OnKillActive), so a refused field keeps the user on
// it; OK and Apply then call OnApply on every page that was created.

#include <windows.h>

#include <string>
#include <vector>

#include "ui/Dialog.h"

class PropertyPage : public Dialog {
 public:
  explicit PropertyPage(int templateId) : Dialog(templateId) {}

  // Marks the sheet's Apply button.
  void SetModified(bool changed = true);
  // An icon resource shown on the page's tab (0: none); set before the run.
  void SetTabIcon(int iconId) { tabIconId_ = iconId; }

 protected:
  virtual BOOL OnSetActive() { return TRUE; }
  // Default: UpdateData(true); false keeps the user on the page.
  virtual BOOL OnKillActive();
  // False refuses the apply and keeps the sheet open on this page.
  virtual BOOL OnApply() { return TRUE; }
  virtual void OnReset() {}
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  friend class PropertySheetDialog;
  static INT_PTR CALLBACK StartPageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  int tabIconId_ = 0;
};

class PropertySheetDialog {
 public:
  PropertySheetDialog(std::string caption, HWND parent = nullptr, int startPage = 0);
  virtual ~PropertySheetDialog() = default;
  PropertySheetDialog(const PropertySheetDialog&) = delete;
  PropertySheetDialog& operator=(const PropertySheetDialog&) = delete;

  void AddPage(PropertyPage* page) { pages_.push_back(page); }
  // IDOK after OK, IDCANCEL after Cancel (or -1 when it could not be shown).
  INT_PTR DoModal();
  HWND GetSafeHwnd() const { return hwnd_; }

 private:
  static int CALLBACK Callback(HWND hwnd, UINT msg, LPARAM lParam);
  std::string caption_;
  HWND parent_;
  int startPage_;
  std::vector<PropertyPage*> pages_;
  HWND hwnd_ = nullptr;
};
