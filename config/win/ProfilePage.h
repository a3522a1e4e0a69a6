#pragma once
// What the tuner page and the card page share: a property page with the
// profile combo box (the profiles of the settings file that hold a marker
// key), the preselection by the main section's name key, the refusal of a
// name no later read would find, and the hand-back to the program's window
// after an apply.

#include <functional>
#include <string>

#include "config/ConfigFields.h"
#include "ui/DataExchange.h"
#include "ui/PropertySheet.h"

class ProfilePage : public PropertyPage {
 public:
  // cardReopened: called after each apply, with the card open or not.
  ProfilePage(int templateId, const char* markerKey, const char* nameKey, const char* defaultName,
              std::function<void()> cardReopened);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnApply() override;

  // The chosen or typed name (at most 99 characters).
  std::string ProfileName() const;
  // Fills the list and selects the entry equal to name (any case); false
  // when none is.
  bool FillAndSelect(const std::string& name);
  // The profile chosen in the list, else the typed name: loads it, shows
  // it, marks the page modified and refreshes the bit-field buttons.
  void LoadChosen();
  // The name, checked when saving.
  void ExchangeName(DataExchange& dx);
  // Marks the page modified and refreshes the bit-field buttons.
  void OnEdited();
  // An edit's field, shown and read back by the rules of its kind.
  template <typename T>
  static void ExchangeField(DataExchange& dx, int editId, FieldKind kind, T& field) {
    if (dx.Failed()) return;
    if (!dx.Saving()) {
      SetDlgItemTextA(dx.Dialog(), editId, FormatField(kind, field).c_str());
      return;
    }
    FieldRead read = ReadField(kind, dx.ItemText(editId));
    if (!read.value) return dx.Refuse(editId, read.message);
    field = static_cast<T>(*read.value);
  }

  virtual void Load(const std::string& name) = 0;
  virtual void Apply(const std::string& name) = 0;
  virtual void RefreshBits() = 0;
  // Binds the page's controls and sets them up before the first load.
  virtual void SetUpControls() = 0;

 private:
  void OnProfileChosen();
  LRESULT OnMarkModified(WPARAM, LPARAM);
  const char* markerKey_;
  const char* nameKey_;
  const char* defaultName_;
  std::function<void()> cardReopened_;
};
