#include "session/CardRadio.h"

#include "common/Settings.h"
#include "common/Text.h"
#include "radio/ChannelStore.h"
#include "session/Tuning.h"
#include "survey/StationMerge.h"
#include "tuner/Profiles.h"
#include "tuner/Remote.h"

namespace {
// The profile the card and the tuner take when the settings name none.
constexpr const char* kDefaultProfile = "AverMedia TV-Phone";
}  // namespace

CardRadio::CardRadio(TunerCard& card) : card_(card) {
  card_.SetTuneWork(&tuneWork_);
}

CardRadio::~CardRadio() {
  if (card_.TuneWork() == &tuneWork_) card_.SetTuneWork(nullptr);
}

void CardRadio::TuneWork::RunUntil(int64_t) {
  Frequency f = radio_.card_.CurrentFrequency();
  radio_.rds_.Retuned();
  if (radio_.listener_) radio_.listener_->FrequencyChosen(f);
  SettingsFile().WriteInt(kMainSection, "Freq", f);
}

void CardRadio::OpenCard() {
  CardProfile cardProfile = LoadCardProfile(ReadProfileName("TVCard", kDefaultProfile));
  TunerProfile tunerProfile = LoadTunerProfile(ReadProfileName("Tuner", kDefaultProfile));
  card_.Open(&cardProfile, &tunerProfile);
  // The set-up sends the stored stereo setting; a card that did not get
  // that far keeps nothing.
  if (card_.IsOpen()) SettingsFile().WriteInt(kMainSection, "Stereo", card_.Stereo());
}

void CardRadio::SetFrequency(Frequency f) {
  TryCardOperation([&] { card_.SetFrequency(f); });
}

int CardRadio::ReadStatus() {
  CExcept failure{};
  int status = card_.ReadStatus(&failure);
  if (listener_ && failure.text) listener_->CardFailed(failure.text);
  return status;
}

void CardRadio::SelectChannel(int n) {
  card_.SetChannel(n);
  TryCardOperation([&] {
    card_.SetMute(1);
    card_.SetFrequency(::ReadChannelFrequency(n, kDefaultChannelFrequency));
    SettingsFile().WriteInt(kMainSection, "Channel", n);
  });
}

void CardRadio::AdoptChannel(int n) {
  card_.SetChannel(n);
  SettingsFile().WriteInt(kMainSection, "Channel", n);
}

void CardRadio::SetStereo(int on) {
  TryCardOperation([&] {
    card_.SetStereo(on);
    SettingsFile().WriteInt(kMainSection, "Stereo", on);
  });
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

int StoreChannels::ChannelOn(Frequency f) {
  for (const ChannelRow& row : ReadChannelList()) {
    int n = TextToNumber(row.number);
    // On the frequency a selection of n tunes: an entry its key does not
    // name (K05) or that an earlier one of its number hides is not n's.
    if (n > 0 && ::ReadChannelFrequency(n, 0) == f) return n;
  }
  return 0;
}

StoreResult StoreChannels::StoreFoundStation(Frequency f) {
  return ::StoreFoundStation(f);
}

bool StoreChannels::NameFoundStation(int n, Frequency f, const std::string& name) {
  return WriteChannel(n, f, name);
}
