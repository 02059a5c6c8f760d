// Steps the guideline tasks share: mounting with the storage-status message,
// remounting, progress messages and the space shortage messages.
#include "database/savelib/rev_guidelinetasks.h"

#include "database/savelib/rev_interface.h"

namespace Plenkmc {

namespace {

// A storage-status message that keeps coming back failed has no answer to
// wait for; after this many the task ends with the failure.
constexpr int kMaxStatusRepeats = 3;

}  // namespace

// Mounts, then lets TaskShowCardStatusMsg judge the outcome, over at least three calls.
// MOUNT_READY means mounted, MOUNT_ENDED means mTaskResult and mCardStatus hold the final outcome,
// and MOUNT_PENDING means call again. mSubstate must be TS_START on the first call.
TaskTrcGuideline::MountStep TaskTrcGuideline::StepMountAndStatus(TaskID caller)
{
    TaskTrcMount& mount = REVInterface::mTaskTrcMount;
    TaskShowCardStatusMsg& status = REVInterface::mTaskShowCardStatusMsg;
    switch (mSubstate) {
    case TS_START:
        mStatusRepeats = 0;
        mSubstate = TS_SHOW_CARD_STATUS_MSG;
        mount.Start(mCardID, caller, false);
        return MOUNT_PENDING;
    case TS_SHOW_CARD_STATUS_MSG:
        mSubstate = TS_CHECK_RESULT;
        status.Start(mCardID, mount.mTaskResult, mount.mCardStatus, caller, false);
        return MOUNT_PENDING;
    case TS_CHECK_RESULT:
        if (status.mTaskResult == RESULT_SUCCESS) {
            mMounted = true;
            mSubstate = TS_START;
            return MOUNT_READY;
        }
        mMounted = false;
        // Failures one and two go round again with the new status; the third makes the count 3 and
        // ends the attempt. The mount task's fields are overwritten because the next pass takes
        // its input from them.
        if (status.mTaskResult == RESULT_FAILED && ++mStatusRepeats < kMaxStatusRepeats) {
            mount.mTaskResult = RESULT_FAILED;
            mount.mCardStatus = status.mCardStatus;
            mSubstate = TS_SHOW_CARD_STATUS_MSG;
            return MOUNT_PENDING;
        }
        mTaskResult = status.mTaskResult;
        mCardStatus = status.mCardStatus;
        mSubstate = TS_START;
        return MOUNT_ENDED;
    default: return MOUNT_PENDING;
    }
}

void TaskTrcGuideline::UnmountIfMounted()
{
    if (!mMounted) return;
    REVInterface::mpDriver->Unmount(mCardID);
    mMounted = false;
}

void TaskTrcGuideline::StepRemount()
{
    TaskTrcMount& mount = REVInterface::mTaskTrcMount;
    if (mSubstate != TS_CHECK_CARD) {
        UnmountIfMounted();
        mSubstate = TS_CHECK_CARD;
        mount.Start(mCardID, mID, false);
        return;
    }
    if (mount.mCardStatus == STATUS_OK) {
        mMounted = true;
        // The operation is not resumed even when this mount works: the task ends with
        // STATUS_CARD_CHANGED, and End unmounts again.
        mCardStatus = STATUS_CARD_CHANGED;
    } else {
        mCardStatus = mount.mCardStatus;
    }
    mState = TS_DONE;
    mSubstate = TS_START;
}

void TaskTrcOnFile::Clear()
{
    TaskTrc::Clear();
    mFileInfo = FileInfo{};
    mFileFound = false;
}

void TaskTrcOnFile::Start(const CardID& card, const FileInfo& info)
{
    Clear();
    REVTask::Init(true);
    mCardID = card;
    mFileInfo = info;
    mParent->StartTask(this);
}

bool TaskTrcGuideline::Held() { return !REVInterface::mMsgTimer.IsExpired(); }

// Must run before a wait begins, since an answer left from an earlier question would be taken for
// the new one.
void TaskTrcGuideline::AwaitAnswer() { REVInterface::mUserMsg = UMSG_NONE; }

void TaskTrcGuideline::ShowProgress(int msgId)
{
    REVInterface::mTaskMsg.LC_msg(msgId, 0);
    REVInterface::mMsgTimer.Set(0);
}

// Returns false once, after posting the message, and true on the next call, when the caller does
// its work. waitState must differ from TS_START, or the message would be posted again without end.
bool TaskTrcGuideline::AfterProgress(int msgId, TaskState waitState)
{
    if (mSubstate == TS_START) {
        ShowProgress(msgId);
        mSubstate = waitState;
        return false;
    }
    mSubstate = TS_START;
    return true;
}

CardStatus TaskTrcGuideline::CloseFile()
{
    const ICardResult r = REVInterface::mpDriver->CloseFile(mFileHandle);
    // The handle is dropped whatever the driver answers, so a failed close is not tried again with
    // it.
    mFileHandle = nullptr;
    mFileOpened = false;
    return r == CR_SUCCESS ? STATUS_OK : r == CR_NOCARD ? STATUS_NO_CARD
         : r == CR_DAMAGED ? STATUS_CARD_DAMAGED : STATUS_FAILED;
}

void TaskTrcGuideline::PostOpened(const char* fileName)
{
    mFileOpened = true;
    REVInterface::ClearTransferResults();
    REVMessage& msg = REVInterface::mTaskMsg;
    msg.Set(LMSG_OPEN_FILE_DONE, RESULT_SUCCESS, STATUS_OK);
    msg.info.openResult.fileHandle = mFileHandle;
    msg.info.openResult.fileName = const_cast<char*>(fileName);
}

void TaskTrcGuideline::AskShortage(CardStatus status, unsigned blocksNeeded, int homeBlocksMsg, int homeFilesMsg,
                                   char16_t* dataName, const char16_t* deleteScreen)
{
    // The player counts in units of eight storage blocks.
    const int shown = static_cast<int>((blocksNeeded + 7) / 8);
    // Rounding up shows 1 to 8 blocks as 1 and 9 blocks as 2. Zero shows as 0 with the plural
    // word.
    const int unit = shown == 1 ? kWordBlock : kWordBlocks;
    REVMessage& msg = REVInterface::mTaskMsg;
    switch (status) {
    case STATUS_INSUFFICIENT_SYS_BLOCK:
        msg.LC_msg(kTrcMsgStorageLacksBlocks, MsgOptions(kOptContinue, kOptMenuScreen), shown, unit);
        break;
    case STATUS_INSUFFICIENT_SYS_FILE:
        msg.LC_msg(kTrcMsgStorageLacksFiles, MsgOptions(kOptContinue, kOptMenuScreen));
        break;
    case STATUS_INSUFFICIENT_HOME_BLOCK:
        msg.LC_msg(homeBlocksMsg, MsgOptions(kOptContinue), dataName, deleteScreen, static_cast<unsigned>(shown),
                   unit);
        break;
    // STATUS_INSUFFICIENT_HOME_FILE arrives here, but so would a status that is no shortage, so
    // callers must sort those out first.
    default:
        msg.LC_msg(homeFilesMsg, MsgOptions(kOptContinue), static_cast<const char16_t*>(dataName), deleteScreen);
        break;
    }
    AwaitAnswer();
}

// Gives -1 while there is no answer, otherwise the option chosen. For the menu it posts the exit
// question and changes mSubstate itself, so the caller must leave both alone and run
// StepReallyExit from then on.
int TaskTrcGuideline::ReplyContinueOrMenu()
{
    if (REVInterface::mUserMsg == UMSG_NONE) return -1;
    const InputOptions choice = ConvertUmsgToOption(REVInterface::mUserMsg, IO_CONTINUE | IO_MENU_SCREEN, mID);
    if (choice == IO_MENU_SCREEN) {
        REVInterface::mTaskMsg.LC_msg(kTrcMsgReallyExit, MsgOptions(kOptNo, kOptYes));
        AwaitAnswer();
        mSubstate = TS_REALLY_EXIT_CONFIRMATION;
    }
    return choice;
}

// Both answers end the task: No cancels it rather than returning to the earlier message. A reply
// that is neither keeps the wait going.
void TaskTrcGuideline::StepReallyExit()
{
    if (REVInterface::mUserMsg == UMSG_NONE) return;
    switch (ConvertUmsgToOption(REVInterface::mUserMsg, IO_NO | IO_YES, mID)) {
    case IO_YES: mTaskResult = RESULT_MENU_SCREEN; break;
    case IO_NO: mTaskResult = RESULT_CANCELLED; break;
    default: return;
    }
    mState = TS_DONE;
    mSubstate = TS_START;
}

// Resets what belongs to one attempt. The request and counters such as mFailedQueries stay, so a
// task can restart through here.
void TaskTrcGuideline::Begin()
{
    mMounted = false;
    mTaskResult = RESULT_UNKNOWN;
    mCardStatus = STATUS_UNKNOWN;
    mState = TS_MOUNT;
    mSubstate = TS_START;
}

void TaskTrcGuideline::End(LibMessage msg)
{
    UnmountIfMounted();
    Finish(msg);
}

void TaskTrcGuideline::StepMountThen(TaskState next)
{
    switch (StepMountAndStatus(mID)) {
    case MOUNT_READY:
        mTaskResult = REVInterface::mTaskShowCardStatusMsg.mTaskResult;
        mCardStatus = REVInterface::mTaskShowCardStatusMsg.mCardStatus;
        mState = next;
        break;
    // An unreachable storage gets one more mount in TS_CHECK_REMOUNT before the task ends.
    case MOUNT_ENDED: mState = mCardStatus == STATUS_NO_CARD ? TS_CHECK_REMOUNT : TS_DONE; break;
    default: break;
    }
}

void TaskTrcGuideline::Finish(LibMessage msg)
{
    // The notify flag, result and status are read after EndTask, so EndTask must leave them as
    // they are.
    mParent->EndTask(this);
    if (mNotifyUser) REVInterface::mTaskMsg.Set(msg, mTaskResult, mCardStatus);
}

}  // namespace Plenkmc
