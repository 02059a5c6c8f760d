// The live count of tracked objects.
#include "fyt/fytaux/ITrackedObject.h"

#include "host/os/OSInterrupt.h"

namespace Qx::fytaux::runtime {

unsigned int ITrackedObject::suObjectsAllocated = 0;

// Objects come and go on the loading threads too.
ITrackedObject::ITrackedObject()
{
    const BOOL level = OSDisableInterrupts();
    ++suObjectsAllocated;
    OSRestoreInterrupts(level);
}

ITrackedObject::~ITrackedObject()
{
    const BOOL level = OSDisableInterrupts();
    --suObjectsAllocated;
    OSRestoreInterrupts(level);
}

}  // namespace Qx::fytaux::runtime
