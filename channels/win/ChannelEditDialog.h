#pragma once
// The modal dialog of one channel's three texts (template 104). It checks
// nothing beyond the length of each field (100 characters, or the text it
// opened with when longer); the channel list converts them.

#include <string>

#include "ui/Dialog.h"

class ChannelEditDialog : public Dialog {
 public:
  explicit ChannelEditDialog(HWND parent);

  std::string number;
  std::string frequency;
  std::string name;

 protected:
  void DoDataExchange(DataExchange& dx) override;

 private:
  size_t limits_[3] = {};
};
