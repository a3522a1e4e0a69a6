#pragma once
// The radio's card and channel store: PanelRadio over the program's
// TunerCard and ChannelLookup over the channel store. A card that did not
// open raises CExcept from its operations; here they are absorbed, so that a
// command, the scan or the panel cancel never ends the program.

#include "radio/PanelInterfaces.h"
#include "tuner/TunerCard.h"

class CardRadio : public PanelRadio {
 public:
  explicit CardRadio(TunerCard& card = TheTunerCard()) : card_(card) {}

  void OpenCard() override;
  bool Ready() const override { return !card_.failed; }
  Frequency CurrentFrequency() const override { return card_.frequency; }
  void SetFrequency(Frequency f) override;
  int ReadStatus() override { return card_.ReadStatus(); }
  void RunInPauses(PauseWork* work) override { card_.SetPauseWork(work); }
  int CurrentChannel() const override { return card_.channel; }
  int StepIndex() const override { return card_.stepIndex; }
  bool Muted() const override { return card_.muted != 0; }
  void SelectChannel(int n) override;
  void SetStereo(int on) override;
  int Stereo() const override { return card_.stereo; }
  void SetMute(int on) override;
  std::vector<FrequencyRange> FmRanges() const override { return ::FmRanges(card_.tunerProfile); }
  int RemoteType() const override { return card_.cardProfile.UseRemote; }
  int ReadRemoteCode() override;
  int RemoteCommandOf(int code) const override;
  uint32_t CardOpens() const override { return card_.opens; }
  uint32_t FailedStatusReads() const override { return card_.failedStatusReads; }
  void SetTuneListener(TuneListener* listener) override;

 private:
  class Display;
  TunerCard& card_;
  TuneListener* listener_ = nullptr;
};

class StoreChannels : public ChannelLookup {
 public:
  Frequency ReadChannelFrequency(int n, Frequency fallback) override;
  ChannelEntry FindChannelName(int n) override;
  StoreResult StoreFoundStation(Frequency f) override;
};
