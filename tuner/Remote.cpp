#include "tuner/Remote.h"

#include "tuner/Bt848.h"
#include "tuner/TunerCard.h"

const RemoteKey kTvPhoneKeys[kRemoteKeyCount] = {
    {16, 40002}, {8, 40003},  {24, 40004}, {4, 40005},  {20, 40006}, {12, 40007}, {28, 40008}, {2, 40009},
    {18, 40010}, {10, 40001}, {0, 32773},  {29, 32772}, {22, 1200},  {14, 1001},  {27, 1204},  {31, 1203},
    {11, 40011}, {15, 40012}, {23, 40002}, {19, 40002}, {13, 32776}, {21, 32776}, {9, 2},      {6, 40002},
    {5, 40002},  {17, 40002}, {7, 40002},  {3, 40002},  {30, 40002}, {25, 40002}, {1, 40013},
};

const RemoteKey kTvPhone98Keys[kRemoteKeyCount] = {
    {56, 40002}, {40, 40003}, {24, 40004},  {57, 40005},  {41, 40006},  {25, 40007}, {58, 40008},
    {42, 40009}, {26, 40010}, {59, 40001},  {172, 32773}, {156, 32772}, {27, 1200},  {12, 1001},
    {159, 1204}, {175, 1203}, {158, 40011}, {174, 40012}, {61, 40002},  {60, 40002}, {75, 32776},
    {74, 32776}, {79, 2},     {43, 40002},  {45, 40002},  {29, 40002},  {8, 40002},  {9, 40002},
    {10, 40002}, {11, 40002}, {13, 40013},
};

int RemoteCommand(int remoteType, int code) {
  const RemoteKey* table = remoteType == 1 ? kTvPhoneKeys : kTvPhone98Keys;
  for (size_t i = 0; i < kRemoteKeyCount; ++i) {
    if (table[i].code == code) return table[i].command;
  }
  return 0;
}

#ifndef ETHERON_TUNER_PLUGIN

namespace {

// Polls of the key now held ("TVPhone" way); 0 while no key is down.
int repeatCounter = 0;

// A held key is reported at its first poll, then held back for four polls,
// then reported at every poll.
constexpr int kFirstRepeatPoll = 6;

constexpr uint32_t kTvPhone98Pins = 0x7FC2;       // pins 1 and 6 to 14
constexpr uint32_t kTvPhone98Outputs = 0x7000;    // pins 12 to 14
constexpr uint32_t kTvPhone98KeyFlag = 1u << 23;  // code at pins 15..22
constexpr uint32_t kTvPhoneKeyFlag = 1u << 16;    // code at pins 19..23

}  // namespace

int TunerCard::ReadRemoteCode() {
  if (cardProfile.UseRemote == 2) {
    WriteRegister(bt848::GPIO_DMA_CTL, ReadRegister(bt848::GPIO_DMA_CTL) | 0x4);
    WriteRegister(bt848::GPIO_OUT_EN, ReadRegister(bt848::GPIO_OUT_EN) | kTvPhone98Outputs);
    WriteRegister(bt848::GPIO_DATA, ReadRegister(bt848::GPIO_DATA) | kTvPhone98Pins);
    uint32_t v = ReadRegister(bt848::GPIO_DATA);
    WriteRegister(bt848::GPIO_DATA, v & ~kTvPhone98Pins);
    return (v & kTvPhone98KeyFlag) ? static_cast<int>((v >> 15) & 0xFF) : kNoRemoteKey;
  }
  WriteRegister(bt848::GPIO_REG_INP, ReadRegister(bt848::GPIO_REG_INP) & 0x00FFFFFFu);
  uint32_t v = ReadRegister(bt848::GPIO_DATA);
  if (!(v & kTvPhoneKeyFlag)) {
    repeatCounter = 0;
    return kNoRemoteKey;
  }
  int code = static_cast<int>((v >> 19) & 0x1F);
  if (repeatCounter < kFirstRepeatPoll) ++repeatCounter;  // a key held for days must not wrap
  if (repeatCounter == 1 || repeatCounter >= kFirstRepeatPoll) return code;
  return kNoRemoteKey;
}

#endif
