// The I2C bus of a Bt848 or Bt849 where software drives SCL and SDA: the
// devices on it follow the lines edge by edge, the SAA6588 with the same
// model the bridge's master talks to.
#include "sim/SimCard.h"
#include "tuner/Bt848.h"

namespace {

enum Phase : int32_t {
  kIdle,         // waiting for a START (or, unaddressed, for the STOP)
  kReceive,      // bits from the master: the address, or a byte written
  kAcknowledge,  // the device holds SDA low through the ninth clock
  kSend,         // bits to the master
  kMasterAck,    // the master's acknowledge of a byte sent
};

}  // namespace

bool SimCard::DrivesLines(uint32_t device, uint32_t value) {
  return device < bt848::kFirstBt878 && (value & ~(bt848::I2C_SCL | bt848::I2C_SDA)) == 0;
}

// The tuner answers its address as well, so that nothing else on the bus
// looks absent; the program talks to it through the master.
bool SimCard::LineAddressed(uint32_t address) {
  if (RdsAddressed(address)) {
    RdsStart(address & 1);
    return true;
  }
  return (address | 1) == (kSimTunerWrite | 1);
}

uint8_t SimCard::LineNextByte() {
  return RdsAddressed(s_.lines.address) ? RdsRead() : Status();
}

void SimCard::LineRising() {
  SimI2CLines& l = s_.lines;
  bool sda = l.sda && l.deviceSda;
  if (l.phase == kReceive) {
    l.byte = ((l.byte << 1) | (sda ? 1 : 0)) & 0xFF;
    ++l.bits;
  } else if (l.phase == kSend) {
    ++l.bits;
  } else if (l.phase == kMasterAck) {
    l.masterAcked = sda ? 0 : 1;
  }
}

void SimCard::LineFalling() {
  SimI2CLines& l = s_.lines;
  auto send = [&](uint8_t byte) {
    l.byte = byte;
    l.bits = 0;
    l.deviceSda = (byte >> 7) & 1;
    l.phase = kSend;
  };
  switch (l.phase) {
    case kReceive:
      if (l.bits < 8) break;
      if (!l.addressed) {
        l.address = l.byte;
        l.addressed = LineAddressed(l.address) ? 1 : 0;
        if (!l.addressed) {
          l.phase = kIdle;
          break;
        }
      } else if (RdsAddressed(l.address)) {
        RdsWrite(static_cast<uint8_t>(l.byte));
      }
      l.deviceSda = 0;
      l.phase = kAcknowledge;
      break;
    case kAcknowledge:
      l.deviceSda = 1;
      if (l.address & 1) {
        send(LineNextByte());
      } else {
        l.phase = kReceive;
        l.bits = 0;
        l.byte = 0;
      }
      break;
    case kSend:
      if (l.bits < 8) {
        l.deviceSda = (l.byte >> (7 - l.bits)) & 1;
      } else {
        l.deviceSda = 1;
        l.phase = kMasterAck;
      }
      break;
    case kMasterAck:
      // Not acknowledged: the last byte; the device lets the bus go.
      if (l.masterAcked)
        send(LineNextByte());
      else
        l.phase = kIdle;
      break;
    default:
      break;
  }
}

void SimCard::DriveLines(uint32_t value) {
  SimI2CLines& l = s_.lines;
  uint32_t scl = value & bt848::I2C_SCL ? 1 : 0;
  uint32_t sda = value & bt848::I2C_SDA ? 1 : 0;
  bool busBefore = l.sda && l.deviceSda;
  bool busAfter = sda && l.deviceSda;
  if (l.scl && scl && busBefore != busAfter) {
    // SDA moving while SCL is high: START when it falls, STOP when it rises.
    l.deviceSda = 1;
    l.phase = busAfter ? kIdle : kReceive;
    l.bits = 0;
    l.byte = 0;
    l.addressed = 0;
    TimeLines(!busAfter);
    l.sda = sda;
  } else if (!l.scl && scl) {
    l.sda = sda;
    l.scl = 1;
    LineRising();
  } else if (l.scl && !scl) {
    l.sda = sda;
    l.scl = 0;
    LineFalling();
  } else {
    l.sda = sda;
  }
  l.scl = scl;
  s_.i2c = (scl ? bt848::I2C_SCL : 0) | (l.sda && l.deviceSda ? bt848::I2C_SDA : 0);
}
