#include "session/CardRadio.h"

#include "radio/ChannelStore.h"
#include "survey/StationMerge.h"
#include "tuner/Profiles.h"
#include "tuner/PanelDisplay.h"
#include "tuner/Remote.h"

namespace {
// The profile the card and the tuner take when the settings name none.
constexpr const char* kDefaultProfile = "AverMedia TV-Phone";
}  // namespace

void CardRadio::OpenCard() {
  CardProfile cardProfile = LoadCardProfile(ReadProfileName("TVCard", kDefaultProfile));
  TunerProfile tunerProfile = LoadTunerProfile(ReadProfileName("Tuner", kDefaultProfile));
  card_.Open(&cardProfile, &tunerProfile);
}

// The card's tune as the listener hears it.
class CardRadio::Display : public PanelDisplay {
 public:
  TuneListener* listener = nullptr;
  void ShowFrequency(int freqKHz) override {
    if (listener) listener->FrequencyChosen(freqKHz / 10);
  }
  void SetFrequencySlider(Frequency) override {}
  void ShowHint(const std::string& text, unsigned) override {
    if (listener) listener->CardFailed(text);
  }
};

void CardRadio::SetTuneListener(TuneListener* listener) {
  static Display display;
  listener_ = listener;
  display.listener = listener;
  SetPanelDisplay(listener ? &display : nullptr);
}

void CardRadio::SetFrequency(Frequency f) {
  card_.frequency = f;
  TryCardOperation([&] { card_.SetFrequency(f); });
}

void CardRadio::SelectChannel(int n) {
  TryCardOperation([&] { card_.SelectChannel(n); });
}

void CardRadio::SetStereo(int on) {
  TryCardOperation([&] { card_.SetStereo(on); });
}

void CardRadio::SetMute(int on) {
  TryCardOperation([&] { card_.SetMute(on); });
}

int CardRadio::ReadRemoteCode() {
  int code = kNoRemoteKey;
  TryCardOperation([&] { code = card_.ReadRemoteCode(); });
  return code;
}

int CardRadio::RemoteCommandOf(int code) const {
  return RemoteCommand(RemoteType(), code);
}

Frequency StoreChannels::ReadChannelFrequency(int n, Frequency fallback) {
  return ::ReadChannelFrequency(n, fallback);
}

ChannelEntry StoreChannels::FindChannelName(int n) {
  ChannelName found = ::FindChannelName(n);
  return {found.found, found.name};
}

StoreResult StoreChannels::StoreFoundStation(Frequency f) {
  return ::StoreFoundStation(f);
}
