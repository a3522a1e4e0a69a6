#pragma once
// Resource and command ids of the channel list window and the edit dialog,
// one name each, for the code and the resource script
// (channels/win/ChannelList.rc). Macros, since a resource compiler reads only
// the preprocessor.

#define kChannelListTemplate 103
#define kChannelEditTemplate 104

// The list window's controls and commands.
#define kChannelListControl 1004
#define kChannelCloseButton 1017
#define kChannelAdd 1027
#define kChannelDelete 1028
#define kChannelEdit 1029
#define kChannelStore 1030

// The edit dialog's fields.
#define kEditNumberField 1024
#define kEditFrequencyField 1025
#define kEditNameField 1026

#ifndef RC_INVOKED
constexpr int kEditFieldChars = 100;
#endif
