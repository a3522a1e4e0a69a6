#pragma once
// A row of LEDs, one per bit of a hex value held in an edit of the same
// page: a click toggles the bit under the mouse, sounds a tone and writes
// the value back into the edit; bits outside the mask show a cross. The
// button answers WM_GETTEXT with its value as hex text.

#include <windows.h>

#include "config/BitField.h"
#include "ui/Button.h"

// Sent by a page to its descendants once it is set up.
constexpr UINT kInitialUpdateMessage = 0x0364;

class BitFieldButton : public Button {
 public:
  // Dialog item id of the tied edit in the same parent.
  int editId = 0;
  BitField bits;  // bit count 8, value 0, mask all ones

  // value := the edit's text as hex (strtoul rules); repaints.
  void ReadFromEdit();
  // mask := the other button's value, then ReadFromEdit.
  void SetMaskFrom(const BitFieldButton& other);
  void DrawItem(const DRAWITEMSTRUCT& item) override;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void ToggleAt(int x);
};
