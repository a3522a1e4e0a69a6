#pragma once
// The TV card as a radio: binds the hardware I/O driver "hwiodrv.dll" at run
// time, reads and writes the card's registers through it, runs the card's
// I2C master and programs the tuner. Pauses, warning boxes and the beep go
// through common/Host.h, the front panel's displays through PanelDisplay.
//
// Hardware errors are raised as CExcept. Open and ReadStatus absorb them;
// SetFrequency, SetStereo, SetMute, SelectChannel and ReadRemoteCode pass
// them on (a card that is not open raises "ReadBT"). A caller that cannot
// handle one wraps the call in TryCardOperation.

#include <cstdint>
#include <vector>

#include "radio/Frequency.h"
#include "radio/PauseWork.h"
#include "tuner/Profiles.h"
#include "tuner/TunerBuild.h"

struct CExcept {
  const char* text;
  int32_t code;
};

constexpr CExcept kErrorReadBT{"ReadBT", 1};
constexpr CExcept kErrorReadI2C{"ReadI2C", 2};

constexpr const char* kDriverLibrary = "hwiodrv.dll";

class TunerCard {
 public:
  using PciGetHardwareResourcesFn = int (*)(uint32_t vendor, uint32_t device, uint32_t* res1, uint32_t* res2,
                                            uint32_t* res3);
  using IsDriverOpenedFn = int (*)();
  using MemoryUnmapFn = void (*)(uint32_t res1, uint32_t res2);
  using MemoryMapFn = uint32_t (*)(uint32_t res1, uint32_t res2);
  using MemoryReadFn = uint32_t (*)(uint32_t offset);
  using MemoryWriteFn = void (*)(uint32_t offset, uint32_t value);

  TunerCard() = default;
  // Unmaps the card and releases the driver; the card keeps its last state.
  virtual ~TunerCard();
  TunerCard(const TunerCard&) = delete;
  TunerCard& operator=(const TunerCard&) = delete;

  // A null profile keeps the record the card already holds. May be called
  // again on an open card: the earlier mapping and binding are released.
  void Open(const CardProfile* card, const TunerProfile* tuner);
  bool IsOpen() const { return !failed; }

  uint32_t ReadRegister(uint32_t offset);
  bool WriteRegister(uint32_t offset, uint32_t value);
  bool I2CWrite(uint8_t address, uint16_t data);
  // Returns once the pause after the last transfer is over.
  void WaitForBus();
  // Work run inside the pauses the card waits for; null for none.
  void SetPauseWork(PauseWork* work) { pauseWork_ = work; }

  void SetFrequency(Frequency f);
  void SetStereo(int32_t on);
  bool SetMute(int32_t on);

#ifndef ETHERON_TUNER_PLUGIN
  uint8_t I2CRead(uint8_t address);
  void SelectChannel(int32_t n);
  // The status byte with its offset reading brought to one scale (the
  // centre is 4 in every band); never raises.
  int32_t ReadStatus();
  // The remote's key code in the low byte, kNoRemoteKey (0xFF) for none.
  int ReadRemoteCode();
#endif

  int32_t stereo = 0;
  int32_t muted = 0;
  Frequency frequency = 0;
  int32_t channel = 0;
  uint32_t bandWord = 0;  // band byte in bits 7..0, control byte in 15..8
  int32_t stepIndex = 0;
  CardProfile cardProfile;
  TunerProfile tunerProfile;
  void* driverModule = nullptr;
  bool failed = false;
  // Counted for a survey, which must not sweep on after the card was
  // opened again (other profiles) or stopped answering.
  uint32_t opens = 0;
  uint32_t failedStatusReads = 0;
  uint32_t pciResource1 = 0;
  uint32_t pciResource2 = 0;
  uint32_t pciResource3 = 0;
  uint32_t mapping = 0;
  PciGetHardwareResourcesFn pciGetHardwareResources = nullptr;
  IsDriverOpenedFn isDriverOpened = nullptr;
  MemoryUnmapFn memoryUnmap = nullptr;
  MemoryMapFn memoryMap = nullptr;
  MemoryReadFn memoryRead = nullptr;
  MemoryWriteFn memoryWrite = nullptr;

 private:
  void Release();
  void SetUpTuner();
  bool InFmBand() const;
  unsigned TransferPauseMs() const;
  // The bus, not the thread, keeps the pause after a transfer: a transfer
  // starts the pause and returns, and the next one waits for what is left
  // of it, so that work off the bus (settings, displays) runs inside it.
  void StartPause();

  int64_t busFreeAt_ = 0;  // on the host's clock, microseconds
  PauseWork* pauseWork_ = nullptr;
};

// Runs a card operation and absorbs the CExcept it raises, so that a command
// given while the card is not open cannot end the program. Returns false
// (and the error when asked) when one was raised.
template <typename Operation>
bool TryCardOperation(Operation&& operation, CExcept* error = nullptr) {
  try {
    operation();
    return true;
  } catch (const CExcept& e) {
    if (error) *error = e;
    return false;
  }
}

#ifndef ETHERON_TUNER_PLUGIN
// The program's one card, alive from first use to the end of the process.
TunerCard& TheTunerCard();
#endif

// Where the band table tunes in an FM band (Stereo or Mono byte): both FM
// rows clipped to [FM1, FU2], in ascending order, touching rows joined.
std::vector<FrequencyRange> FmRanges(const TunerProfile& profile);
