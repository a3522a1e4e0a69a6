#pragma once
// The TV card's tuner as a radio: the band table, the divider, the status
// byte and the audio routing, over the bridge's bus (CardBus), which it
// talks to only through registers and I2C transfers. Pauses, warning boxes
// and the beep go through common/Host.h; it writes no settings and paints
// nothing: a caller that keeps "Freq" or a display hands it tune work.
//
// Hardware errors are raised as CExcept. Open and ReadStatus absorb them;
// SetFrequency, SetStereo, SetMute and ReadRemoteCode pass them on (a card
// that is not open raises "ReadBT"). A caller that cannot handle one wraps
// the call in TryCardOperation.

#include <cstdint>
#include <vector>

#include "radio/Frequency.h"
#include "radio/PauseWork.h"
#include "tuner/CardBus.h"
#include "tuner/Profiles.h"

class TunerCard {
 public:
  explicit TunerCard(const CardUse& use = {}) : use_(use) {}
  virtual ~TunerCard() = default;
  TunerCard(const TunerCard&) = delete;
  TunerCard& operator=(const TunerCard&) = delete;

  // Reads "Channel", "Stereo" and "Freq" of the main section, opens the bus
  // and sets the tuner up. A null profile keeps the record the card already
  // holds. May be called again on an open card.
  void Open(const CardProfile* card, const TunerProfile* tuner);
  bool IsOpen() const { return bus_.IsOpen(); }
  // Whether the driver library was found at the last Open.
  bool DriverLoaded() const { return bus_.DriverLoaded(); }

  CardBus& Bus() { return bus_; }
  void WaitForBus() { bus_.WaitForBus(); }
  // Work run inside the pauses the bus waits for; null for none.
  void SetPauseWork(PauseWork* work) { bus_.SetPauseWork(work); }
  // Work run once in every tune, inside the pause between the band's
  // transfer and the divider's, with the new frequency already current;
  // null for none.
  void SetTuneWork(PauseWork* work) { tuneWork_ = work; }
  PauseWork* TuneWork() const { return tuneWork_; }

  void SetFrequency(Frequency f);
  void SetStereo(int32_t on);
  bool SetMute(int32_t on);
  // The channel the tunes that follow belong to.
  void SetChannel(int32_t n) { channel_ = n; }
  // The status byte with its offset reading brought to one scale (the
  // centre is 4 in every band); never raises. A failed read counts, beeps,
  // reads as centred and, when asked, says why.
  int32_t ReadStatus(CExcept* failure = nullptr);
  // The remote's key code in the low byte, kNoRemoteKey (0xFF) for none.
  int ReadRemoteCode();

  Frequency CurrentFrequency() const { return frequency_; }
  int32_t Channel() const { return channel_; }
  int32_t Stereo() const { return stereo_; }
  bool Muted() const { return muted_ != 0; }
  int32_t StepIndex() const { return stepIndex_; }
  uint32_t BandWord() const { return bandWord_; }  // band byte in bits 7..0, control byte in 15..8
  const CardProfile& CardRecord() const { return cardProfile_; }
  const TunerProfile& TunerRecord() const { return tunerProfile_; }
  // Counted for a survey, which must not sweep on after the card was
  // opened again (other profiles) or stopped answering.
  uint32_t Opens() const { return opens_; }
  uint32_t FailedStatusReads() const { return failedStatusReads_; }

 private:
  void SetUpTuner();
  bool InFmBand() const;
  unsigned TransferPauseMs() const;

  const CardUse use_;
  CardBus bus_;
  PauseWork* tuneWork_ = nullptr;
  int32_t stereo_ = 0;
  int32_t muted_ = 0;
  Frequency frequency_ = 0;
  int32_t channel_ = 0;
  uint32_t bandWord_ = 0;
  int32_t stepIndex_ = 0;
  CardProfile cardProfile_;
  TunerProfile tunerProfile_;
  uint32_t opens_ = 0;
  uint32_t failedStatusReads_ = 0;
  int remoteRepeat_ = 0;  // polls of the key now held ("TVPhone" way); 0 while none is down
};

// The program's one card, alive from first use to the end of the process.
TunerCard& TheTunerCard();

// Where the band table tunes in an FM band (Stereo or Mono byte): both FM
// rows clipped to [FM1, FU2], in ascending order, touching rows joined.
std::vector<FrequencyRange> FmRanges(const TunerProfile& profile);
