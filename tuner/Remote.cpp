#include "tuner/Remote.h"

#include "radio/CommandIds.h"
#include "tuner/Bt848.h"
#include "tuner/TunerCard.h"

const RemoteKey kTvPhoneKeys[kRemoteKeyCount] = {
    {16, kCmdDigit(1)}, {8, kCmdDigit(2)},     {24, kCmdDigit(3)},    {4, kCmdDigit(4)},
    {20, kCmdDigit(5)}, {12, kCmdDigit(6)},    {28, kCmdDigit(7)},    {2, kCmdDigit(8)},
    {18, kCmdDigit(9)}, {10, kCmdDigit(0)},    {0, kCmdGridDown},     {29, kCmdGridUp},
    {22, kCmdStereo},   {14, kCmdChannelList}, {27, kCmdNextChannel}, {31, kCmdPreviousChannel},
    {11, kCmdVolumeUp}, {15, kCmdVolumeDown},  {23, kCmdDigit(1)},    {19, kCmdDigit(1)},
    {13, kCmdEscape},   {21, kCmdEscape},      {9, kCmdCancel},       {6, kCmdDigit(1)},
    {5, kCmdDigit(1)},  {17, kCmdDigit(1)},    {7, kCmdDigit(1)},     {3, kCmdDigit(1)},
    {30, kCmdDigit(1)}, {25, kCmdDigit(1)},    {1, kCmdMute},
};

const RemoteKey kTvPhone98Keys[kRemoteKeyCount] = {
    {56, kCmdDigit(1)},  {40, kCmdDigit(2)},    {24, kCmdDigit(3)},     {57, kCmdDigit(4)},
    {41, kCmdDigit(5)},  {25, kCmdDigit(6)},    {58, kCmdDigit(7)},     {42, kCmdDigit(8)},
    {26, kCmdDigit(9)},  {59, kCmdDigit(0)},    {172, kCmdGridDown},    {156, kCmdGridUp},
    {27, kCmdStereo},    {12, kCmdChannelList}, {159, kCmdNextChannel}, {175, kCmdPreviousChannel},
    {158, kCmdVolumeUp}, {174, kCmdVolumeDown}, {61, kCmdDigit(1)},     {60, kCmdDigit(1)},
    {75, kCmdEscape},    {74, kCmdEscape},      {79, kCmdCancel},       {43, kCmdDigit(1)},
    {45, kCmdDigit(1)},  {29, kCmdDigit(1)},    {8, kCmdDigit(1)},      {9, kCmdDigit(1)},
    {10, kCmdDigit(1)},  {11, kCmdDigit(1)},    {13, kCmdMute},
};

int RemoteCommand(int remoteType, int code) {
  const RemoteKey* table = remoteType == 1 ? kTvPhoneKeys : kTvPhone98Keys;
  for (size_t i = 0; i < kRemoteKeyCount; ++i) {
    if (table[i].code == code) return table[i].command;
  }
  return 0;
}

namespace {

// A held key is reported at its first poll, then held back for four polls,
// then reported at every poll.
constexpr int kFirstRepeatPoll = 6;

constexpr uint32_t kTvPhone98Pins = 0x7FC2;       // pins 1 and 6 to 14
constexpr uint32_t kTvPhone98Outputs = 0x7000;    // pins 12 to 14
constexpr uint32_t kTvPhone98KeyFlag = 1u << 23;  // code at pins 15..22
constexpr uint32_t kTvPhoneKeyFlag = 1u << 16;    // code at pins 19..23

}  // namespace

int TunerCard::ReadRemoteCode() {
  if (cardProfile_.UseRemote == 2) {
    bus_.WriteRegister(bt848::GPIO_DMA_CTL, bus_.ReadRegister(bt848::GPIO_DMA_CTL) | 0x4);
    bus_.WriteRegister(bt848::GPIO_OUT_EN, bus_.ReadRegister(bt848::GPIO_OUT_EN) | kTvPhone98Outputs);
    bus_.WriteRegister(bt848::GPIO_DATA, bus_.ReadRegister(bt848::GPIO_DATA) | kTvPhone98Pins);
    uint32_t v = bus_.ReadRegister(bt848::GPIO_DATA);
    bus_.WriteRegister(bt848::GPIO_DATA, v & ~kTvPhone98Pins);
    return (v & kTvPhone98KeyFlag) ? static_cast<int>((v >> 15) & 0xFF) : kNoRemoteKey;
  }
  bus_.WriteRegister(bt848::GPIO_REG_INP, bus_.ReadRegister(bt848::GPIO_REG_INP) & 0x00FFFFFFu);
  uint32_t v = bus_.ReadRegister(bt848::GPIO_DATA);
  if (!(v & kTvPhoneKeyFlag)) {
    remoteRepeat_ = 0;
    return kNoRemoteKey;
  }
  int code = static_cast<int>((v >> 19) & 0x1F);
  if (remoteRepeat_ < kFirstRepeatPoll) ++remoteRepeat_;  // a key held for days must not wrap
  if (remoteRepeat_ == 1 || remoteRepeat_ >= kFirstRepeatPoll) return code;
  return kNoRemoteKey;
}
