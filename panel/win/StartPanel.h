#pragma once
// The window the skin loop runs until the front panel takes its place:
// template 102 with the current skin applied, its icon, the next-skin
// command and the standard close. Nothing of the radio is behind it.

#include "prop/win/SkinDlg.h"

class StartPanel : public CSkinDlg {
 public:
  StartPanel();

 protected:
  BOOL OnInitDialog() override;

 private:
  void OnNextSkin();
  HICON icon_;
};
