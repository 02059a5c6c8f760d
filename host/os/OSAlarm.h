// Alarms: one-shot and periodic timers whose handlers run in the console's
// interrupt context (on the host: the alarm thread, holding the interrupt lock).
#pragma once

#include "host/os/OSTypes.h"

struct OSAlarm;
typedef void (*OSAlarmHandler)(OSAlarm* alarm, OSContext* context);

struct OSAlarm {
    OSAlarmHandler handler;
    u32 tag;
    OSTime fire;      // next firing time
    OSAlarm* prev;
    OSAlarm* next;
    OSTime period;    // 0 for a one-shot alarm
    OSTime start;
    void* userData;
};

void OSCreateAlarm(OSAlarm* alarm);
// Fires once, `tick` ticks from now.
void OSSetAlarm(OSAlarm* alarm, OSTime tick, OSAlarmHandler handler);
// Fires at the absolute time `time`.
void OSSetAbsAlarm(OSAlarm* alarm, OSTime time, OSAlarmHandler handler);
// Fires at start + k * period for every k >= 0 with a time after now.
void OSSetPeriodicAlarm(OSAlarm* alarm, OSTime start, OSTime period, OSAlarmHandler handler);
void OSCancelAlarm(OSAlarm* alarm);
void OSSetAlarmTag(OSAlarm* alarm, u32 tag);
// Cancels every alarm that carries the tag (tag 0 cancels nothing).
void OSCancelAlarms(u32 tag);
void OSSetAlarmUserData(OSAlarm* alarm, void* data);
void* OSGetAlarmUserData(const OSAlarm* alarm);
BOOL OSCheckAlarmQueue();
