// Threads on host pthreads: created suspended, resumed, joined, detached,
// cancelled by request at their next wait.
#include "host/os/OSThread.h"

#include <pthread.h>
#include <sched.h>
#include <time.h>
#include <atomic>
#include <cstring>

#include "host/os/OSKernel.h"
#include "host/os/OSReport.h"
#include "host/os/OSTime.h"

static_assert(sizeof(pthread_t) <= sizeof(u32), "host thread id fits the record");

namespace {
thread_local OSThread* tCurrent = nullptr;
thread_local OSThread tForeign;  // record of a thread the OS did not create (main, test runner)
s32 sSchedulerDisabled = 0;

void* ThreadStart(void* arg)
{
    OSThread* t = static_cast<OSThread*>(arg);
    tCurrent = t;
    {
        std::unique_lock<std::mutex> lock(oshost::KernelMutex());
        oshost::WaitOn(lock, nullptr, [t] { return t->suspend <= 0; });
        t->state = OS_THREAD_STATE_RUNNING;
    }
    OSExitThread(t->func(t->param));
}
}  // namespace

OSThread* oshost::CurrentThreadLocked()
{
    if (!tCurrent) {
        std::memset(&tForeign, 0, sizeof(tForeign));
        tForeign.state = OS_THREAD_STATE_RUNNING;
        tForeign.priority = 16;
        tForeign.hostThread = static_cast<u32>(pthread_self());
        tCurrent = &tForeign;
    }
    return tCurrent;
}

void oshost::CheckCancelLocked(std::unique_lock<std::mutex>& lock)
{
    OSThread* self = CurrentThreadLocked();
    if (!self->cancelRequested || self == &tForeign) return;
    lock.unlock();
    OSExitThread(nullptr);
}

OSThread* OSGetCurrentThread()
{
    std::lock_guard<std::mutex> lock(oshost::KernelMutex());
    return oshost::CurrentThreadLocked();
}

