// Mutexes (recursive, with owner and count), conditions and semaphores.
#include "host/os/OSKernel.h"
#include "host/os/OSReport.h"

using oshost::CurrentThreadLocked;
using oshost::KernelMutex;

namespace {
// Waits until the mutex is free. The sleep names where its holder is kept,
// so that a thread handed the processor and blocked here on another running
// thread still counts as on its way.
void WaitForMutex(std::unique_lock<std::mutex>& lock, OSMutex* mutex)
{
    // Returns with the kernel lock held and the mutex free but not taken: the caller must set
    // owner and count before it lets that lock go. A free mutex returns here, without a cancel
    // check.
    if (mutex->thread == nullptr) return;
    const bool had = oshost::ReleaseInterruptsForWait();
    OSHostWaiter waiter(CurrentThreadLocked());
    // This is the address of the owner field, not a copy of its value, so it follows a change of
    // owner during the wait.
    waiter.holder = &mutex->thread;
    // Another thread may take the mutex between the wake-up and this thread's return, so the owner
    // is tested again. The cancel check may end the thread instead of returning.
    while (mutex->thread != nullptr) {
        oshost::CheckCancelLocked(lock);
        oshost::Sleep(lock, waiter, &mutex->queue, oshost::kNoDeadline);
    }
    oshost::RetakeInterruptsAfterWait(lock, had);
}
}  // namespace

void OSInitMutex(OSMutex* mutex)
{
    std::lock_guard<std::mutex> lock(KernelMutex());
    mutex->queue.head = mutex->queue.tail = nullptr;
    mutex->thread = nullptr;
    mutex->count = 0;
}

void OSLockMutex(OSMutex* mutex)
{
    std::unique_lock<std::mutex> lock(KernelMutex());
    OSThread* self = CurrentThreadLocked();
    if (mutex->thread == self) {
        ++mutex->count;
        return;
    }
    WaitForMutex(lock, mutex);
    mutex->thread = self;
    mutex->count = 1;
}

void OSUnlockMutex(OSMutex* mutex)
{
    std::lock_guard<std::mutex> lock(KernelMutex());
    if (mutex->thread != CurrentThreadLocked() || mutex->count <= 0) {
        OSPanic(__FILE__, __LINE__, "OSUnlockMutex: mutex not held by this thread");
    }
    // Only the unlock that matches the first lock frees the mutex. Ownership is not handed over:
    // the woken thread competes for it again in WaitForMutex.
    if (--mutex->count == 0) {
        mutex->thread = nullptr;
        oshost::WakeFirst(&mutex->queue);
    }
}

// Never waits. Success for the present owner adds a count, which needs its own unlock.
BOOL OSTryLockMutex(OSMutex* mutex)
{
    std::lock_guard<std::mutex> lock(KernelMutex());
    OSThread* self = CurrentThreadLocked();
    if (mutex->thread == self) {
        ++mutex->count;
        return TRUE;
    }
    if (mutex->thread) return FALSE;
    mutex->thread = self;
    mutex->count = 1;
    return TRUE;
}

void OSInitCond(OSCond* cond)
{
    std::lock_guard<std::mutex> lock(KernelMutex());
    cond->queue.head = cond->queue.tail = nullptr;
}

void OSWaitCond(OSCond* cond, OSMutex* mutex)
{
    std::unique_lock<std::mutex> lock(KernelMutex());
    OSThread* self = CurrentThreadLocked();
    if (mutex->thread != self) OSPanic(__FILE__, __LINE__, "OSWaitCond: mutex not held by this thread");
    // A mutex locked three times is released in full here and comes back with count 3, so the
    // caller's unlocks still match.
    s32 count = mutex->count;
    mutex->thread = nullptr;
    mutex->count = 0;
    // The kernel lock stays held from the release to the sleep call, so no OSSignalCond can slip
    // in between and be missed.
    oshost::WakeFirst(&mutex->queue);
    oshost::SleepOnQueue(lock, &cond->queue);
    WaitForMutex(lock, mutex);
    mutex->thread = self;
    mutex->count = count;
}

// Wakes every waiter; they then take the mutex one after another, so each should test its
// condition again.
void OSSignalCond(OSCond* cond)
{
    std::lock_guard<std::mutex> lock(KernelMutex());
    oshost::WakeAll(&cond->queue);
}

void OSInitSemaphore(OSSemaphore* sem, s32 count)
{
    std::lock_guard<std::mutex> lock(KernelMutex());
    sem->count = count;
    sem->queue.head = sem->queue.tail = nullptr;
}

s32 OSWaitSemaphore(OSSemaphore* sem)
{
    std::unique_lock<std::mutex> lock(KernelMutex());
    oshost::WaitOn(lock, &sem->queue, [sem] { return sem->count > 0; });
    // Returns the count before this wait took its unit: 3 is returned and 2 remain.
    return sem->count--;
}

s32 OSTryWaitSemaphore(OSSemaphore* sem)
{
    std::lock_guard<std::mutex> lock(KernelMutex());
    s32 count = sem->count;
    if (count > 0) --sem->count;
    // A result of zero or less means that nothing was taken.
    return count;
}

s32 OSSignalSemaphore(OSSemaphore* sem)
{
    std::lock_guard<std::mutex> lock(KernelMutex());
    // Returns the count before the signal. One unit was added, so one waiter is woken.
    s32 count = sem->count++;
    oshost::WakeFirst(&sem->queue);
    return count;
}

s32 OSGetSemaphoreCount(OSSemaphore* sem)
{
    std::lock_guard<std::mutex> lock(KernelMutex());
    return sem->count;
}
