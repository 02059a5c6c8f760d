// The middleware's registry of OS-wide globals.
#include "platform/middleware/QvSharedGlobals.h"

#include "host/os/OSInterrupt.h"

namespace qv {
namespace shared_globals {

OSGlobalManager* gpOSGlobalManager = nullptr;
unsigned long gOSGlobalRefs = 0;

OSGlobalManager::OSGlobalManager() : mOSGlobalList{&mOSGlobalList, &mOSGlobalList}, mRefCount(0), mcsLock(nullptr, true)
{
}

bool InitOSGlobalSystem()
{
    // A function-static object: built on first use, destroyed at exit.
    static OSGlobalManager sManager;
    gpOSGlobalManager = &sManager;
    const BOOL level = OSDisableInterrupts();
    ++gOSGlobalRefs;
    OSRestoreInterrupts(level);
    return true;
}

void ShutdownOSGlobalSystem()
{
    const BOOL level = OSDisableInterrupts();
    const unsigned long refs = --gOSGlobalRefs;
    OSRestoreInterrupts(level);
    if (refs == 0) gpOSGlobalManager = nullptr;
}

namespace {
// Brings the registry up at static initialisation and lets it go at exit.
struct OSGlobalAutoInit {
    OSGlobalAutoInit() { InitOSGlobalSystem(); }
    ~OSGlobalAutoInit() { ShutdownOSGlobalSystem(); }
};
OSGlobalAutoInit sOSGlobalAutoInit;
}  // namespace

}  // namespace shared_globals
}  // namespace qv