BOOL OSCreateThread(OSThread* thread, OSThreadStartFunction func, void* param, void*, u32 stackSize,
                    OSPriority priority, u16 attr)
{
    if (priority < OS_PRIORITY_MIN || priority > OS_PRIORITY_MAX) return FALSE;
    std::memset(thread, 0, sizeof(*thread));
    thread->state = OS_THREAD_STATE_READY;
    thread->attr = attr;
    thread->suspend = 1;
    thread->priority = priority;
    thread->func = func;
    thread->param = param;

    // Host code on these threads (the C library among it) wants more stack
    // than the console's small stacks.
    pthread_attr_t pa;
    pthread_attr_init(&pa);
    size_t size = stackSize < 256u * 1024 ? 256u * 1024 : stackSize;
    pthread_attr_setstacksize(&pa, size);
    if (attr & OS_THREAD_ATTR_DETACH) pthread_attr_setdetachstate(&pa, PTHREAD_CREATE_DETACHED);
    pthread_t id;
    int rc = pthread_create(&id, &pa, ThreadStart, thread);
    pthread_attr_destroy(&pa);
    if (rc != 0) {
        thread->state = 0;
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(oshost::KernelMutex());
    thread->hostThread = static_cast<u32>(id);
    return TRUE;
}

s32 OSResumeThread(OSThread* thread)
{
    std::lock_guard<std::mutex> lock(oshost::KernelMutex());
    s32 previous = thread->suspend;
    if (thread->suspend > 0 && --thread->suspend == 0) oshost::WakeThread(thread);
    return previous;
}

// Only a thread that has not started yet can be held back on the host.
s32 OSSuspendThread(OSThread* thread)
{
    std::lock_guard<std::mutex> lock(oshost::KernelMutex());
    return thread->suspend++;
}

BOOL OSIsThreadSuspended(OSThread* thread)
{
    std::lock_guard<std::mutex> lock(oshost::KernelMutex());
    return thread->suspend > 0;
}

BOOL OSIsThreadTerminated(OSThread* thread)
{
    std::lock_guard<std::mutex> lock(oshost::KernelMutex());
    return thread->state == OS_THREAD_STATE_MORIBUND || thread->state == 0;
}

BOOL OSJoinThread(OSThread* thread, void** val)
{
    bool detached;
    {
        std::unique_lock<std::mutex> lock(oshost::KernelMutex());
        if (thread == oshost::CurrentThreadLocked()) return FALSE;
        oshost::WaitOn(lock, &thread->queueJoin, [thread] { return thread->state == OS_THREAD_STATE_MORIBUND; });
        detached = thread->attr & OS_THREAD_ATTR_DETACH;
        if (val) *val = thread->val;
        thread->attr |= OS_THREAD_ATTR_DETACH;  // joined once
    }
    if (!detached) pthread_join(static_cast<pthread_t>(thread->hostThread), nullptr);
    return TRUE;
}

void OSDetachThread(OSThread* thread)
{
    std::lock_guard<std::mutex> lock(oshost::KernelMutex());
    if (thread->attr & OS_THREAD_ATTR_DETACH) return;
    thread->attr |= OS_THREAD_ATTR_DETACH;
    pthread_detach(static_cast<pthread_t>(thread->hostThread));
}

void OSCancelThread(OSThread* thread)
{
    {
        std::lock_guard<std::mutex> lock(oshost::KernelMutex());
        if (thread != oshost::CurrentThreadLocked()) {
            thread->cancelRequested = 1;
            thread->suspend = 0;  // a thread still suspended must wake to end
            oshost::WakeThread(thread);
            return;
        }
    }
    OSExitThread(nullptr);
}

void OSExitThread(void* val)
{
    {
        std::lock_guard<std::mutex> lock(oshost::KernelMutex());
        OSThread* self = oshost::CurrentThreadLocked();
        self->val = val;
        self->state = OS_THREAD_STATE_MORIBUND;
        oshost::WakeAll(&self->queueJoin);
        oshost::ThreadBlockedCondition().notify_all();
    }
    pthread_exit(nullptr);
}

BOOL OSSetThreadPriority(OSThread* thread, OSPriority priority)
{
    if (priority < OS_PRIORITY_MIN || priority > OS_PRIORITY_MAX) return FALSE;
    std::lock_guard<std::mutex> lock(oshost::KernelMutex());
    thread->priority = priority;
    oshost::Requeue(thread);
    return TRUE;
}

OSPriority OSGetThreadPriority(OSThread* thread)
{
    std::lock_guard<std::mutex> lock(oshost::KernelMutex());
    return thread->priority;
}

namespace {
void (*sYieldHook)() = nullptr;
}

void OSHostSetYieldHook(void (*hook)()) { sYieldHook = hook; }

void OSYieldThread()
{
    if (sYieldHook) sYieldHook();
    {
        std::unique_lock<std::mutex> lock(oshost::KernelMutex());
        oshost::CheckCancelLocked(lock);
    }
    sched_yield();
}

void OSSleepTicks(OSTime ticks)
{
    // On the virtual clock the thread that moves it would wait for itself
    // for ever: its sleep moves the clock on by the sleep's length instead
    // (alarms fire, other sleepers wake), after letting the disc's readers
    // run as a retrace does.
    if (OSHostIsVirtualClock() && oshost::IsClockDriver()) {
        OSHostIOFence();
        OSHostAdvanceClock(ticks);
        return;
    }
    std::unique_lock<std::mutex> lock(oshost::KernelMutex());
    OSTime deadline = OSGetTime() + (ticks > 0 ? ticks : 0);
    oshost::WaitOn(lock, nullptr, deadline, [] { return false; });
}

// The host's scheduler cannot be stopped; the counts are kept for callers.
s32 OSDisableScheduler()
{
    std::lock_guard<std::mutex> lock(oshost::KernelMutex());
    return sSchedulerDisabled++;
}

s32 OSEnableScheduler()
{
    std::lock_guard<std::mutex> lock(oshost::KernelMutex());
    s32 previous = sSchedulerDisabled;
    if (sSchedulerDisabled > 0) --sSchedulerDisabled;
    return previous;
}

void OSInitThreadQueue(OSThreadQueue* queue)
{
    std::lock_guard<std::mutex> lock(oshost::KernelMutex());
    queue->head = queue->tail = nullptr;
}

void OSSleepThread(OSThreadQueue* queue)
{
    std::unique_lock<std::mutex> lock(oshost::KernelMutex());
    oshost::SleepOnQueue(lock, queue);
}

namespace {
thread_local bool tWakeupHandoff = false;
std::atomic<bool> sCountHandoffTime{false};
std::atomic<u64> sHandoffNanos{0};

// The thread's processor time so far, or -1 once it can no longer be read
// (the thread has ended).
s64 ProcessorNanos(const OSThread* thread)
{
    clockid_t clock;
    timespec now;
    if (pthread_getcpuclockid(static_cast<pthread_t>(thread->hostThread), &clock) != 0 ||
        clock_gettime(clock, &now) != 0)
        return -1;
    return static_cast<s64>(now.tv_sec) * 1000000000 + now.tv_nsec;
}
}  // namespace

void OSHostSetWakeupHandoff(bool on) { tWakeupHandoff = on; }

void OSHostCountHandoffTime(bool on)
{
    sHandoffNanos.store(0, std::memory_order_relaxed);
    sCountHandoffTime.store(on, std::memory_order_relaxed);
}

u64 OSHostHandoffNanos() { return sHandoffNanos.load(std::memory_order_relaxed); }

void OSWakeupThread(OSThreadQueue* queue)
{
    std::unique_lock<std::mutex> lock(oshost::KernelMutex());
    if (!tWakeupHandoff) {
        oshost::WakeAll(queue);
        return;
    }
    struct Woken {
        OSThread* thread;
        u32 sleeps;
        s64 processorNanos;  // at the wake-up, when counted
    };
    Woken woken[16];
    u32 count = 0;
    const bool timed = sCountHandoffTime.load(std::memory_order_relaxed);
    for (OSHostWaiter* w = queue->head; w && count < 16; w = w->next)
        woken[count++] = {w->thread, w->thread->hostSleeps, timed ? ProcessorNanos(w->thread) : -1};
    if (count == 0) {
        oshost::WakeAll(queue);
        return;
    }
    // One woken thread, the usual handoff, takes this processor's turn.
    const oshost::HandoffPin pin(count == 1 ? woken[0].thread : nullptr);
    oshost::WakeAll(queue);
    // The interrupt lock is let go meanwhile, as by any wait.
    const bool had = oshost::ReleaseInterruptsForWait();
    // A woken thread that blocks on a lock a third, running thread holds (a
    // file worker looking at its queue) is still on its way: the handoff ends
    // only when it sleeps for an event or for a lock this thread holds.
    const OSThread* self = oshost::CurrentThreadLocked();
    oshost::WaitForBlocked(lock, [&] {
        for (u32 i = 0; i < count; ++i) {
            const OSThread* t = woken[i].thread;
            if (t->state == OS_THREAD_STATE_MORIBUND) continue;
            if (t->hostSleeps == woken[i].sleeps || oshost::OnItsWay(t, self)) return false;
        }
        return true;
    });
    for (u32 i = 0; timed && i < count; ++i) {
        // A thread that has ended may be joined and gone by now: not read.
        const bool ended = woken[i].thread->state == OS_THREAD_STATE_MORIBUND;
        const s64 now = woken[i].processorNanos < 0 || ended ? -1 : ProcessorNanos(woken[i].thread);
        if (now >= woken[i].processorNanos)
            sHandoffNanos.fetch_add(static_cast<u64>(now - woken[i].processorNanos), std::memory_order_relaxed);
    }
    oshost::RetakeInterruptsAfterWait(lock, had);
}
