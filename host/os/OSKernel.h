// Internal to host/os: the one lock and condition that every OS object's
// state and waits go through. Waits release the interrupt lock while they
// sleep (as a console thread that blocks lets interrupts run) and honour
// thread cancellation.
#pragma once

#include <condition_variable>
#include <mutex>

#include "host/os/OSThread.h"

namespace oshost {

std::mutex& KernelMutex();
void NotifyAll();
void WaitOnce(std::unique_lock<std::mutex>& lock);
bool WaitOnceUntil(std::unique_lock<std::mutex>& lock, OSTime deadline);  // false once past it

// The calling thread's record (kernel lock held).
OSThread* CurrentThreadLocked();
// Ends the calling thread if someone asked it to stop (kernel lock held).
void CheckCancelLocked(std::unique_lock<std::mutex>& lock);

// Interrupt lock bookkeeping (kernel lock held).
bool ReleaseInterruptsForWait();
void RetakeInterruptsAfterWait(std::unique_lock<std::mutex>& lock, bool had);

// Blocks until pred() holds. Kernel lock held on entry and exit.
template <class Pred>
void WaitUntilTrue(std::unique_lock<std::mutex>& lock, Pred pred)
{
    if (pred()) return;
    bool had = ReleaseInterruptsForWait();
    while (!pred()) {
        CheckCancelLocked(lock);
        WaitOnce(lock);
    }
    RetakeInterruptsAfterWait(lock, had);
}

// Blocks until pred() holds or the time base passes `deadline`; returns pred().
template <class Pred>
bool WaitUntilTrueOrTime(std::unique_lock<std::mutex>& lock, OSTime deadline, Pred pred)
{
    if (pred()) return true;
    bool had = ReleaseInterruptsForWait();
    bool ok = true;
    while (!pred()) {
        CheckCancelLocked(lock);
        if (!WaitOnceUntil(lock, deadline)) { ok = pred(); break; }
    }
    RetakeInterruptsAfterWait(lock, had);
    return ok;
}

void StartAlarmThread();

}  // namespace oshost
