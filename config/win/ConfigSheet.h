#pragma once
// CConfigPS: the modal sheet "Etheron Config" with the tuner page and the
// card page. Pages the user never opened take no part in OK or Apply; the
// applies run in page order, and a refused field stops them all.

#include <windows.h>

#include <functional>

#include "config/win/CardPage.h"
#include "config/win/TunerPage.h"
#include "ui/PropertySheet.h"

class CConfigPS : public PropertySheetDialog {
 public:
  // cardReopened: called once after the applies of each OK or Apply, with
  // whether to say that the card is missing. owner: the window the sheet is
  // modal to.
  explicit CConfigPS(HWND owner = nullptr, std::function<void(bool sayMissing)> cardReopened = nullptr);

  TunerPage tunerPage;
  CardPage cardPage;

 private:
  void PageApplied(const PropertyPage& page);
  std::function<void(bool)> cardReopened_;
};

// The panel's right-button release: a new sheet each time, run modally to
// owner (disabled meanwhile); cardReopened as above (the panel shows the
// card anew).
void RunConfigSheet(HWND owner, const std::function<void(bool sayMissing)>& cardReopened);
