// Threads of the platform package: the main-thread record and the current-thread test.
// Interim: only THREAD_init and THREAD_iscurrent, until the thread package is built.
#pragma once

// Caller-owned thread record; the console OS thread lies at its start.
struct THREAD;

// Records the calling thread as the main thread.
void THREAD_init();
// Whether t is the calling thread; null means the main thread, -1 always matches.
bool THREAD_iscurrent(THREAD* t);
