// Alarms: a list sorted by firing time, served by one alarm thread (real
// clock) or by OSHostAdvanceClock (virtual clock). Handlers run holding the
// interrupt lock, as in the console's interrupt context.
#include "host/os/OSAlarm.h"

#include <cstring>
#include <thread>

#include "host/os/OSInterrupt.h"
#include "host/os/OSKernel.h"
#include "host/os/OSTime.h"

namespace oshost {
void SetVirtualNow(OSTime t);
}

namespace {
OSAlarm* sHead = nullptr;
bool sThreadStarted = false;
OSContext sContext;
OSThreadQueue sAlarmThreadQueue = {nullptr, nullptr};  // the alarm thread, between alarms

void Unlink(OSAlarm* alarm)
{
    if (alarm->prev) alarm->prev->next = alarm->next;
    else if (sHead == alarm) sHead = alarm->next;
    if (alarm->next) alarm->next->prev = alarm->prev;
    alarm->prev = alarm->next = nullptr;
}

bool IsQueued(const OSAlarm* alarm) { return alarm->prev || sHead == alarm; }

void Insert(OSAlarm* alarm)
{
    OSAlarm** link = &sHead;
    OSAlarm* prev = nullptr;
    while (*link && (*link)->fire <= alarm->fire) {
        prev = *link;
        link = &(*link)->next;
    }
    alarm->prev = prev;
    alarm->next = *link;
    if (*link) (*link)->prev = alarm;
    *link = alarm;
}

// Kernel lock held. Takes the first alarm due by `now` off the list (a
// periodic one goes back in at its next time) and returns it with its
// handler and the time it fell due.
OSAlarm* PopDue(OSTime now, OSAlarmHandler* handler, OSTime* due)
{
    OSAlarm* alarm = sHead;
    if (!alarm || alarm->fire > now) return nullptr;
    Unlink(alarm);
    *handler = alarm->handler;
    *due = alarm->fire;
    if (alarm->period > 0) {
        alarm->fire += alarm->period;
        Insert(alarm);
    } else {
        alarm->handler = nullptr;
    }
    return alarm;
}

void Fire(OSAlarm* alarm, OSAlarmHandler handler)
{
    if (handler) handler(alarm, &sContext);
}

// Sleeps until the first alarm falls due on the real clock; on the virtual
// clock the program's own advances fire the alarms, so it sleeps until the
// clock turns real again.
void AlarmThread()
{
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(oshost::KernelMutex());
            OSHostWaiter waiter(oshost::CurrentThreadLocked());
            for (;;) {
                const bool idle = OSHostIsVirtualClock() || !sHead;
                if (!oshost::Sleep(lock, waiter, &sAlarmThreadQueue, idle ? oshost::kNoDeadline : sHead->fire)) break;
            }
        }
        BOOL level = OSDisableInterrupts();
        OSAlarm* alarm = nullptr;
        OSAlarmHandler handler = nullptr;
        OSTime due;
        {
            std::lock_guard<std::mutex> lock(oshost::KernelMutex());
            if (!OSHostIsVirtualClock()) alarm = PopDue(OSGetTime(), &handler, &due);
        }
        if (alarm) Fire(alarm, handler);
        OSRestoreInterrupts(level);
    }
}

void Schedule(OSAlarm* alarm, OSTime fire, OSTime period, OSTime start, OSAlarmHandler handler)
{
    oshost::StartAlarmThread();
    std::lock_guard<std::mutex> lock(oshost::KernelMutex());
    if (IsQueued(alarm)) Unlink(alarm);
    alarm->handler = handler;
    alarm->fire = fire;
    alarm->period = period;
    alarm->start = start;
    Insert(alarm);
    // Only an alarm that comes first on the real clock changes how long the
    // alarm thread sleeps.
    if (sHead == alarm && !OSHostIsVirtualClock()) oshost::WakeAlarmThread();
}
}  // namespace

void oshost::WakeAlarmThread() { oshost::WakeAll(&sAlarmThreadQueue); }

void oshost::ForgetAlarmThreadInChild()
{
    // The parent's alarm thread is not in the child: the child's first alarm
    // starts one of its own, or a timed sleep there would never end.
    sThreadStarted = false;
    sAlarmThreadQueue = {nullptr, nullptr};
}

void oshost::StartAlarmThread()
{
    std::lock_guard<std::mutex> lock(KernelMutex());
    if (sThreadStarted) return;
    sThreadStarted = true;
    std::thread(AlarmThread).detach();
}

void OSCreateAlarm(OSAlarm* alarm)
{
    std::memset(alarm, 0, sizeof(*alarm));
}

void OSSetAlarm(OSAlarm* alarm, OSTime tick, OSAlarmHandler handler)
{
    Schedule(alarm, OSGetTime() + tick, 0, 0, handler);
}

void OSSetAbsAlarm(OSAlarm* alarm, OSTime time, OSAlarmHandler handler)
{
    Schedule(alarm, time, 0, 0, handler);
}

void OSSetPeriodicAlarm(OSAlarm* alarm, OSTime start, OSTime period, OSAlarmHandler handler)
{
    if (period <= 0) return;
    OSTime now = OSGetTime();
    OSTime fire = start;
    if (fire <= now) fire = start + ((now - start) / period + 1) * period;
    Schedule(alarm, fire, period, start, handler);
}

void OSCancelAlarm(OSAlarm* alarm)
{
    std::lock_guard<std::mutex> lock(oshost::KernelMutex());
    if (IsQueued(alarm)) Unlink(alarm);
    alarm->handler = nullptr;
}

void OSSetAlarmTag(OSAlarm* alarm, u32 tag) { alarm->tag = tag; }

void OSCancelAlarms(u32 tag)
{
    if (tag == 0) return;
    std::lock_guard<std::mutex> lock(oshost::KernelMutex());
    for (OSAlarm* alarm = sHead; alarm;) {
        OSAlarm* next = alarm->next;
        if (alarm->tag == tag) {
            Unlink(alarm);
            alarm->handler = nullptr;
        }
        alarm = next;
    }
}

void OSSetAlarmUserData(OSAlarm* alarm, void* data) { alarm->userData = data; }
void* OSGetAlarmUserData(const OSAlarm* alarm) { return alarm->userData; }

BOOL OSCheckAlarmQueue()
{
    std::lock_guard<std::mutex> lock(oshost::KernelMutex());
    for (OSAlarm* alarm = sHead; alarm; alarm = alarm->next) {
        if (alarm->next && alarm->next->fire < alarm->fire) return FALSE;
        if (alarm->next && alarm->next->prev != alarm) return FALSE;
    }
    return TRUE;
}

void OSHostAdvanceClock(OSTime ticks)
{
    oshost::NoteClockDriver();
    OSTime target = OSGetTime() + (ticks > 0 ? ticks : 0);
    for (;;) {
        BOOL level = OSDisableInterrupts();
        OSAlarm* alarm;
        OSAlarmHandler handler = nullptr;
        OSTime due = target;
        {
            std::lock_guard<std::mutex> lock(oshost::KernelMutex());
            alarm = PopDue(target, &handler, &due);
            if (!alarm) due = target;
            if (due > OSGetTime()) oshost::SetVirtualNow(due);
            oshost::WakeSleepersDueBy(OSGetTime());
        }
        if (alarm) Fire(alarm, handler);
        OSRestoreInterrupts(level);
        if (!alarm) return;
    }
}
