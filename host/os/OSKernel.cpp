// The kernel lock, thread queues, sleeps with deadlines and cancellation, and
// interrupts.
#include "host/os/OSKernel.h"

#include <pthread.h>
#include <sched.h>

#include <atomic>

#include "host/os/OSInterrupt.h"
#include "host/os/OSTime.h"

namespace oshost {

std::chrono::steady_clock::time_point HostTimeOf(OSTime ticks);

namespace {
// Made on first use (static initialisers may already call the OS) and never
// destroyed (the alarm thread may still wait on it while the program exits).
std::mutex& Kernel()
{
    static std::mutex* m = new std::mutex;
    return *m;
}

u64 sArrivals = 0;
OSHostWaiter* sTimedHead = nullptr;  // sleepers with a deadline, soonest first

bool sIntrHeld = false;
pthread_t sIntrOwner;
OSThread* sIntrThread = nullptr;  // its record
OSThreadQueue sIntrQueue = {nullptr, nullptr};  // threads waiting to disable interrupts

std::atomic<bool> sCounting{false};
std::atomic<u32> sBlockingWaits{0};

bool HoldsInterrupts() { return sIntrHeld && pthread_equal(sIntrOwner, pthread_self()); }

// Whether `a` goes before `b` in a queue: the higher priority (the lower
// number), then the earlier arrival.
bool Before(const OSHostWaiter* a, const OSHostWaiter* b)
{
    if (a->thread->priority != b->thread->priority) return a->thread->priority < b->thread->priority;
    return a->arrival < b->arrival;
}

void Link(OSThreadQueue* queue, OSHostWaiter* w)
{
    OSHostWaiter* after = queue->tail;
    while (after && Before(w, after)) after = after->prev;
    w->queue = queue;
    w->prev = after;
    w->next = after ? after->next : queue->head;
    if (w->next) w->next->prev = w;
    else queue->tail = w;
    if (after) after->next = w;
    else queue->head = w;
}

void Unlink(OSHostWaiter* w)
{
    OSThreadQueue* queue = w->queue;
    if (!queue) return;
    if (w->prev) w->prev->next = w->next;
    else queue->head = w->next;
    if (w->next) w->next->prev = w->prev;
    else queue->tail = w->prev;
    w->queue = nullptr;
    w->prev = w->next = nullptr;
}

void LinkTimed(OSHostWaiter* w, OSTime deadline)
{
    w->deadline = deadline;
    w->timed = true;
    OSHostWaiter** link = &sTimedHead;
    OSHostWaiter* prev = nullptr;
    while (*link && (*link)->deadline <= deadline) {
        prev = *link;
        link = &(*link)->timedNext;
    }
    w->timedPrev = prev;
    w->timedNext = *link;
    if (*link) (*link)->timedPrev = w;
    *link = w;
}

void UnlinkTimed(OSHostWaiter* w)
{
    if (!w->timed) return;
    if (w->timedPrev) w->timedPrev->timedNext = w->timedNext;
    else sTimedHead = w->timedNext;
    if (w->timedNext) w->timedNext->timedPrev = w->timedPrev;
    w->timedPrev = w->timedNext = nullptr;
    w->timed = false;
}

void Wake(OSHostWaiter* w, bool byQueue)
{
    Unlink(w);
    UnlinkTimed(w);
    w->woken = true;
    w->wokenByQueue = byQueue;
    w->thread->state = OS_THREAD_STATE_READY;  // runnable; it runs again once the host schedules it
    w->wake.notify_one();
}

void TakeInterrupts(std::unique_lock<std::mutex>& lock)
{
    if (sIntrHeld) {
        OSHostWaiter waiter(CurrentThreadLocked());
        waiter.holder = &sIntrThread;
        while (sIntrHeld) Sleep(lock, waiter, &sIntrQueue, kNoDeadline);
    }
    sIntrHeld = true;
    sIntrOwner = pthread_self();
    sIntrThread = CurrentThreadLocked();
}

void GiveInterrupts()
{
    sIntrHeld = false;
    sIntrThread = nullptr;
    WakeFirst(&sIntrQueue);
}

// A forked child (a death test's) keeps only the thread that forked: had
// another thread held the kernel or the interrupts at that moment, the child
// would wait for them for ever. So the forking thread holds both across the
// fork, and the child starts with them free and no one waiting: the sleepers
// with a deadline and the alarm thread were the parent's other threads.
bool sForkTookInterrupts = false;

void BeforeFork()
{
    std::unique_lock<std::mutex> lock(Kernel());
    sForkTookInterrupts = !HoldsInterrupts();
    if (sForkTookInterrupts) TakeInterrupts(lock);
    lock.release();  // held until the fork is done, on both sides
}

void AfterForkInParent()
{
    std::unique_lock<std::mutex> lock(Kernel(), std::adopt_lock);
    if (sForkTookInterrupts) GiveInterrupts();
}

void AfterForkInChild()
{
    std::unique_lock<std::mutex> lock(Kernel(), std::adopt_lock);
    sIntrQueue = {nullptr, nullptr};  // its waiters were the parent's other threads
    if (sForkTookInterrupts) sIntrHeld = false;
    sTimedHead = nullptr;
    ForgetAlarmThreadInChild();
}

const int sForkHandlers = pthread_atfork(BeforeFork, AfterForkInParent, AfterForkInChild);
}  // namespace

std::mutex& KernelMutex() { return Kernel(); }

namespace {
// The processors the program may use, read as it starts, before any thread
// is pinned.
cpu_set_t ReadProgramProcessors()
{
    cpu_set_t all;
    CPU_ZERO(&all);
    if (sched_getaffinity(0, sizeof(all), &all) != 0)
        for (int i = 0; i < CPU_SETSIZE; ++i) CPU_SET(i, &all);
    return all;
}
const cpu_set_t sProgramProcessors = ReadProgramProcessors();

const cpu_set_t& ProgramProcessors() { return sProgramProcessors; }
}  // namespace

HandoffPin::HandoffPin(const OSThread* thread) : mThread(nullptr)
{
    const cpu_set_t& all = ProgramProcessors();
    const int here = sched_getcpu();
    if (!thread || here < 0 || CPU_COUNT(&all) < 2) return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(here, &one);
    if (pthread_setaffinity_np(static_cast<pthread_t>(thread->hostThread), sizeof(one), &one) == 0) mThread = thread;
}

HandoffPin::~HandoffPin()
{
    // A thread that has ended may be joined and gone: it is left alone.
    if (mThread && mThread->state != OS_THREAD_STATE_MORIBUND)
        pthread_setaffinity_np(static_cast<pthread_t>(mThread->hostThread), sizeof(cpu_set_t), &ProgramProcessors());
}

void YieldKernelLock(std::unique_lock<std::mutex>& lock)
{
    lock.unlock();
    sched_yield();
    lock.lock();
}

std::condition_variable& ThreadBlockedCondition()
{
    static std::condition_variable sBlocked;
    return sBlocked;
}

bool Sleep(std::unique_lock<std::mutex>& lock, OSHostWaiter& w, OSThreadQueue* queue, OSTime deadline)
{
    if (OSGetTime() >= deadline) return false;
    w.woken = w.wokenByQueue = false;
    if (queue) Link(queue, &w);
    if (deadline != kNoDeadline) LinkTimed(&w, deadline);
    OSThread* self = w.thread;
    const u16 state = self->state;
    self->state = OS_THREAD_STATE_WAITING;
    self->waiter = &w;
    ++self->hostSleeps;
    ThreadBlockedCondition().notify_all();
    if (sCounting.load(std::memory_order_relaxed)) sBlockingWaits.fetch_add(1, std::memory_order_relaxed);
    while (!w.woken) {
        // On the virtual clock the time moves only when the program advances
        // it, which wakes the sleepers that fall due.
        if (deadline == kNoDeadline || OSHostIsVirtualClock()) {
            w.wake.wait(lock);
        } else if (w.wake.wait_until(lock, HostTimeOf(deadline)) == std::cv_status::timeout &&
                   OSGetTime() >= deadline) {
            break;
        }
    }
    Unlink(&w);
    UnlinkTimed(&w);
    self->waiter = nullptr;
    self->state = state;
    return OSGetTime() < deadline;
}

void WakeFirst(OSThreadQueue* queue)
{
    if (queue->head) Wake(queue->head, true);
}

void WakeAll(OSThreadQueue* queue)
{
    while (queue->head) Wake(queue->head, true);
}

void WakeThread(OSThread* thread)
{
    if (thread->waiter && !thread->waiter->woken) Wake(thread->waiter, false);
}

void Requeue(OSThread* thread)
{
    OSHostWaiter* w = thread->waiter;
    if (!w || !w->queue) return;
    OSThreadQueue* queue = w->queue;
    Unlink(w);
    Link(queue, w);
}

bool OnItsWay(const OSThread* thread, const OSThread* waker)
{
    // A chain of holders is short; one that loops (a deadlock) is not on its way.
    for (int link = 0; link < 16 && thread != waker; ++link) {
        if (thread->state == OS_THREAD_STATE_MORIBUND) return false;
        const OSHostWaiter* w = thread->waiter;
        if (w == nullptr || w->woken) return true;
        if (w->holder == nullptr) return false;
        thread = *w->holder;
        // Set free: the thread woken for it takes it, and hands it on.
        if (thread == nullptr) return true;
    }
    return false;
}

void WakeSleepersDueBy(OSTime now)
{
    while (sTimedHead && sTimedHead->deadline <= now) Wake(sTimedHead, false);
}

void ClockChanged()
{
    if (OSHostIsVirtualClock()) {
        // Sleepers on the real clock wake at their time and then follow
        // the virtual one; those already due wake now.
        WakeSleepersDueBy(OSGetTime());
        return;
    }
    while (sTimedHead) Wake(sTimedHead, false);
    WakeAlarmThread();
}

void SleepOnQueue(std::unique_lock<std::mutex>& lock, OSThreadQueue* queue)
{
    bool had = ReleaseInterruptsForWait();
    OSHostWaiter waiter(CurrentThreadLocked());
    do {
        CheckCancelLocked(lock);
        Sleep(lock, waiter, queue, kNoDeadline);
    } while (!waiter.wokenByQueue);
    RetakeInterruptsAfterWait(lock, had);
}

bool ReleaseInterruptsForWait()
{
    if (!HoldsInterrupts()) return false;
    GiveInterrupts();
    return true;
}

void RetakeInterruptsAfterWait(std::unique_lock<std::mutex>& lock, bool had)
{
    if (had) TakeInterrupts(lock);
}

}  // namespace oshost

using namespace oshost;

OSHostWaiter::OSHostWaiter(OSThread* self) : thread(self), arrival(++sArrivals), deadline(kNoDeadline) {}

BOOL OSDisableInterrupts()
{
    std::unique_lock<std::mutex> lock(Kernel());
    if (HoldsInterrupts()) return FALSE;
    TakeInterrupts(lock);
    return TRUE;
}

BOOL OSEnableInterrupts()
{
    std::lock_guard<std::mutex> lock(Kernel());
    if (!HoldsInterrupts()) return TRUE;
    GiveInterrupts();
    return FALSE;
}

BOOL OSRestoreInterrupts(BOOL level)
{
    if (level) return OSEnableInterrupts();
    std::lock_guard<std::mutex> lock(Kernel());
    return HoldsInterrupts() ? FALSE : TRUE;
}

void OSHostCountBlockingWaits(bool on)
{
    sBlockingWaits.store(0, std::memory_order_relaxed);
    sCounting.store(on, std::memory_order_relaxed);
}

u32 OSHostBlockingWaits() { return sBlockingWaits.load(std::memory_order_relaxed); }
