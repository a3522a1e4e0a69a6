#pragma once
// The about box (template 141): its three texts name the keys of the
// program's version resource whose values they show; under them, where the
// program plays the sound itself, the sound path's figures.

#include <string>

#include "panel/AboutText.h"
#include "ui/Dialog.h"

// Where the box reads the sound path's figures from, on the interface
// thread; none (the default) shows no figures.
void SetSoundPathFigures(SoundPathFigures (*read)());

class AboutDialog : public Dialog {
 public:
  AboutDialog();

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(DataExchange& dx) override;
  void ShowSoundPathFigures();

 private:
  std::string address_;
};
