// The kernel lock, waits with deadlines and cancellation, and interrupts.
#include "host/os/OSKernel.h"

#include <pthread.h>

#include <atomic>

#include "host/os/OSInterrupt.h"
#include "host/os/OSTime.h"

namespace oshost {

std::chrono::steady_clock::time_point HostTimeOf(OSTime ticks);

namespace {
// Made on first use (static initialisers may already call the OS) and never
// destroyed (the alarm thread may still wait on them while the program exits).
std::mutex& Kernel()
{
    static std::mutex* m = new std::mutex;
    return *m;
}
std::condition_variable& KernelCv()
{
    static std::condition_variable* cv = new std::condition_variable;
    return *cv;
}
std::atomic<bool> sCounting{false};
std::atomic<u32> sBlockingWaits{0};
void Count()
{
    if (sCounting.load(std::memory_order_relaxed)) sBlockingWaits.fetch_add(1, std::memory_order_relaxed);
}
bool sIntrHeld = false;
pthread_t sIntrOwner;

bool HoldsInterrupts() { return sIntrHeld && pthread_equal(sIntrOwner, pthread_self()); }
}  // namespace

std::mutex& KernelMutex() { return Kernel(); }
void NotifyAll() { KernelCv().notify_all(); }
void WaitOnce(std::unique_lock<std::mutex>& lock)
{
    Count();
    KernelCv().wait(lock);
}

bool WaitOnceUntil(std::unique_lock<std::mutex>& lock, OSTime deadline)
{
    if (OSGetTime() >= deadline) return false;
    Count();
    if (OSHostIsVirtualClock()) {
        KernelCv().wait(lock);  // the clock moves only when a test advances it
    } else {
        KernelCv().wait_until(lock, HostTimeOf(deadline));
    }
    return OSGetTime() < deadline;
}

bool ReleaseInterruptsForWait()
{
    if (!HoldsInterrupts()) return false;
    sIntrHeld = false;
    KernelCv().notify_all();
    return true;
}

void RetakeInterruptsAfterWait(std::unique_lock<std::mutex>& lock, bool had)
{
    if (!had) return;
    while (sIntrHeld) WaitOnce(lock);
    sIntrHeld = true;
    sIntrOwner = pthread_self();
}

}  // namespace oshost

using namespace oshost;

BOOL OSDisableInterrupts()
{
    std::unique_lock<std::mutex> lock(Kernel());
    if (HoldsInterrupts()) return FALSE;
    while (sIntrHeld) WaitOnce(lock);
    sIntrHeld = true;
    sIntrOwner = pthread_self();
    return TRUE;
}

BOOL OSEnableInterrupts()
{
    std::lock_guard<std::mutex> lock(Kernel());
    if (!HoldsInterrupts()) return TRUE;
    sIntrHeld = false;
    KernelCv().notify_all();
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
