#include "tuner/CardBus.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "common/Host.h"
#include "tuner/Bt848.h"
#include "tuner/DriverLoader.h"

namespace {

constexpr int kDonePolls = 1000;
constexpr int kMaxChain = 8;
constexpr int64_t kHalfPeriodUs = 5;

template <typename Fn>
void Bind(void* symbol, Fn& field) {
  field = reinterpret_cast<Fn>(symbol);
}

}  // namespace

CardBus::~CardBus() {
  WaitForBus();
  Release();
}

void CardBus::Release() {
  if (memoryUnmap_ && pciResource1_ != 0) memoryUnmap_(pciResource1_, pciResource2_);
  if (module_) CurrentDriverLoader().Release(module_);
  module_ = nullptr;
  pciResource1_ = pciResource2_ = 0;
  pciGetHardwareResources_ = nullptr;
  memoryUnmap_ = nullptr;
  memoryMap_ = nullptr;
  memoryRead_ = nullptr;
  memoryWrite_ = nullptr;
}

bool CardBus::Open() {
  failed_ = false;
  // A re-open unmaps the card before mapping it again, and loads the driver
  // before letting the earlier reference go, so that nothing leaks and the
  // library is not unloaded in between.
  void* previousModule = std::exchange(module_, nullptr);
  Release();
  DriverLoader& loader = CurrentDriverLoader();
  module_ = loader.Load(driver_);
  if (previousModule) loader.Release(previousModule);
  failed_ = true;
  if (!module_) return false;

  // isDriverOpened is never called, but a driver without it is not the one
  // this program knows.
  const char* names[] = {"pciGetHardwareResources", "isDriverOpened", "memoryUnmap",
                         "memoryMap",               "memoryRead",     "memoryWrite"};
  void* symbols[std::size(names)];
  for (size_t i = 0; i < std::size(names); ++i) {
    symbols[i] = loader.Symbol(module_, names[i]);
    if (!symbols[i]) return false;
  }
  Bind(symbols[0], pciGetHardwareResources_);
  Bind(symbols[2], memoryUnmap_);
  Bind(symbols[3], memoryMap_);
  Bind(symbols[4], memoryRead_);
  Bind(symbols[5], memoryWrite_);

  uint32_t resource3 = 0;
  bool found = false;
  for (uint32_t device : bt848::kDeviceIds) {
    if (pciGetHardwareResources_(bt848::kVendorId, device, &pciResource1_, &pciResource2_, &resource3) == 0) {
      found = true;
      deviceId_ = device;
      break;
    }
  }
  if (!found || memoryMap_(pciResource1_, pciResource2_) == 0) return false;
  failed_ = false;
  return true;
}

uint32_t CardBus::ReadRegister(uint32_t offset) {
  // A bus that was never opened has nothing bound: it reads as not open.
  if (failed_ || !memoryRead_) throw kErrorReadBT;
  return memoryRead_(offset);
}

bool CardBus::WriteRegister(uint32_t offset, uint32_t value) {
  if (failed_ || !memoryWrite_) return false;
  memoryWrite_(offset, value);
  return true;
}

void CardBus::WaitForBus() {
  if (pauseWork_ && busFreeAt_ > CurrentHost().NowMicroseconds()) {
    // Work that paints may end up here again; it is not nested.
    PauseWork* work = std::exchange(pauseWork_, nullptr);
    work->RunUntil(busFreeAt_);
    pauseWork_ = work;
  }
  CurrentHost().WaitUntil(busFreeAt_);
}

void CardBus::Transfer(uint8_t address, uint8_t* bytes, int count) {
  bool read = address & 1;
  WaitForBus();
  bool answered = false;
  if (Chains() || count <= (read ? 1 : 2)) {
    uint32_t commands[kMaxChain];
    int n = 0;
    if (read) {
      for (; n < count && n < kMaxChain; ++n)
        commands[n] = n == 0 ? (uint32_t{address} << bt848::I2C_DB0_SHIFT) | bt848::I2C_READ
                             : bt848::I2C_READ | bt848::I2C_NOSTART;
      if (n == 0) commands[n++] = (uint32_t{address} << bt848::I2C_DB0_SHIFT) | bt848::I2C_READ;
    } else {
      // The first transfer carries the address and two bytes, each next one
      // a byte of its own in DB0.
      uint32_t first = (uint32_t{address} << bt848::I2C_DB0_SHIFT) | bt848::I2C_WRITE3;
      if (count > 0) first |= uint32_t{bytes[0]} << bt848::I2C_DB1_SHIFT;
      if (count > 1) first |= uint32_t{bytes[1]} << bt848::I2C_DB2_SHIFT;
      commands[n++] = first;
      for (int i = 2; i < count && n < kMaxChain; ++i)
        commands[n++] = (uint32_t{bytes[i]} << bt848::I2C_DB0_SHIFT) | bt848::I2C_READ | bt848::I2C_NOSTART;
    }
    for (int i = 0; i + 1 < n; ++i) commands[i] |= bt848::I2C_NOSTOP;
    answered = MasterTransfer(commands, n, read ? bytes : nullptr);
  } else {
    answered = LineTransfer(address, bytes, count);
  }
  busFreeAt_ = CurrentHost().NowMicroseconds() + int64_t{pauseMs_} * 1000;
  if (!answered) throw kErrorReadI2C;
}

