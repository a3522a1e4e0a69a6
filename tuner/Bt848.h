#pragma once
// The BT848-family registers the tuner subsystem touches: byte offsets into
// the card's register window, each followed by its fields.

#include <cstdint>

namespace bt848 {

constexpr uint32_t kVendorId = 0x109E;
// Bt848, Bt849, Bt878, Bt879, in the order the card is looked up.
constexpr uint32_t kDeviceIds[] = {0x0350, 0x0351, 0x036E, 0x036F};
constexpr uint32_t kFirstBt878 = 0x036E;

constexpr uint32_t INT_STAT = 0x100;
constexpr uint32_t INT_STAT_I2CDONE = 1u << 8;  // write 1 to clear
constexpr uint32_t INT_STAT_RACK = 1u << 25;    // the addressed device acknowledged

constexpr uint32_t GPIO_DMA_CTL = 0x10C;

constexpr uint32_t I2C = 0x110;
constexpr uint32_t I2C_DB0_SHIFT = 24;  // first byte on the bus: the device address
constexpr uint32_t I2C_DB1_SHIFT = 16;
constexpr uint32_t I2C_DB2_SHIFT = 8;  // third byte; the byte received after a read
constexpr uint32_t I2C_W3B = 1u << 2;  // write three bytes
// Bt878/879 only: chain bytes into one transaction (no STOP after this
// byte; no START and address before it, DB0 being the byte itself).
constexpr uint32_t I2C_NOSTART = 1u << 4;
constexpr uint32_t I2C_NOSTOP = 1u << 5;
// The lines themselves, for software to drive on a Bt848/849: a write of
// these bits alone (no bytes) sets them, 1 releasing a line (open drain);
// a read gives the lines as they are.
constexpr uint32_t I2C_SCL = 1u << 1;
constexpr uint32_t I2C_SDA = 1u << 0;
constexpr uint32_t I2C_WRITE3 = 0x87;
constexpr uint32_t I2C_READ = 0x83;

constexpr uint32_t GPIO_OUT_EN = 0x118;
constexpr uint32_t GPIO_REG_INP = 0x11C;
constexpr uint32_t GPIO_DATA = 0x200;

}  // namespace bt848
