#include "ui/PropertySheet.h"

#include <commctrl.h>
#include <prsht.h>

#include "ui/Application.h"

namespace {
thread_local PropertySheetDialog* opening = nullptr;
}  // namespace

void PropertyPage::SetModified(bool changed) {
  if (hwnd_)
    SendMessageA(GetParent(hwnd_), changed ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(hwnd_), 0);
}

BOOL PropertyPage::OnKillActive() {
  return UpdateData(true);
}

BOOL PropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  switch (header->code) {
    case PSN_SETACTIVE:
      *result = OnSetActive() ? 0 : -1;
      return TRUE;
    case PSN_KILLACTIVE:
      *result = OnKillActive() ? FALSE : TRUE;  // TRUE keeps the page
      return TRUE;
    case PSN_APPLY:
      *result = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
      return TRUE;
    case PSN_RESET:
      OnReset();
      *result = 0;
      return TRUE;
    default:
      return Dialog::OnNotify(wParam, lParam, result);
  }
}

INT_PTR CALLBACK PropertyPage::StartPageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_INITDIALOG) return FALSE;
  // A page receives its PROPSHEETPAGE, whose lParam carries the page.
  auto* page = reinterpret_cast<const PROPSHEETPAGEA*>(lParam);
  return StartProc(hwnd, msg, wParam, page->lParam);
}

PropertySheetDialog::PropertySheetDialog(std::string caption, HWND parent, int startPage)
    : caption_(std::move(caption)), parent_(parent), startPage_(startPage) {}

int CALLBACK PropertySheetDialog::Callback(HWND hwnd, UINT msg, LPARAM) {
  if (msg == PSCB_INITIALIZED && opening) opening->hwnd_ = hwnd;
  return 0;
}

INT_PTR PropertySheetDialog::DoModal() {
  static const bool commonControls = [] {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
    return InitCommonControlsEx(&icc) != FALSE;
  }();
  (void)commonControls;
  std::vector<PROPSHEETPAGEA> pages(pages_.size());
  for (size_t i = 0; i < pages_.size(); ++i) {
    PROPSHEETPAGEA& p = pages[i];
    p = {};
    p.dwSize = sizeof p;
    p.dwFlags = PSP_DEFAULT;
    p.hInstance = ResourceInstance();
    p.pszTemplate = MAKEINTRESOURCEA(pages_[i]->TemplateId());
    p.pfnDlgProc = PropertyPage::StartPageProc;
    p.lParam = reinterpret_cast<LPARAM>(pages_[i]);
    if (pages_[i]->tabIconId_) {
      p.dwFlags |= PSP_USEICONID;
      p.pszIcon = MAKEINTRESOURCEA(pages_[i]->tabIconId_);
    }
  }
  PROPSHEETHEADERA header{};
  header.dwSize = sizeof header;
  header.dwFlags = PSH_PROPSHEETPAGE | PSH_USECALLBACK;
  header.hwndParent = parent_;
  header.hInstance = ResourceInstance();
  header.pszCaption = caption_.c_str();
  header.nPages = static_cast<UINT>(pages.size());
  header.nStartPage = static_cast<UINT>(startPage_);
  header.ppsp = pages.data();
  header.pfnCallback = Callback;
  PropertySheetDialog* outer = opening;
  opening = this;
  INT_PTR result = PropertySheetA(&header);
  opening = outer;
  hwnd_ = nullptr;
  // PropertySheetA gives a positive value after OK and 0 after Cancel.
  if (result < 0) return -1;
  return result > 0 ? IDOK : IDCANCEL;
}
