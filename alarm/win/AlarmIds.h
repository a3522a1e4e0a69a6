#pragma once
// The "Alarm" dialog's template and controls, shared with Alarm.rc.

#define kAlarmTemplate 151
#define kAlarmOnField 1501
#define kAlarmTimeField 1502
#define kAlarmDaysField 1503
#define kAlarmChannelField 1504
#define kAlarmVolumeField 1505
#define kAlarmFadeInField 1506
#define kAlarmMondayField 1510  // .. 1516 Sunday
