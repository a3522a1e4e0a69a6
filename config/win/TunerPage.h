#pragma once
// The tuner page (template 107): a tuner profile of the settings file, its
// nine bytes with their LEDs, the band limits and the step-size sliders;
// an apply saves it, makes it "Tuner" and re-opens the card with it.

#include "config/win/BitFieldButton.h"
#include "config/win/ProfilePage.h"
#include "tuner/Profiles.h"

class TunerPage : public ProfilePage {
 public:
  explicit TunerPage(std::function<void()> cardReopened = nullptr);
  const TunerProfile& Record() const { return record_; }

 protected:
  void DoDataExchange(DataExchange& dx) override;
  void Load(const std::string& name) override;
  void Apply(const std::string& name) override;
  void RefreshBits() override;
  void SetUpControls() override;

 private:
  LRESULT OnHScroll(WPARAM wParam, LPARAM lParam);

  TunerProfile record_;
  BitFieldButton bytes_[9];
};
