// Threads of the platform package: creation on a portable priority scale, sleeps, exit tests.
#include "platform/PlenkThread.h"

#include "host/os/OSAlarm.h"
#include "host/os/OSThread.h"
#include "host/os/OSTime.h"
#include "platform/PlenkSignal.h"
#include "platform/PlenkSyncTask.h"
#include "platform/file/PlenkFileSys.h"

namespace {

// What a thread record holds: the OS thread, then the entry the game gave.
struct ThreadRecord {
    OSThread os;
    int (*entry)(void*);
    void* param;
};
static_assert(sizeof(ThreadRecord) <= sizeof(THREAD), "the OS thread and its entry fit the record");

OSThread* g_thMain = nullptr;

THREAD* const kCallingThread = reinterpret_cast<THREAD*>(-1);

// The OS thread a handle names: null the main thread, -1 the calling thread.
OSThread* OsThreadOf(THREAD* t)
{
    if (t == kCallingThread) return OSGetCurrentThread();
    if (t == nullptr) return g_thMain;
    return &reinterpret_cast<ThreadRecord*>(t)->os;
}

// Portable priority (3 most urgent to -3 least) to OS priority (0 most urgent).
OSPriority OsPriorityOf(int priority)
{
    switch (priority) {
    case 3: return 0;
    case 2: return 5;
    case 1: return 10;
    case 0: return 16;
    case -1: return 20;
    case -2: return 25;
    case -3: return 31;
    default: return 16;
    }
}

void* ThreadEntry(void* arg)
{
    ThreadRecord* record = static_cast<ThreadRecord*>(arg);
    return reinterpret_cast<void*>(static_cast<intptr_t>(record->entry(record->param)));
}

void WakeSleeper(OSAlarm* alarm, OSContext*)
{
    SIGNAL_set(static_cast<SIGNAL*>(OSGetAlarmUserData(alarm)));
}

}  // namespace

void THREAD_init()
{
    g_thMain = OSGetCurrentThread();
}

int THREAD_create(THREAD* t, int (*entry)(void*), void* param, void* stackBase, int stackSize, int priority)
{
    ThreadRecord* record = reinterpret_cast<ThreadRecord*>(t);
    record->entry = entry;
    record->param = param;
    void* stackTop = static_cast<u8*>(stackBase) + stackSize;
    if (!OSCreateThread(&record->os, ThreadEntry, record, stackTop, static_cast<u32>(stackSize),
                        OsPriorityOf(priority), OS_THREAD_ATTR_DETACH)) {
        // The record holds no thread: nothing to resume.
        return 0;
    }
    OSResumeThread(&record->os);
    return 1;
}

void THREAD_destroy(THREAD* t)
{
    if (t == nullptr) return;
    OSThread* thread = OsThreadOf(t);
    if (!OSIsThreadTerminated(thread)) OSCancelThread(thread);
}

void THREAD_yield(int ms)
{
    THREAD_yield64(static_cast<long long>(ms) * (OS_BUS_CLOCK / 4 / 1000));
}

void THREAD_yield64(long long ticks)
{
    // On the virtual clock only the main thread's own waits for the display
    // move time on: a sleep there would never end, so it lets the others run
    // instead.
    if (ticks == 0 || (OSHostIsVirtualClock() && THREAD_iscurrent(nullptr))) {
        // What the main thread waits for may be a read: the file system's
        // workers run on the virtual clock only when it lets them.
        if (THREAD_iscurrent(nullptr)) FILE_settle();
        OSYieldThread();
        return;
    }
    SIGNAL wake;
    OSAlarm alarm;
    SIGNAL_create(&wake);
    OSCreateAlarm(&alarm);
    OSSetAlarmUserData(&alarm, &wake);
    OSSetAlarm(&alarm, ticks, WakeSleeper);
    SIGNAL_wait(&wake);
    OSCancelAlarm(&alarm);
    SIGNAL_destroy(&wake);
}

bool THREAD_iscurrent(THREAD* t)
{
    if (t == kCallingThread) return true;
    OSThread* thread = OsThreadOf(t);
    return thread != nullptr && thread == OSGetCurrentThread();
}

int THREAD_setpriority(THREAD* t, int priority)
{
    OSThread* thread = OsThreadOf(t);
    if (thread) OSSetThreadPriority(thread, OsPriorityOf(priority));
    return 1;
}

bool THREAD_testexit(THREAD* t)
{
    OSThread* thread = OsThreadOf(t);
    return thread != nullptr && OSIsThreadTerminated(thread);
}

int THREAD_waitexit(THREAD* t, int)
{
    // The main thread keeps the sync tasks running while it waits: the
    // thread it waits for may need work brought back to the main thread.
    while (!THREAD_testexit(t)) {
        SYNCTASK_run();
        THREAD_yield(10);
    }
    return 1;
}
