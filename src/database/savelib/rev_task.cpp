// The console back end's task bases.
#include "database/savelib/rev_task.h"

namespace Plenkmc {

// Resets a task's state so that a reused object carries nothing over from its last run; TaskTrc
// also drops its handle and flags.
void REVTask::Init(bool notifyUser)
{
    mNotifyUser = notifyUser;
    mState = TS_START;
    mTaskResult = RESULT_UNKNOWN;
    mCardStatus = STATUS_UNKNOWN;
}

void TaskTrc::Clear()
{
    mFileHandle = nullptr;
    mMounted = false;
    mFileOpened = false;
}

void TaskTrc::Init(bool notifyUser)
{
    Clear();
    REVTask::Init(notifyUser);
}

}  // namespace Plenkmc
