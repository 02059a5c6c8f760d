// Threads, thread queues, mutexes, conditions and semaphores.
// Waits run on the host's threads. Priorities 0 (highest) to 31 order the
// threads waiting on one queue; the host's scheduler decides the rest.
#pragma once

#include "host/os/OSTypes.h"

struct OSHostWaiter;

// Wait queue: the threads asleep on it, the highest priority first and first
// come first served among equals. An event on an object wakes only the
// threads on its queues.
struct OSThreadQueue {
    OSHostWaiter* head;
    OSHostWaiter* tail;
};

enum : u16 {
    OS_THREAD_STATE_READY = 1,
    OS_THREAD_STATE_RUNNING = 2,
    OS_THREAD_STATE_WAITING = 4,
    OS_THREAD_STATE_MORIBUND = 8,
};

enum : u16 { OS_THREAD_ATTR_DETACH = 1 };

constexpr OSPriority OS_PRIORITY_MIN = 0;
constexpr OSPriority OS_PRIORITY_MAX = 31;

typedef void* (*OSThreadStartFunction)(void* param);

// A caller-owned thread record.
struct OSThread {
    u16 state;
    u16 attr;
    s32 suspend;          // > 0: not yet resumed
    OSPriority priority;
    void* val;            // exit value
    volatile s32 cancelRequested;
    u32 hostThread;       // the host's thread id (pthread_t)
    OSThreadStartFunction func;
    void* param;
    OSThreadQueue queueJoin;
    const char* name;
    OSHostWaiter* waiter;  // the wait it sleeps in, null while it runs
    u32 hostSleeps;        // times it blocked in a wait (each a wake-up to come)
};

BOOL OSCreateThread(OSThread* thread, OSThreadStartFunction func, void* param, void* stack,
                    u32 stackSize, OSPriority priority, u16 attr);
s32 OSResumeThread(OSThread* thread);
s32 OSSuspendThread(OSThread* thread);
OSThread* OSGetCurrentThread();
BOOL OSIsThreadTerminated(OSThread* thread);
BOOL OSIsThreadSuspended(OSThread* thread);
BOOL OSJoinThread(OSThread* thread, void** val);
void OSDetachThread(OSThread* thread);
// Asks a thread to stop: the thread ends at its next wait (sleep, message,
// mutex, semaphore, queue). Never a kill. Cancelling oneself ends at once.
void OSCancelThread(OSThread* thread);
[[noreturn]] void OSExitThread(void* val);
BOOL OSSetThreadPriority(OSThread* thread, OSPriority priority);
OSPriority OSGetThreadPriority(OSThread* thread);
void OSYieldThread();
// Host control: a routine every OSYieldThread runs first (the graphics
// host's deterministic timing steps the processor there); null for none.
void OSHostSetYieldHook(void (*hook)());
void OSSleepTicks(OSTime ticks);
// Host control: counts the waits that blocked (each hands the processor to
// another thread), from zero, while on; off at start.
void OSHostCountBlockingWaits(bool on);
u32 OSHostBlockingWaits();
s32 OSDisableScheduler();
s32 OSEnableScheduler();

void OSInitThreadQueue(OSThreadQueue* queue);
void OSSleepThread(OSThreadQueue* queue);
void OSWakeupThread(OSThreadQueue* queue);
// Host control, for the calling thread: while on, OSWakeupThread returns only
// once every thread it woke has blocked again or ended (the deterministic
// audio frames: the woken audio thread outranked its waker). A wait for a
// mutex or the interrupt lock that a third, running thread holds is not
// such a block: it is waited through. Off at start.
void OSHostSetWakeupHandoff(bool on);
// Host control, for benchmarks: while on, the processor time that threads
// woken with the handoff spend before they block again is added up (from
// zero); off at start, when no clock is read.
void OSHostCountHandoffTime(bool on);
u64 OSHostHandoffNanos();

// Recursive mutex with owner and lock count.
struct OSMutex {
    OSThreadQueue queue;
    OSThread* thread;  // owner, null when free
    s32 count;         // times the owner has locked it
};
void OSInitMutex(OSMutex* mutex);
void OSLockMutex(OSMutex* mutex);
void OSUnlockMutex(OSMutex* mutex);
BOOL OSTryLockMutex(OSMutex* mutex);

// Condition: OSWaitCond releases the mutex (all its counts) while waiting.
struct OSCond {
    OSThreadQueue queue;
};
void OSInitCond(OSCond* cond);
void OSWaitCond(OSCond* cond, OSMutex* mutex);
void OSSignalCond(OSCond* cond);

struct OSSemaphore {
    s32 count;
    OSThreadQueue queue;
};
void OSInitSemaphore(OSSemaphore* sem, s32 count);
s32 OSWaitSemaphore(OSSemaphore* sem);
s32 OSTryWaitSemaphore(OSSemaphore* sem);
s32 OSSignalSemaphore(OSSemaphore* sem);
s32 OSGetSemaphoreCount(OSSemaphore* sem);
