#pragma once
// The front panel's command ids: buttons, accelerator keys and the remote
// control all reach the panel as these.

constexpr int kCmdOk = 1;
constexpr int kCmdCancel = 2;
constexpr int kCmdChannelList = 1001;
constexpr int kCmdReverbMenu = 1003;
constexpr int kCmdMinimise = 1100;
constexpr int kCmdNextSkin = 1101;
constexpr int kCmdClose = 1102;
constexpr int kCmdStereo = 1200;
constexpr int kCmdScanDown = 1201;
constexpr int kCmdScanUp = 1202;
constexpr int kCmdPreviousChannel = 1203;
constexpr int kCmdNextChannel = 1204;
constexpr int kCmdAbout = 1205;
constexpr int kCmdPresetFirst = 1300;  // channel 0
constexpr int kCmdPresetLast = 1400;   // channel 100
constexpr int kCmdGridUp = 32772;
constexpr int kCmdGridDown = 32773;
constexpr int kCmdArrowUp = 32774;
constexpr int kCmdArrowDown = 32775;
constexpr int kCmdEscape = 32776;
constexpr int kCmdDigitFirst = 40001;  // digit 0
constexpr int kCmdDigitLast = 40010;   // digit 9
constexpr int kCmdVolumeUp = 40011;
constexpr int kCmdVolumeDown = 40012;
constexpr int kCmdMute = 40013;
constexpr int kCmdPressStereo = 40014;
// The band survey (key F3, the channel list's menu), the list's playlist
// export and band view.
constexpr int kCmdFindStations = 40020;
constexpr int kCmdExportPlaylist = 40021;
constexpr int kCmdBandView = 40022;

// Controls of the panel that commands name by id.
constexpr int kHintLineId = 1011;
constexpr int kChannelLineId = 1012;
constexpr int kSmallPresetId = 1310;
constexpr int kFrequencySliderId = 3000;
constexpr int kVolumeSliderId = 3001;
constexpr int kTrebleSliderId = 3002;
constexpr int kBassSliderId = 3003;
constexpr int kReverbSliderId = 3004;
