#include "tuner/CardBus.h"

#include <iterator>
#include <utility>

#include "common/Host.h"
#include "tuner/Bt848.h"
#include "tuner/DriverLoader.h"

namespace {

constexpr int kDonePolls = 1000;
constexpr int kMaxChain = 8;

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

void CardBus::Transfer(const uint32_t* commands, int count, uint8_t* received) {
  WaitForBus();
  for (int i = 0; i < count; ++i) {
    WriteRegister(bt848::INT_STAT, bt848::INT_STAT_I2CDONE);
    WriteRegister(bt848::I2C, commands[i]);
    if (count == 1) break;
    // A byte takes about 100 us at the bus's 100 kHz; the bound only keeps
    // a card that never says done from hanging the program.
    uint32_t status = 0;
    for (int poll = 0; poll < kDonePolls && !(status & bt848::INT_STAT_I2CDONE); ++poll)
      status = ReadRegister(bt848::INT_STAT);
    if (!(status & bt848::INT_STAT_RACK)) {
      busFreeAt_ = CurrentHost().NowMicroseconds() + int64_t{pauseMs_} * 1000;
      throw kErrorReadI2C;
    }
    if (received) received[i] = static_cast<uint8_t>(ReadRegister(bt848::I2C) >> bt848::I2C_DB2_SHIFT);
  }
  busFreeAt_ = CurrentHost().NowMicroseconds() + int64_t{pauseMs_} * 1000;
}

bool CardBus::I2CWrite(uint8_t address, uint16_t data) {
  Transfer((uint32_t{address} << bt848::I2C_DB0_SHIFT) | (uint32_t{data} << bt848::I2C_DB2_SHIFT) |
           bt848::I2C_WRITE3);
  return true;
}

void CardBus::I2CWriteBytes(uint8_t address, const uint8_t* bytes, int count) {
  // The first transfer carries the address and two bytes, each next one a
  // byte of its own in DB0.
  uint32_t commands[kMaxChain];
  int n = 0;
  uint32_t first = (uint32_t{address} << bt848::I2C_DB0_SHIFT) | bt848::I2C_WRITE3;
  if (count > 0) first |= uint32_t{bytes[0]} << bt848::I2C_DB1_SHIFT;
  if (count > 1) first |= uint32_t{bytes[1]} << bt848::I2C_DB2_SHIFT;
  commands[n++] = first;
  for (int i = 2; i < count && n < kMaxChain; ++i)
    commands[n++] = (uint32_t{bytes[i]} << bt848::I2C_DB0_SHIFT) | bt848::I2C_READ | bt848::I2C_NOSTART;
  for (int i = 0; i + 1 < n; ++i) commands[i] |= bt848::I2C_NOSTOP;
  Transfer(commands, n, nullptr);
}

void CardBus::I2CReadBytes(uint8_t address, uint8_t* bytes, int count) {
  uint32_t commands[kMaxChain];
  int n = count < kMaxChain ? count : kMaxChain;
  for (int i = 0; i < n; ++i) {
    commands[i] = i == 0 ? (uint32_t{address} << bt848::I2C_DB0_SHIFT) | 0x01000000u | bt848::I2C_READ
                         : bt848::I2C_READ | bt848::I2C_NOSTART;
    if (i + 1 < n) commands[i] |= bt848::I2C_NOSTOP;
  }
  Transfer(commands, n, bytes);
}

uint8_t CardBus::I2CRead(uint8_t address) {
  // The read address is the write address with its lowest bit set.
  Transfer((uint32_t{address} << bt848::I2C_DB0_SHIFT) | 0x01000000u | bt848::I2C_READ);
  WaitForBus();
  if (!(ReadRegister(bt848::INT_STAT) & bt848::INT_STAT_RACK)) throw kErrorReadI2C;
  return static_cast<uint8_t>((ReadRegister(bt848::I2C) >> bt848::I2C_DB2_SHIFT) & 0xFF);
}
