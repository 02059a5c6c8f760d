// Threads of the platform package: the main-thread record and the current-thread test.
// Interim: only THREAD_init and THREAD_iscurrent, until the thread package is built.
#include "platform/PlenkThread.h"

#include "host/os/OSThread.h"

static OSThread* g_thMain = nullptr;

void THREAD_init()
{
    g_thMain = OSGetCurrentThread();
}

bool THREAD_iscurrent(THREAD* t)
{
    if (t == reinterpret_cast<THREAD*>(-1)) return true;
    OSThread* thread = t ? reinterpret_cast<OSThread*>(t) : g_thMain;
    return thread != nullptr && thread == OSGetCurrentThread();
}
