#pragma once
// The card page (template 108): a card profile of the settings file, its
// GPIO words with 24-bit LEDs, the remote control and the I2C pause; an
// apply saves it, makes it "TVCard" and re-opens the card with it.

#include "config/win/BitFieldButton.h"
#include "config/win/ProfilePage.h"
#include "tuner/Profiles.h"

class CardPage : public ProfilePage {
 public:
  explicit CardPage(std::function<void()> cardReopened = nullptr);
  const CardProfile& Record() const { return record_; }

 protected:
  void DoDataExchange(DataExchange& dx) override;
  void Load(const std::string& name) override;
  void Apply(const std::string& name) override;
  void RefreshBits() override;
  void SetUpControls() override;

 private:
  BitFieldButton* ButtonOf(int buttonId);
  // Probes both of the chip's addresses on the open card and selects what answered.
  void OnDetect();

  CardProfile record_;
  BitFieldButton words_[5];
};
