#pragma once
// Resource ids of the "Timers" dialog, one name each, for the code and the
// resource script (record/win/Timers.rc).

#define kTimersTemplate 150

#define kTimersList 1150
#define kTimersWhen 1151
#define kTimersTime 1152
#define kTimersMinutes 1153
#define kTimersStation 1154
#define kTimersAdd 1155
#define kTimersChange 1156
#define kTimersDelete 1157
#define kTimersMessage 1158
