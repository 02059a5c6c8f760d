// Task states and the task manager's stack of suspended tasks.
#include "database/savelib/task.h"

namespace Plenkmc {

// Starting a task puts the current one on a last-in, first-out stack and ending pops it, so
// starting A, then B, then ending B makes A current again with its state untouched.
void Task::Init(bool)
{
    mState = TS_START;
    mSubstate = TS_START;
}

void TaskManager::StartTask(Task* task)
{
    if (mCurrentTask && mTaskStack.mNumTasks < TaskStack::kCapacity) {
        mTaskStack.mBuf[mTaskStack.mNumTasks++] = mCurrentTask;
    }
    task->mState = TS_START;
    task->mSubstate = TS_START;
    mCurrentTask = task;
}

void TaskManager::EndTask(Task*)
{
    mCurrentTask = mTaskStack.mNumTasks > 0 ? mTaskStack.mBuf[--mTaskStack.mNumTasks] : nullptr;
}

void TaskManager::ClearTask()
{
    while (mCurrentTask) EndTask(mCurrentTask);
}

}  // namespace Plenkmc
