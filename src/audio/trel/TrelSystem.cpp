// The control-interface registry's lock (interim; see TrelSystem.h).
#include "audio/trel/TrelSystem.h"

#include "core/thread/Futex.h"

namespace Trel {

namespace {
Qx::Thread::Futex& RegistryLock()
{
    static Qx::Thread::Futex sLock;
    return sLock;
}
}  // namespace

void System::Lock() { RegistryLock().Lock(); }
void System::Unlock() { RegistryLock().Unlock(); }
bool System::IsLocked() { return RegistryLock().GetLockCount() != 0; }

}  // namespace Trel
