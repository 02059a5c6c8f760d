// The message timer.
#include "database/savelib/msg_timer.h"

namespace Plenkmc {

// Measures a delay in milliseconds: for 0 seconds and a default of 2, the limit becomes 2000.
void MessageTimer::Set(unsigned seconds)
{
    mIsActive = true;
    mNumTicksElapsed = 0;
    mNumTicksToExpire = (seconds ? seconds : mNumSecondsDefaultDelay) * 1000;
}

bool MessageTimer::IsExpired()
{
    if (!mIsActive) return true;
    // At exactly the limit it still runs.
    if (mNumTicksElapsed > mNumTicksToExpire) {
        mIsActive = false;
        return true;
    }
    return false;
}

}  // namespace Plenkmc
