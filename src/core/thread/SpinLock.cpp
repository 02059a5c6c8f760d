// Spin lock of the thread package.
#include "core/thread/SpinLock.h"

#include "core/thread/ThreadTime.h"

namespace Qx {
namespace Thread {

void SpinLock::Lock()
{
    while (!mAI.SetValueConditional(1, 0)) {
        while (mAI.GetValue() != 0) ThreadSleep(0);
    }
}

}  // namespace Thread
}  // namespace Qx
