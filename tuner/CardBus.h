#pragma once
// The BT848 bridge as a bus: binds the hardware I/O driver "hwiodrv.dll" at
// run time, reads and writes the card's registers through it and runs the
// bridge's I2C master. Every I2C transfer goes through one function, which
// also keeps the pause the bus needs after it. It knows nothing of tuners,
// profiles or what the transfers mean.

#include <cstdint>
#include <string>
#include <utility>

#include "radio/PauseWork.h"
#include "tuner/Bt848.h"

struct CExcept {
  const char* text;
  int32_t code;
};

constexpr CExcept kErrorReadBT{"ReadBT", 1};
constexpr CExcept kErrorReadI2C{"ReadI2C", 2};

constexpr const char* kDriverLibrary = "hwiodrv.dll";

class CardBus {
 public:
  using PciGetHardwareResourcesFn = int (*)(uint32_t vendor, uint32_t device, uint32_t* res1, uint32_t* res2,
                                            uint32_t* res3);
  using MemoryUnmapFn = void (*)(uint32_t res1, uint32_t res2);
  using MemoryMapFn = uint32_t (*)(uint32_t res1, uint32_t res2);
  using MemoryReadFn = uint32_t (*)(uint32_t offset);
  using MemoryWriteFn = void (*)(uint32_t offset, uint32_t value);

  CardBus() = default;
  // Waits out the last transfer's pause, so that a bus opened next on the
  // same card (the plug-in opens one per stream) starts free; then unmaps
  // the card and releases the driver.
  ~CardBus();
  CardBus(const CardBus&) = delete;
  CardBus& operator=(const CardBus&) = delete;

  // Binds the driver's six entry points and maps the first card of the
  // family found. May be called again: the earlier mapping and binding are
  // released. False when any step failed; DriverLoaded tells whether the
  // library itself was found.
  bool Open();
  // The driver library Open loads: kDriverLibrary by its bare name (the
  // system's search, the program's folder first) unless a path is given.
  void SetDriver(std::string driver) { driver_ = std::move(driver); }
  bool IsOpen() const { return !failed_; }
  bool DriverLoaded() const { return module_ != nullptr; }
  // Refuses every access from now on, as after a failed Open.
  void Fail() { failed_ = true; }

  // Raises kErrorReadBT on a bus that is not open.
  uint32_t ReadRegister(uint32_t offset);
  // False (and nothing written) on a bus that is not open.
  bool WriteRegister(uint32_t offset, uint32_t value);

  // A three-byte write: the address, then the two bytes of data.
  bool I2CWrite(uint8_t address, uint16_t data);
  // One byte from the device; raises kErrorReadI2C when none acknowledged.
  uint8_t I2CRead(uint8_t address);
  // Whether the bridge's master chains bytes into one transaction (Bt878
  // and Bt879: NOSTOP and NOSTART). Where it cannot (Bt848, Bt849) a
  // transaction longer than one master transfer is driven on the lines.
  bool Chains() const { return deviceId_ >= bt848::kFirstBt878; }
  // One transaction of several bytes after the address, one pause after
  // it. Both raise kErrorReadI2C when a byte was not acknowledged.
  void I2CWriteBytes(uint8_t address, const uint8_t* bytes, int count);
  void I2CReadBytes(uint8_t address, uint8_t* bytes, int count);

  // The pause the bus keeps after every transfer.
  void SetTransferPause(unsigned milliseconds) { pauseMs_ = milliseconds; }
  // When the pause after the last transfer is over, on the host's clock.
  int64_t BusFreeAt() const { return busFreeAt_; }
  // Returns once the pause after the last transfer is over.
  void WaitForBus();
  // Work run inside the pauses the bus waits for; null for none.
  void SetPauseWork(PauseWork* work) { pauseWork_ = work; }

 private:
  void Release();
  // The pause belongs to the bus, not the thread: a transfer waits for what
  // is left of the one before it, starts its own and returns, so that work
  // off the bus (settings, displays) runs inside it.
  // A transaction is the address byte (its lowest bit set for a read) and
  // `count` bytes written from or read into `bytes`, the pause after its
  // last. The bridge decides the way: its master when one transfer does it
  // (a read of one byte, a write of up to two) or when it chains them,
  // else the lines driven bit by bit. A single read's result is left in
  // the I2C register, to be looked at after the pause (the tuner's status
  // needs it).
  void Transfer(uint8_t address, uint8_t* bytes, int count);
  // The master's transfers of one transaction. In a chained one each byte
  // is waited for by INT_STAT's I2C done, and its result is there at once:
  // unlike the tuner's status after a tune, the RDS chip's bytes need no
  // pause before they are read. False when a byte was not acknowledged.
  bool MasterTransfer(const uint32_t* commands, int count, uint8_t* received);
  // The transaction on SCL and SDA, one register write an edge; false when
  // a byte was not acknowledged (the transaction is then stopped).
  bool LineTransfer(uint8_t address, uint8_t* bytes, int count);
  void DriveLines(bool scl, bool sda);
  bool SdaLine();
  bool WriteByteOnLines(uint8_t byte);
  uint8_t ReadByteOnLines(bool acknowledge);

  std::string driver_ = kDriverLibrary;
  void* module_ = nullptr;
  bool failed_ = false;
  uint32_t pciResource1_ = 0;
  uint32_t pciResource2_ = 0;
  uint32_t deviceId_ = 0;
  PciGetHardwareResourcesFn pciGetHardwareResources_ = nullptr;
  MemoryUnmapFn memoryUnmap_ = nullptr;
  MemoryMapFn memoryMap_ = nullptr;
  MemoryReadFn memoryRead_ = nullptr;
  MemoryWriteFn memoryWrite_ = nullptr;

  unsigned pauseMs_ = 10;
  int64_t busFreeAt_ = 0;  // on the host's clock, microseconds
  int64_t lastEdgeUs_ = 0;  // on the platform's counter
  bool scl_ = true;  // the lines as last driven
  bool sda_ = true;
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
