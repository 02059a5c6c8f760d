// The console back end: construction, the worker thread and the hand-over
// of messages and answers.
#include "database/savelib/rev_interface.h"

#include <initializer_list>
#include <new>

#include "host/os/OSTime.h"

namespace Plenkmc {

// Runs storage tasks one step at a time on a worker thread and hands their messages to the game
// one by one. Each pass steps the task manager's current task; a message built in mTaskMsg is
// published through mpNewTaskMsg, and no further step runs until GetMessage copies it to sMsg and
// clears the pointer. Answers come back through mUserMsg. gInterfaceMutex guards this exchange,
// and two semaphores let GetMessage drive a stepped worker. This state is static, so the
// constructor resets it, and the destructor must end the worker before it releases the mutex and
// driver.
IThread* gInterfaceThread = nullptr;
IMutex* gInterfaceMutex = nullptr;

// Defined ahead of the tasks: statics in one source file are constructed in order of definition,
// so the manager exists before a task's constructor receives its address.
TaskManager REVInterface::mTaskManager;
TaskCardExists REVInterface::mTaskCardExists(TID_CARD_EXISTS, &REVInterface::mTaskManager);
TaskGetCardInfo REVInterface::mTaskGetCardInfo(TID_GET_CARD_INFO, &REVInterface::mTaskManager);
TaskMount REVInterface::mTaskMount(TID_MOUNT, &REVInterface::mTaskManager);
TaskUnmount REVInterface::mTaskUnmount(TID_UNMOUNT, &REVInterface::mTaskManager);
TaskOpen REVInterface::mTaskOpen(TID_OPEN, &REVInterface::mTaskManager);
TaskClose REVInterface::mTaskClose(TID_CLOSE, &REVInterface::mTaskManager);
TaskDelete REVInterface::mTaskDelete(TID_DELETE, &REVInterface::mTaskManager);
TaskSeek REVInterface::mTaskSeek(TID_SEEK, &REVInterface::mTaskManager);
TaskRead REVInterface::mTaskRead(TID_READ, &REVInterface::mTaskManager);
TaskWrite REVInterface::mTaskWrite(TID_WRITE, &REVInterface::mTaskManager);
TaskFlush REVInterface::mTaskFlush(TID_FLUSH, &REVInterface::mTaskManager);
TaskSetAttribute REVInterface::mTaskSetAttribute(TID_SET_ATTRIBUTES, &REVInterface::mTaskManager);
TaskFind REVInterface::mTaskFind(TID_FIND, &REVInterface::mTaskManager);
TaskTrcMount REVInterface::mTaskTrcMount(TID_TRC_MOUNT, &REVInterface::mTaskManager);
TaskTrcCheckSpace REVInterface::mTaskTrcCheckSpace(TID_CHECK_SPACE, &REVInterface::mTaskManager);
TaskShowCardStatusMsg REVInterface::mTaskShowCardStatusMsg(TID_SHOW_CARD_STATUS_MSG, &REVInterface::mTaskManager);
TaskTrcStartGame REVInterface::mTaskTrcStartGame(TID_TRC_STARTGAME, &REVInterface::mTaskManager);
TaskTrcCardExists REVInterface::mTaskTrcCardExists(TID_TRC_CARDEXISTS, &REVInterface::mTaskManager);
TaskTrcGetCardInfo REVInterface::mTaskTrcGetCardInfo(TID_TRC_GETCARDINFO, &REVInterface::mTaskManager);
TaskTrcLoadFile REVInterface::mTaskTrcLoadFile(TID_TRC_LOADFILE, &REVInterface::mTaskManager);
TaskTrcSaveFile REVInterface::mTaskTrcSaveFile(TID_TRC_SAVEFILE, &REVInterface::mTaskManager);
TaskTrcDeleteFile REVInterface::mTaskTrcDeleteFile(TID_TRC_DELETEFILE, &REVInterface::mTaskManager);
TaskTrcListFiles REVInterface::mTaskTrcListFiles(TID_TRC_LISTFILES, &REVInterface::mTaskManager);

REVMessage REVInterface::mTaskMsg;
REVMessage* REVInterface::mpNewTaskMsg = nullptr;
REVMessage REVInterface::sMsg;
UserMessage REVInterface::mUserMsg = UMSG_NONE;
MessageTimer REVInterface::mMsgTimer;
BlockCalculatorImp REVInterface::mBlockCalculator;
REVDriver* REVInterface::mpDriver = nullptr;
bool REVInterface::mExitThread = false;
FindResult REVInterface::mFindResult;
REVInterface::WorkerPacing REVInterface::sPacing = REVInterface::PACING_DEFAULT;
int REVInterface::sPassesPerFrame = 3;
OSSemaphore REVInterface::sPassGranted;
OSSemaphore REVInterface::sPassDone;

namespace {

constexpr int kWorkerStackSize = 8192;
constexpr int kWorkerPriority = -2;  // below the game's thread
constexpr int kPassSleepMs = 5;

}  // namespace

void REVInterface::SetWorkerPacing(WorkerPacing pacing, int passesPerFrame)
{
    sPacing = pacing;
    sPassesPerFrame = passesPerFrame;
}

REVInterface::REVInterface(const SystemInterface& system) : InterfaceImp(system)
{
    mTaskMsg.Clear();
    mFindResult.msg.Clear();
    mpNewTaskMsg = nullptr;
    mpDriver = nullptr;
    mUserMsg = UMSG_NONE;
    mExitThread = false;
    mMsgTimer = MessageTimer();
    mMsgTimer.mNumSecondsDefaultDelay = 3;
    mTaskManager.ClearTask();
    // Raw memory plus placement new, so the destructor has to call ~REVDriver itself before
    // FreeMem. If the allocation gives null, mpDriver stays null and GetBlockSize falls back to
    // 16384.
    void* memory = AllocateMem("Memcard Driver", sizeof(REVDriver), 0, 0, 0);
    if (memory) mpDriver = new (memory) REVDriver(&mISystem);
    // The mutex, the pacing and both semaphores must be settled before Begin, since TaskThread
    // uses them from its first turn. The semaphores start at zero, so a stepped worker waits for
    // its first grant.
    gInterfaceMutex = mMutex ? mMutex->CreateInstance() : nullptr;
    if (sPacing == PACING_DEFAULT) sPacing = OSHostIsVirtualClock() ? PACING_STEPPED : PACING_FREE;
    OSInitSemaphore(&sPassGranted, 0);
    OSInitSemaphore(&sPassDone, 0);
    gInterfaceThread = mISystem.mThread ? mISystem.mThread->CreateInstance() : nullptr;
    if (gInterfaceThread) {
        gInterfaceThread->SetStackSize(kWorkerStackSize);
        gInterfaceThread->Begin(TaskThread);
        gInterfaceThread->SetPriority(kWorkerPriority);
    }
    mBlockCalculator.Clear();
    mBlockCalculator.mDriver = mpDriver;
    mBlockCalculator.mBlockSize = GetBlockSize(0);
}

REVInterface::~REVInterface()
{
    {
        // Held just long enough to set the flag: the worker needs this mutex to read it, so
        // waiting for the thread's end with the lock held could block forever.
        MutexLock lock(gInterfaceMutex);
        mExitThread = true;
    }
    if (gInterfaceThread) {
        // A stepped worker sleeps on sPassGranted. This grant wakes it to see mExitThread and
        // leave its loop, with no pass run and no sPassDone signalled.
        if (sPacing == PACING_STEPPED) OSSignalSemaphore(&sPassGranted);
        gInterfaceThread->WaitForEnd(0);
        gInterfaceThread->Release();
        gInterfaceThread = nullptr;
    }
    if (gInterfaceMutex) gInterfaceMutex->Release();
    gInterfaceMutex = nullptr;
    if (mpDriver) {
        mpDriver->~REVDriver();
        FreeMem(mpDriver);
        mpDriver = nullptr;
    }
    mBlockCalculator.mDriver = nullptr;
    // A pacing chosen through SetWorkerPacing thus lasts for one instance; the next one picks
    // again unless it is set anew. sPassesPerFrame keeps its value.
    sPacing = PACING_DEFAULT;
}

int REVInterface::TaskThread(void*)
{
    for (;;) {
        if (sPacing == PACING_STEPPED) OSWaitSemaphore(&sPassGranted);
        {
            // The lock covers the flag alone and ends with this block, on break too, because
            // RunPass takes the mutex itself.
            MutexLock lock(gInterfaceMutex);
            if (mExitThread) break;
        }
        RunPass();
        if (sPacing == PACING_STEPPED) OSSignalSemaphore(&sPassDone);
        else gInterfaceThread->Sleep(kPassSleepMs);
    }
    return 0;
}

// Strict hand-over: one grant, then a wait for that pass to finish, so passes never pile up. Call
// it without holding gInterfaceMutex, which the worker needs during the pass, and with a worker
// thread only when stepped, since a free one never signals sPassDone.
void REVInterface::RunWorkerPasses(int passes)
{
    for (int i = 0; i < passes; ++i) {
        // Without a worker (no thread object was given) the caller runs the pass.
        if (!gInterfaceThread) {
            RunPass();
            continue;
        }
        OSSignalSemaphore(&sPassGranted);
        OSWaitSemaphore(&sPassDone);
    }
}

void REVInterface::RunPass()
{
    MutexLock lock(gInterfaceMutex);
    // At most one message is in flight: no step runs until it is collected.
    if (mpNewTaskMsg || !mTaskManager.mCurrentTask) return;
    // Without this, a step that posts nothing would leave the previous message in place, and it
    // would be published a second time.
    mTaskMsg.Clear();
    RunTaskStep(mTaskManager.mCurrentTask);
    if (mTaskMsg.mMsg != LMSG_NONE) mpNewTaskMsg = &mTaskMsg;
}

// The pointer serves only to read the id; the step is then called on the static task object of
// that id. A new task therefore needs a case here, or its steps never run.
void REVInterface::RunTaskStep(Task* task)
{
    switch (task->mID) {
    case TID_CARD_EXISTS: mTaskCardExists.Step(); break;
    case TID_GET_CARD_INFO: mTaskGetCardInfo.Step(); break;
    case TID_MOUNT: mTaskMount.Step(); break;
    case TID_UNMOUNT: mTaskUnmount.Step(); break;
    case TID_OPEN: mTaskOpen.Step(); break;
    case TID_CLOSE: mTaskClose.Step(); break;
    case TID_DELETE: mTaskDelete.Step(); break;
    case TID_SEEK: mTaskSeek.Step(); break;
    case TID_READ: mTaskRead.Step(); break;
    case TID_WRITE: mTaskWrite.Step(); break;
    case TID_FLUSH: mTaskFlush.Step(); break;
    case TID_SET_ATTRIBUTES: mTaskSetAttribute.Step(); break;
    case TID_FIND: mTaskFind.Step(); break;
    case TID_TRC_MOUNT: mTaskTrcMount.Step(); break;
    case TID_CHECK_SPACE: mTaskTrcCheckSpace.Step(); break;
    case TID_SHOW_CARD_STATUS_MSG: mTaskShowCardStatusMsg.Step(); break;
    case TID_TRC_STARTGAME: mTaskTrcStartGame.Step(); break;
    case TID_TRC_CARDEXISTS: mTaskTrcCardExists.Step(); break;
    case TID_TRC_GETCARDINFO: mTaskTrcGetCardInfo.Step(); break;
    case TID_TRC_LOADFILE: mTaskTrcLoadFile.Step(); break;
    // Save and save check share one task object, which tells them apart by its mID.
    case TID_TRC_SAVECHECK:
    case TID_TRC_SAVEFILE: mTaskTrcSaveFile.Step(); break;
    case TID_TRC_DELETEFILE: mTaskTrcDeleteFile.Step(); break;
    case TID_TRC_LISTFILES: mTaskTrcListFiles.Step(); break;
    default: break;  // an id without a task does nothing
    }
}

Message* REVInterface::GetMessage(int elapsedMilliseconds)
{
    // Has to come before the lock, as the worker takes the same mutex in its passes. With 3 passes
    // a frame, a message published by the first turns the other two into no-ops.
    if (sPacing == PACING_STEPPED) RunWorkerPasses(sPassesPerFrame);
    MutexLock lock(gInterfaceMutex);
    if (mMsgTimer.mIsActive && elapsedMilliseconds > 0) mMsgTimer.mNumTicksElapsed += elapsedMilliseconds;
    sMsg.Clear();
    if (!mpNewTaskMsg) return nullptr;
    // Copied because the next pass rebuilds mTaskMsg once the pointer is null. The game's pointer
    // to sMsg holds good until the next GetMessage, which clears it.
    sMsg = *mpNewTaskMsg;
    mpNewTaskMsg = nullptr;
    return &sMsg;
}

void REVInterface::SendMessage(UserMessage msg, int)
{
    MutexLock lock(gInterfaceMutex);
    // There is a single slot: a newer answer replaces one that no task has read yet.
    mUserMsg = msg;
    if (msg == UMSG_EXPIRE_DELAY) mMsgTimer.mIsActive = false;
}

bool REVInterface::IsBusy()
{
    MutexLock lock(gInterfaceMutex);
    // A message still waiting to be collected does not count as busy by itself.
    return mTaskManager.mCurrentTask != nullptr;
}

unsigned REVInterface::GetBlockSize(const CardID&)
{
    return static_cast<unsigned>(mpDriver ? mpDriver->mSectorSize : MEMCARD_SECTOR_SIZE);
}

BlockCalculator* REVInterface::GetBlockCalculator() { return &mBlockCalculator; }

void REVInterface::ResetAutosaveCardDetection() { REVDriver::mWasCardPresent = false; }

void REVInterface::ClearTask()
{
    MutexLock lock(gInterfaceMutex);
    // Unmounts only when a task is being abandoned. The lock keeps a pass from running between
    // this and the resets below, and an uncollected message is dropped with the task.
    if (mTaskManager.mCurrentTask && mpDriver) mpDriver->Unmount(0);
    mpNewTaskMsg = nullptr;
    mTaskMsg.Clear();
    mTaskManager.ClearTask();
}

void REVInterface::ClearTransferResults()
{
    for (REVTask* transfer : {static_cast<REVTask*>(&mTaskRead), static_cast<REVTask*>(&mTaskWrite)}) {
        transfer->mTaskResult = RESULT_SUCCESS;
        transfer->mCardStatus = STATUS_OK;
    }
}

}  // namespace Plenkmc
