#pragma once
// The process-wide settings file "Etheron.ini" and the names of its sections.
// The program sets its path at start-up (and again before each new skin);
// the player plug-in sets it in its Play.

#include "common/ProfileFile.h"

constexpr const char* kMainSection = "Etheron";
// The running program's one-instance mutex: the plug-in leaves the card's
// RDS chip to a program that runs, since two masters on one bus clash.
constexpr const char* kProgramMutexName = "MutexEtheron";
constexpr const char* kChannelsSection = "Channels";
constexpr const char* kEaxSection = "EAX";
constexpr const char* kAlarmSection = "Alarm";
constexpr const char* kTimersSection = "Timers";
// Every section the program keeps in the settings file: no profile may take
// one of their names.
constexpr const char* kProgramSections[] = {kMainSection, kChannelsSection, kEaxSection, kAlarmSection,
                                            kTimersSection};

ProfileFile& SettingsFile();