bool CardBus::MasterTransfer(const uint32_t* commands, int count, uint8_t* received) {
  for (int i = 0; i < count; ++i) {
    WriteRegister(bt848::INT_STAT, bt848::INT_STAT_I2CDONE);
    WriteRegister(bt848::I2C, commands[i]);
    if (count == 1) break;
    // A byte takes about 100 us at the bus's 100 kHz; the bound only keeps
    // a card that never says done from hanging the program.
    uint32_t status = 0;
    for (int poll = 0; poll < kDonePolls && !(status & bt848::INT_STAT_I2CDONE); ++poll)
      status = ReadRegister(bt848::INT_STAT);
    if (!(status & bt848::INT_STAT_RACK)) return false;
    if (received) received[i] = static_cast<uint8_t>(ReadRegister(bt848::I2C) >> bt848::I2C_DB2_SHIFT);
  }
  return true;
}

void CardBus::DriveLines(bool scl, bool sda) {
  if (scl == scl_ && sda == sda_) return;
  // Standard mode's 100 kHz at most: half a period between two edges. A
  // register write through the driver mostly takes longer already.
  while (PlatformNowMicroseconds() - lastEdgeUs_ < kHalfPeriodUs) PlatformSpinPause();
  WriteRegister(bt848::I2C, (scl ? bt848::I2C_SCL : 0) | (sda ? bt848::I2C_SDA : 0));
  lastEdgeUs_ = PlatformNowMicroseconds();
  scl_ = scl;
  sda_ = sda;
}

bool CardBus::SdaLine() {
  return ReadRegister(bt848::I2C) & bt848::I2C_SDA;
}

// Each bit is set while SCL is low and taken while it is high; the ninth
// clock is the receiver's acknowledge (SDA low).
bool CardBus::WriteByteOnLines(uint8_t byte) {
  for (int bit = 7; bit >= 0; --bit) {
    bool value = (byte >> bit) & 1;
    DriveLines(false, value);
    DriveLines(true, value);
    DriveLines(false, value);
  }
  DriveLines(false, true);
  DriveLines(true, true);
  bool acknowledged = !SdaLine();
  DriveLines(false, true);
  return acknowledged;
}

uint8_t CardBus::ReadByteOnLines(bool acknowledge) {
  uint8_t byte = 0;
  for (int bit = 0; bit < 8; ++bit) {
    DriveLines(true, true);
    byte = static_cast<uint8_t>((byte << 1) | (SdaLine() ? 1 : 0));
    DriveLines(false, true);
  }
  // The master acknowledges every byte but the last, so that the device
  // sends no further one.
  DriveLines(false, !acknowledge);
  DriveLines(true, !acknowledge);
  DriveLines(false, !acknowledge);
  DriveLines(false, true);
  return byte;
}

bool CardBus::LineTransfer(uint8_t address, uint8_t* bytes, int count) {
  // Both lines released first: the bus is idle and the master leaves them.
  scl_ = sda_ = false;
  DriveLines(true, true);
  // START: SDA falls while SCL is high; STOP: it rises while SCL is high.
  DriveLines(true, false);
  DriveLines(false, false);
  bool acknowledged = WriteByteOnLines(address);
  bool read = address & 1;
  for (int i = 0; acknowledged && i < count; ++i) {
    if (read)
      bytes[i] = ReadByteOnLines(i + 1 < count);
    else
      acknowledged = WriteByteOnLines(bytes[i]);
  }
  DriveLines(false, false);
  DriveLines(true, false);
  DriveLines(true, true);
  return acknowledged;
}

bool CardBus::I2CWrite(uint8_t address, uint16_t data) {
  uint8_t bytes[2] = {static_cast<uint8_t>(data >> 8), static_cast<uint8_t>(data)};
  Transfer(address, bytes, 2);
  return true;
}

void CardBus::I2CWriteBytes(uint8_t address, const uint8_t* bytes, int count) {
  uint8_t copy[kMaxChain];
  int n = count < kMaxChain ? count : kMaxChain;
  std::copy(bytes, bytes + n, copy);
  Transfer(address, copy, n);
}

void CardBus::I2CReadBytes(uint8_t address, uint8_t* bytes, int count) {
  // The read address is the write address with its lowest bit set.
  Transfer(static_cast<uint8_t>(address | 1), bytes, count < kMaxChain ? count : kMaxChain);
}

uint8_t CardBus::I2CRead(uint8_t address) {
  Transfer(static_cast<uint8_t>(address | 1), nullptr, 1);
  WaitForBus();
  if (!(ReadRegister(bt848::INT_STAT) & bt848::INT_STAT_RACK)) throw kErrorReadI2C;
  return static_cast<uint8_t>((ReadRegister(bt848::I2C) >> bt848::I2C_DB2_SHIFT) & 0xFF);
}
