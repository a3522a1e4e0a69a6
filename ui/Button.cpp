/*
 * Narrows the control lookup to buttons; other bound types give null.
 */
#include "ui/Button.h"

Button* Button::FromHandle(HWND hwnd) {
  return dynamic_cast<Button*>(Control::FromHandle(hwnd));
}
