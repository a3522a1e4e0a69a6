#pragma once
// Two-way data exchange between a dialog's controls and its members, one
// DoDataExchange per dialog: loading puts the members into the controls,
// saving reads them back with the checks a field asks for. The first field
// refused on saving shows its message (application title as caption), takes
// the focus and stops the exchange; UpdateData then returns false.

#include <windows.h>

#include <string>

class DataExchange {
 public:
  DataExchange(HWND dialog, bool saving) : dialog_(dialog), saving_(saving) {}
  DataExchange(const DataExchange&) = delete;
  DataExchange& operator=(const DataExchange&) = delete;

  bool Saving() const { return saving_; }
  bool Failed() const { return failed_; }
  HWND Dialog() const { return dialog_; }

  // An edit's text of at most maxChars characters: the control is limited
  // to it when loading, and a longer text is refused when saving.
  void Text(int id, std::string& value, size_t maxChars);
  // A decimal integer; with bounds, one between them (inclusive).
  void Int(int id, int& value);
  void Int(int id, int& value, int minimum, int maximum);
  // A check box: 0 unchecked, 1 checked, 2 indeterminate.
  void Check(int id, int& value);

  // The control's text, and the refusal of a field with its message (for
  // fields whose rules the dialog checks itself).
  std::string ItemText(int id) const;
  void Refuse(int id, const std::string& message);

  // Binds a control object to its dialog item once (any class with
  // GetSafeHwnd() and SubclassDlgItem(id, parent)).
  template <class C>
  void Control(int id, C& control) {
    if (!failed_ && !control.GetSafeHwnd()) control.SubclassDlgItem(id, dialog_);
  }

 private:
  HWND Item(int id) const { return ::GetDlgItem(dialog_, id); }

  HWND dialog_;
  bool saving_;
  bool failed_ = false;
};
