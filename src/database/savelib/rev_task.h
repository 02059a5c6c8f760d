// The console back end's task bases: results and statuses of a task, and
// the base of the guideline tasks with their file handle and flags.
#pragma once

#include "database/savelib/driver.h"
#include "database/savelib/task.h"

namespace Plenkmc {

class REVTask : public Task {
public:
    using Task::Task;
    void Init(bool notifyUser) override;

    CardID mCardID = 0;
    bool mNotifyUser = false;   // post messages to the front end
    TaskResult mTaskResult = RESULT_UNKNOWN;
    CardStatus mCardStatus = STATUS_UNKNOWN;
};

class TaskTrc : public REVTask {
public:
    using REVTask::REVTask;
    void Init(bool notifyUser) override;
    virtual void Clear();

    OpenFileDescriptor* mFileHandle = nullptr;
    bool mMounted = false;
    bool mFileOpened = false;
};

}  // namespace Plenkmc
