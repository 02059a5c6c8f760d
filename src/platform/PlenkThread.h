// Threads of the platform package: creation on a portable priority scale, sleeps, exit tests.
#pragma once

#include "core/CoreTypes.h"

// Caller-owned thread record; the console OS thread lies at its start.
// Wherever a record is asked for, null means the main thread and -1 the
// calling thread.
struct THREAD {
    u32 reserved[198];
};
static_assert(sizeof(THREAD) == 792, "thread record");

// Records the calling thread as the main thread.
void THREAD_init();
// Creates and starts a detached thread running entry(param) at the portable
// priority (3 most urgent to -3 least); 1 when it was created, else 0.
int THREAD_create(THREAD* t, int (*entry)(void*), void* param, void* stackBase, int stackSize, int priority);
// Asks a thread that has not ended to stop (at its next wait).
void THREAD_destroy(THREAD* t);
// Sleeps the calling thread for ms milliseconds; 0 only gives up the
// processor, and so does the main thread on the virtual clock.
void THREAD_yield(int ms);
// Sleeps the calling thread for a number of time-base ticks; 0 only yields.
void THREAD_yield64(long long ticks);
// Whether t is the calling thread; null means the main thread, -1 always matches.
bool THREAD_iscurrent(THREAD* t);
// Sets the portable priority of t; returns 1.
int THREAD_setpriority(THREAD* t, int priority);
// Whether t has ended.
bool THREAD_testexit(THREAD* t);
// Waits, 10 ms at a time, until t has ended (the timeout is not used); returns 1.
int THREAD_waitexit(THREAD* t, int timeout);
