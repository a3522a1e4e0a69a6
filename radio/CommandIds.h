#pragma once
// The program's command and control ids, one name each: buttons,
// accelerator keys and the remote control all reach the panel as these,
// and the resource scripts (app/resources/Etheron.rc) include this header to
// name the same controls and keys. They are macros, not constants, since a
// resource compiler reads only the preprocessor.

#define kCmdOk 1
#define kCmdCancel 2
#define kCmdChannelList 1001
#define kCmdReverbMenu 1003
#define kCmdMinimise 1100
#define kCmdNextSkin 1101
#define kCmdClose 1102
#define kCmdStereo 1200
#define kCmdScanDown 1201
#define kCmdScanUp 1202
#define kCmdPreviousChannel 1203
#define kCmdNextChannel 1204
#define kCmdAbout 1205
#define kCmdPresetFirst 1300  // channel 0
#define kCmdPresetLast 1400   // channel 100
#define kCmdGridUp 32772
#define kCmdGridDown 32773
#define kCmdArrowUp 32774
#define kCmdArrowDown 32775
#define kCmdEscape 32776
#define kCmdDigitFirst 40001  // digit 0
#define kCmdDigitLast 40010   // digit 9
#define kCmdVolumeUp 40011
#define kCmdVolumeDown 40012
#define kCmdMute 40013
#define kCmdPressStereo 40014
// The band survey (key F3, the channel list's menu), the list's playlist
// export and band view.
#define kCmdFindStations 40020
#define kCmdExportPlaylist 40021
#define kCmdBandView 40022
// The list's "Import channels…".
#define kCmdImportChannels 40023
// Recording: the REC button and key F9, the channel list's menu; the
// "Timers" dialog from the list's menu.
#define kCmdRecord 40040
#define kCmdTimers 40041
// The clock radio: the sleep timer (key S, the system menu, the tray), the
// alarm dialog, the alarm's snooze (key Z, the tray) and the panel back
// from the tray. Multiples of 16, as the system menu wants its own ids.
#define kCmdSleep 40032
#define kCmdAlarm 40048
#define kCmdSnooze 40064
#define kCmdRestore 40080
// The live pause (keys Pause or P, B and L; the system menu, the tray):
// hold the sound, step back 10 s, back to live. Multiples of 16, as above.
#define kCmdLivePause 40096
#define kCmdLiveBack 40112
#define kCmdLive 40128
// The remote control over the network switched on or off (the system menu).
#define kCmdRemote 40144
// The system menu's "Play the sound": the card's sound through Etheron on
// or off ("Monitor").
#define kCmdMonitor 40160
// The system menu's "Station's clock": the time the station's RDS sends, on
// the hint line for a while; no clock is set by it.
#define kCmdStationClock 40176
// The notification area's callback message to the panel (WM_APP + 0x51).
#define kTrayCallbackMessage 0x8051

// The command of a digit key (0 to 9): the remote's and the keypad's.
#define kCmdDigit(d) (kCmdDigitFirst + (d))

// Controls of the panel that commands name by id; the buttons that send a
// command carry its id.
#define kHintLineId 1011
#define kChannelLineId 1012
// The stream's level meter (prop/win/LevelMeter.h).
#define kLevelMeterId 1013
#define kSmallPresetId 1310
#define kFrequencyLcdId 2000
#define kClockLcdId 2001
#define kStatusLcdId 2002
#define kFrequencySliderId 3000
// The mixer's four sliders (audio/MixerPanel.h).
#define kVolumeSliderId 3001
#define kTrebleSliderId 3002
#define kBassSliderId 3003
#define kReverbSliderId 3004

// The about box's texts, named after the version keys they show
// (panel/AboutText.h).
#define kAboutDescriptionId 101
#define kAboutCopyrightId 102
#define kAboutAddressId 103
