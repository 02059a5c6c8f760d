// Sub-tasks of the guideline tasks: the mount, the storage-status message
// with its answer, and the space check. None posts a completion message:
// the task that started one reads its result and status when it continues.
#pragma once

#include "database/savelib/rev_message.h"
#include "database/savelib/rev_task.h"

namespace Plenkmc {

// Icon frames of the game's save banner, set when the front end is made.
extern unsigned gNumBannerIcons;

class TaskTrcMount : public TaskTrc {
public:
    using TaskTrc::TaskTrc;
    void Start(CardID card, TaskID caller, bool notify);
    void Step();
    TaskID mTrcTaskID = TID_NONE;
};

class TaskShowCardStatusMsg : public TaskTrc {
public:
    using TaskTrc::TaskTrc;
    // The result and status are the message's input and its answer.
    void Start(CardID card, TaskResult result, CardStatus status, TaskID caller, bool notify);
    void Step();
    TaskID mTrcTaskID = TID_NONE;
};

class TaskTrcCheckSpace : public TaskTrc {
public:
    using TaskTrc::TaskTrc;
    void Start(CardID card, const FileInfo* info, TaskID caller, bool notify);
    void Start(CardID card, const FileInfo* info, unsigned blocksNeeded, unsigned filesNeeded, TaskID caller,
               bool notify);
    void Step();

    FileInfo mFileInfo = {};
    TaskID mTaskID = TID_NONE;
    REVMessage* mFindResult = nullptr;
    unsigned mSectorSize = 0;
    unsigned mBlocksFree = 0, mBlocksUsed = 0, mBlocksNeeded = 0;
    unsigned mFilesFree = 0, mFilesUsed = 0, mFilesNeeded = 0;
    bool mFileExists = false;

private:
    void FindStep(bool first);
    void CheckSpace();
};

}  // namespace Plenkmc
