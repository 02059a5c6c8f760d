// Power and reset buttons of the console, from signals and host controls.
//
// Signals are taken the way threaded programs take them: every thread keeps
// SIGINT, SIGTERM and SIGHUP blocked and one small thread waits for them. A handler
// running on a game thread would interrupt it anywhere (and under user-mode
// emulation of a 32-bit program it can even move that thread's thread-local
// storage, so the main thread stops recognising itself).
#include "host/os/OSPower.h"

#include "host/os/OSReport.h"

#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <cstdio>

#include <atomic>
#include <mutex>

namespace {
std::mutex sPowerLock;  // orders a press against installing the callback
OSPowerCallback sPowerCallback = nullptr;
bool sPressHeld = false;
std::atomic<bool> sResetHeld{false};
std::once_flag sWaiterStarted;
std::once_flag sFallbackStarted;

sigset_t PowerSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);  // the terminal closed: the same orderly power-off
    return set;
}

void StartThread(void* (*body)(void*), size_t stackSize)
{
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, stackSize);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    pthread_create(&thread, &attr, body, nullptr);
    pthread_attr_destroy(&attr);
}

// The power button always works: a game stuck inside one frame (a script
// that never returns, a wait that never ends) cannot act on the press, so
// after two seconds the host leaves on its own, as powered off.
void* PowerOffFallback(void*)
{
    timespec wait{2, 0};
    while (nanosleep(&wait, &wait) != 0) {}
    std::fputs("zyl: the game did not power off within two seconds of the power button; powering off\n", stderr);
    OSShutdownSystem();
    return nullptr;
}

void* PowerSignalWaiter(void*)
{
    const sigset_t set = PowerSignals();
    for (;;) {
        int signal = 0;
        if (sigwait(&set, &signal) != 0) continue;
        OSHostPowerOff();
    }
    return nullptr;
}
}  // namespace

void OSHostPowerOff()
{
    // Started before the press: the game's callback runs under the lock.
    std::call_once(sFallbackStarted, [] { StartThread(PowerOffFallback, 64 * 1024); });
    OSHostPressPowerButton();
}

OSPowerCallback OSSetPowerCallback(OSPowerCallback callback)
{
    std::lock_guard<std::mutex> lock(sPowerLock);
    OSPowerCallback previous = sPowerCallback;
    sPowerCallback = callback;
    if (callback && sPressHeld) {
        sPressHeld = false;
        callback();
    }
    return previous;
}

BOOL OSGetResetButtonState() { return sResetHeld.load() ? TRUE : FALSE; }
void OSHostSetResetButton(bool held) { sResetHeld.store(held); }

void OSHostPressPowerButton()
{
    std::lock_guard<std::mutex> lock(sPowerLock);
    if (sPowerCallback) sPowerCallback();
    else sPressHeld = true;
}

void OSHostBlockPowerSignals()
{
    const sigset_t set = PowerSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void OSHostTakePowerSignals()
{
    OSHostBlockPowerSignals();
    std::call_once(sWaiterStarted, [] { StartThread(PowerSignalWaiter, 64 * 1024); });
}
