#pragma once
// Resource and command ids of the channel list window and the edit dialog.

constexpr int kChannelListTemplate = 103;
constexpr int kChannelEditTemplate = 104;

// The list window's controls and commands.
constexpr int kChannelListControl = 1004;
constexpr int kChannelCloseButton = 1017;
constexpr int kChannelAdd = 1027;
constexpr int kChannelDelete = 1028;
constexpr int kChannelEdit = 1029;
constexpr int kChannelStore = 1030;

// The edit dialog's fields.
constexpr int kEditNumberField = 1024;
constexpr int kEditFrequencyField = 1025;
constexpr int kEditNameField = 1026;
constexpr int kEditFieldChars = 100;
