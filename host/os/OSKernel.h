// Internal to host/os: the one lock over every OS object's state, and the
// thread queues waits sleep on. A blocked thread sleeps on a wake of its own,
// linked into the queue of the object it waits for (in priority order, first
// come first served among equals), so an event wakes only the threads queued
// on the object that changed. Waits release the interrupt lock while they
// sleep (as a console thread that blocks lets interrupts run) and honour
// thread cancellation.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "host/os/OSThread.h"

// A thread blocked in a wait: where it sleeps and what wakes it (kernel lock
// held for every field). It lives on the waiting thread's stack for the
// length of one wait, however often the thread sleeps in it.
struct OSHostWaiter {
    explicit OSHostWaiter(OSThread* self);

    std::condition_variable wake;
    OSThread* thread;
    u64 arrival;                  // order among waiters of equal priority
    OSThreadQueue* queue = nullptr;  // the queue it is linked into, if any
    OSHostWaiter* prev = nullptr;
    OSHostWaiter* next = nullptr;
    OSTime deadline;
    OSHostWaiter* timedPrev = nullptr;  // the sleepers with a deadline, soonest first
    OSHostWaiter* timedNext = nullptr;
    bool timed = false;
    bool woken = false;
    bool wokenByQueue = false;  // an event of its queue woke it (not a resume, a cancel or the clock)
    // Where the thread that holds what it waits for is kept (a mutex's owner,
    // the interrupt lock's), null for a wait that only an event ends. Looked
    // at when asked, not when it slept: a lock set free may go to a thread
    // that waited for it first while this one sleeps on.
    OSThread* const* holder = nullptr;
};

namespace oshost {

constexpr OSTime kNoDeadline = INT64_MAX;

std::mutex& KernelMutex();

// The calling thread's record (kernel lock held).
OSThread* CurrentThreadLocked();
// Ends the calling thread if someone asked it to stop (kernel lock held).
void CheckCancelLocked(std::unique_lock<std::mutex>& lock);

// One sleep of the calling thread: linked into `queue` (null: into none)
// until woken from it, woken directly (WakeThread) or past `deadline`.
// Returns false once the time base has passed the deadline.
bool Sleep(std::unique_lock<std::mutex>& lock, OSHostWaiter& waiter, OSThreadQueue* queue, OSTime deadline);

// Notified whenever a thread blocks in a wait or ends (kernel lock held by
// its waiters).
std::condition_variable& ThreadBlockedCondition();

// How many times a handoff looks again before it sleeps.
constexpr int kHandoffLooks = 200;

// Wakes the first waiter of the queue (one event, one taker: a message, a
// free mutex, a semaphore count), or every waiter on it.
void WakeFirst(OSThreadQueue* queue);
void WakeAll(OSThreadQueue* queue);
// Wakes the thread wherever it waits (a resume, a cancel).
void WakeThread(OSThread* thread);
// Puts a waiting thread back in its queue's order after a priority change.
void Requeue(OSThread* thread);
// The virtual clock moved on to `now`: wakes the sleepers due by then.
void WakeSleepersDueBy(OSTime now);
// The clock changed between real and virtual: the sleepers with a deadline
// and the alarm thread that must look at the time again wake.
void ClockChanged();
void WakeAlarmThread();
// The thread that moves the virtual clock: the one that last advanced it
// since it was switched (none before). Its own sleeps have nobody else to
// end them.
void NoteClockDriver();
bool IsClockDriver();

// Whether `thread` is still on its way (kernel lock held): it runs, is woken
// and about to, or waits for a lock a running thread holds, that thread on
// its way in turn. A thread that waits for a lock `waker` holds, or for an
// event, is not: `waker` would wait for it for ever.
bool OnItsWay(const OSThread* thread, const OSThread* waker);

// Interrupt lock bookkeeping (kernel lock held).
bool ReleaseInterruptsForWait();
void RetakeInterruptsAfterWait(std::unique_lock<std::mutex>& lock, bool had);

// Blocks on `queue` until pred() holds or the time base passes `deadline`;
// returns pred(). Kernel lock held on entry and exit.
template <class Pred>
bool WaitOn(std::unique_lock<std::mutex>& lock, OSThreadQueue* queue, OSTime deadline, Pred pred)
{
    if (pred()) return true;
    bool had = ReleaseInterruptsForWait();
    OSHostWaiter waiter(CurrentThreadLocked());
    bool ok = true;
    while (!pred()) {
        CheckCancelLocked(lock);
        if (!Sleep(lock, waiter, queue, deadline)) {
            ok = pred();
            break;
        }
    }
    RetakeInterruptsAfterWait(lock, had);
    return ok;
}

template <class Pred>
void WaitOn(std::unique_lock<std::mutex>& lock, OSThreadQueue* queue, Pred pred)
{
    WaitOn(lock, queue, kNoDeadline, pred);
}

// A handoff's woken thread runs on the handing thread's processor until the
// handoff ends: the two take turns, never run side by side, and a wake on
// another processor costs far more than the turn (the processor may be
// asleep, or busy with another program). Kernel lock held; `thread` waits.
class HandoffPin {
public:
    explicit HandoffPin(const OSThread* thread);
    ~HandoffPin();  // kernel lock held
    HandoffPin(const HandoffPin&) = delete;
    HandoffPin& operator=(const HandoffPin&) = delete;

private:
    const OSThread* mThread;
};

// Lets the kernel lock go for a moment and offers the processor to another
// thread ready on it.
void YieldKernelLock(std::unique_lock<std::mutex>& lock);

// Waits until pred() holds, looking again whenever a thread blocks or ends.
// What a handoff waits for (a woken thread's run until it sleeps again) is
// often shorter than two trips through the host's scheduler, a wait and a
// wake, on idle processors: the waiter looks again for a moment before it
// sleeps, yielding meanwhile so that a thread on its own processor runs.
template <class Pred>
void WaitForBlocked(std::unique_lock<std::mutex>& lock, Pred pred)
{
    for (int look = 0; look < kHandoffLooks; ++look) {
        if (pred()) return;
        YieldKernelLock(lock);
    }
    ThreadBlockedCondition().wait(lock, pred);
}

// WaitForBlocked with the interrupt lock let go meanwhile, as by any wait.
template <class Pred>
void AwaitBlocked(std::unique_lock<std::mutex>& lock, Pred pred)
{
    if (pred()) return;
    const bool had = ReleaseInterruptsForWait();
    WaitForBlocked(lock, pred);
    RetakeInterruptsAfterWait(lock, had);
}

// Sleeps on `queue` until an event of the queue wakes it (OSSleepThread).
void SleepOnQueue(std::unique_lock<std::mutex>& lock, OSThreadQueue* queue);

void StartAlarmThread();
// In a forked child (kernel lock held): the alarm thread is the parent's.
void ForgetAlarmThreadInChild();

}  // namespace oshost
