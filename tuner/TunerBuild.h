#pragma once
// The tuner code is built twice from one body: etheron_tuner for the program
// and etheron_tuner_plugin (compiled with ETHERON_TUNER_PLUGIN) for the player
// plug-in. The plug-in's build differs only in this:
//  - CardProfile has no Delay; every I2C transfer pauses kPluginPauseMs;
//  - Open's tuner set-up clears bit 12 of GPIO_OUT_EN before routing audio;
//  - SetFrequency leaves the panel and "Freq" alone, SetStereo "Stereo";
//  - there is no SelectChannel, I2CRead, ReadStatus or ReadRemoteCode.

#include <cstdint>

#ifdef ETHERON_TUNER_PLUGIN
constexpr bool kPluginTuner = true;
#else
constexpr bool kPluginTuner = false;
#endif

constexpr unsigned kPluginPauseMs = 5;
// The program's pause is the card profile's Delay, used only within 0 to
// kMaxTransferPauseMs; outside it the default.
constexpr int32_t kMaxTransferPauseMs = 100;
constexpr unsigned kDefaultTransferPauseMs = 10;
