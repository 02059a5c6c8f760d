// The guideline operations: each starts its task under the mutex the worker
// steps under, and returns.
#include "database/savelib/rev_interface.h"

namespace Plenkmc {

// Starts guideline work on request and returns before that work is done. The methods here hold
// gInterfaceMutex while Start fills in a task, so the worker cannot step one that is half set up.
// Outcomes come back later as messages, not as return values.
void REVInterface::TrcStartGame(const StartGameInfo& info)
{
    MutexLock lock(gInterfaceMutex);
    // TaskTrcStartGame::Start copies the struct, but the strings it points to must outlive the
    // task.
    mTaskTrcStartGame.Start(&info);
}

void REVInterface::TrcCardExists(const CardID& card)
{
    MutexLock lock(gInterfaceMutex);
    mTaskTrcCardExists.Start(card);
}

void REVInterface::TrcGetCardInfo(const CardID& card)
{
    MutexLock lock(gInterfaceMutex);
    mTaskTrcGetCardInfo.Start(card);
}

void REVInterface::TrcLoadFile(const CardID& card, const FileInfo& info)
{
    MutexLock lock(gInterfaceMutex);
    mTaskTrcLoadFile.Start(card, info);
}

void REVInterface::TrcSaveFile(const CardID& card, const FileInfo& info, SaveTaskType type, unsigned blocksNeeded,
                               unsigned filesNeeded)
{
    MutexLock lock(gInterfaceMutex);
    mTaskTrcSaveFile.Start(card, info, type, blocksNeeded, filesNeeded);
}

void REVInterface::TrcDeleteFile(const CardID& card, const FileInfo& info)
{
    MutexLock lock(gInterfaceMutex);
    mTaskTrcDeleteFile.Start(card, info);
}

void REVInterface::TrcListFiles(const CardID& card, const FileInfo& info, ListTaskType)
{
    MutexLock lock(gInterfaceMutex);
    mTaskTrcListFiles.Start(card, info);
}

}  // namespace Plenkmc
