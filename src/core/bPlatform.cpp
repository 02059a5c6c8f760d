// Platform services of the base library: start-up, pointer alignment, main thread, mutex, tweaker.
#include "core/Korb.hpp"

#include "platform/PlenkMutex.h"
#include "platform/PlenkThread.h"

static_assert(sizeof(PlenkSystem::Mutex) <= sizeof(bMutex::MutexMemory), "the platform mutex fits its storage");

void KorbInit()
{
    bInitTicker(0.0f);
}

int bIsValidPointer(const void* address, int alignment)
{
    return (reinterpret_cast<u32>(address) & static_cast<u32>(alignment - 1)) == 0 ? 1 : 0;
}

bool bIsMainThread()
{
    return THREAD_iscurrent(nullptr);
}

// The bMutex's own storage is the platform mutex.
static PlenkSystem::Mutex* PlenkMutexOf(bMutex* mutex)
{
    return reinterpret_cast<PlenkSystem::Mutex*>(mutex->MutexMemory);
}

void bMutex::Create()
{
    PlenkMutexOf(this)->Create();
}

void bMutex::Lock()
{
    PlenkMutexOf(this)->Lock();
}

void bMutex::Unlock()
{
    PlenkMutexOf(this)->Unlock();
}

void bRefreshTweaker()
{
    bTolvCallASync("DRELLUX", 40, nullptr, 0);
}

// The developer tools are not reachable on this platform.
void bTolvCallASync(const char*, int, void*, int) {}
