#pragma once
// The radio's card and channel store: PanelRadio over the program's
// TunerCard and ChannelLookup over the channel store. A card that did not
// open raises CExcept from its operations; here they are absorbed, so that a
// command, the scan or the panel cancel never ends the program.
//
// What the program keeps of the card is written here, not by the tuner:
// "Freq" at every tune (inside the pause between the band's transfer and the
// divider's, through the card's tune work), "Stereo" and "Channel"; and the
// listener is told of a tune and of a failed status read.

#include <string>

#include "radio/PanelInterfaces.h"
#include "tuner/RdsChip.h"
#include "tuner/TunerCard.h"

class CardRadio : public PanelRadio {
 public:
  // Every tune of the card from now on writes "Freq", whoever asks for it
  // (the configuration sheet's re-open as well), until this radio goes.
  explicit CardRadio(TunerCard& card = TheTunerCard());
  ~CardRadio();
  CardRadio(const CardRadio&) = delete;
  CardRadio& operator=(const CardRadio&) = delete;

  // Opens with the profiles the settings name and keeps "Stereo" as the
  // tuner's set-up sent it.
  void OpenCard() override;
  bool Ready() const override { return card_.IsOpen(); }
  Frequency CurrentFrequency() const override { return card_.CurrentFrequency(); }
  void SetFrequency(Frequency f) override;
  int ReadStatus() override;
  void RunInPauses(PauseWork* work) override { card_.SetPauseWork(work); }
  int CurrentChannel() const override { return card_.Channel(); }
  int StepIndex() const override { return card_.StepIndex(); }
  bool Muted() const override { return card_.Muted(); }
  // Muted, tuned to the channel's stored frequency (102.90 MHz without
  // one), then "Channel" written.
  void SelectChannel(int n) override;
  // "Channel" written, nothing sent to the card.
  void AdoptChannel(int n) override;
  void SetStereo(int on) override;
  int Stereo() const override { return card_.Stereo(); }
  void SetMute(int on) override;
  std::vector<FrequencyRange> FmRanges() const override { return ::FmRanges(card_.TunerRecord()); }
  int RemoteType() const override { return card_.CardRecord().UseRemote; }
  int ReadRemoteCode() override;
  int RemoteCommandOf(int code) const override;
  uint32_t CardOpens() const override { return card_.Opens(); }
  uint32_t FailedStatusReads() const override { return card_.FailedStatusReads(); }
  void SetTuneListener(TuneListener* listener) override { listener_ = listener; }
  int ReadRds(RdsReading blocks[2]) override { return rds_.Poll(blocks); }
  bool RdsPresent() const override { return rds_.Present(); }

 private:
  // The listener told and "Freq" written, in the tune's first pause.
  class TuneWork : public PauseWork {
   public:
    explicit TuneWork(CardRadio& radio) : radio_(radio) {}
    void RunUntil(int64_t busFreeAt) override;

   private:
    CardRadio& radio_;
  };

  TunerCard& card_;
  TuneListener* listener_ = nullptr;
  RdsChip rds_{card_};
  TuneWork tuneWork_{*this};
};

class StoreChannels : public ChannelLookup {
 public:
  Frequency ReadChannelFrequency(int n, Frequency fallback) override;
  ChannelEntry FindChannelName(int n) override;
  int ChannelOn(Frequency f) override;
  StoreResult StoreFoundStation(Frequency f) override;
  bool NameFoundStation(int n, Frequency f, const std::string& name) override;
};
