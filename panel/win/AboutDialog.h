#pragma once
// The about box (template 141): its three texts name the keys of the
// program's version resource whose values they show.

#include <string>

#include "ui/Dialog.h"

class AboutDialog : public Dialog {
 public:
  AboutDialog();

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(DataExchange& dx) override;

 private:
  std::string address_;
};
