#include "ui/MessageBox.h"

#include "ui/Application.h"

int ShowAppMessage(const std::string& text, unsigned style) {
  return CurrentHost().ShowMessage(text, ApplicationTitle(), style);
}
