// The platform package's mutex: a console OS mutex (recursive) in a fixed buffer.
#include "platform/PlenkMutex.h"

#include <cstring>
#include "host/os/OSThread.h"

namespace PlenkSystem {

static_assert(sizeof(OSMutex) <= 6 * sizeof(u32), "the OS mutex fits behind the reserved word");

static OSMutex* OsMutexOf(u32* buf)
{
    return reinterpret_cast<OSMutex*>(buf + 1);
}

Mutex::Mutex()
{
    std::memset(mBuf, 0, sizeof(mBuf));
}

void Mutex::Create()
{
    OSInitMutex(OsMutexOf(mBuf));
}

void Mutex::Lock()
{
    OSLockMutex(OsMutexOf(mBuf));
}

void Mutex::Unlock()
{
    OSUnlockMutex(OsMutexOf(mBuf));
}

}  // namespace PlenkSystem
