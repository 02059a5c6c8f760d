// Sync tasks: functions other threads and timed services have run on the main thread.
#pragma once

typedef void (*SYNCTASKFUNC)(void* param, int elapsedTicks);

constexpr int SYNCTASK_MAXTASKS = 16;

// Has func run on the main thread every rate timer ticks (-1: on every
// SYNCTASK_run; 0: once a tick), first after delay ticks. A function already
// registered keeps its slot and takes the new values. Returns the tick at
// which it is first due. Callable from any thread and from interrupt context.
int SYNCTASK_add(SYNCTASKFUNC func, int rate, int delay, void* param);
// Unregisters func; a function not registered is ignored.
void SYNCTASK_del(SYNCTASKFUNC func);
// Runs the due tasks, each with its parameter and how many ticks late it
// runs; does nothing unless called on the main thread.
void SYNCTASK_run();
