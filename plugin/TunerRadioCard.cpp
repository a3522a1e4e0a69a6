#include "plugin/TunerRadioCard.h"

#include "tuner/Profiles.h"
#include "tuner/RdsChip.h"
#include "tuner/TunerCard.h"

namespace {
class TunerRadioCard : public RadioCard {
 public:
  bool IsOpen() const override { return card.IsOpen(); }
  // A card that did not open raises "ReadBT" at its unmute step; the player
  // must never see it.
  bool Tune(int frequency) override {
    return TryCardOperation([&] { card.SetFrequency(frequency); });
  }
  void Mute() override {
    TryCardOperation([&] { card.SetMute(1); });
  }
  int ReadRds(RdsReading blocks[2]) override { return rds.Poll(blocks); }

  TunerCard card{kPluginCardUse};
  RdsChip rds{card};
};
}  // namespace

std::unique_ptr<RadioCard> OpenTunerCard(const std::string& driver) {
  const CardProfile cardProfile = LoadCardProfile(ReadProfileName("TVCard", kDefaultProfileName), kPluginCardUse);
  const TunerProfile tunerProfile = LoadTunerProfile(ReadProfileName("Tuner", kDefaultProfileName));
  auto radio = std::make_unique<TunerRadioCard>();
  radio->card.Bus().SetDriver(driver);
  radio->card.Open(&cardProfile, &tunerProfile);
  return radio;
}
