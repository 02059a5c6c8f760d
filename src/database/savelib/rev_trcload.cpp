// The load: ready and loading messages, the file opened, the game's reads,
// the close, the game's judgement of the data, and the failure messages
// with retry, give up or delete.
#include "database/savelib/rev_guidelinetasks.h"

#include "database/savelib/rev_interface.h"

namespace Plenkmc {

// Takes a load through mState: mount, ready prompt, open, the game's own reads, close, and the
// game's verdict on the data. A failure leads to a prompt, after which mTaskResult holds the
// player's choice, while mCardStatus holds the cause and selects the message and the next state. A
// prompting state posts its message while mSubstate is TS_START and looks at mUserMsg on later
// passes, so mSubstate must be TS_START again whenever a state is left. EndOrRemount does that for
// the closing paths and sends a missing card through the remount first.
void TaskTrcLoadFile::EndOrRemount()
{
    mSubstate = TS_START;
    mState = mCardStatus == STATUS_NO_CARD ? TS_CHECK_REMOUNT : TS_DONE;
}

void TaskTrcLoadFile::StepOpen()
{
    if (!AfterProgress(kTrcMsgLoading, TS_OPEN_FILE)) return;
    const ICardResult r = REVInterface::mpDriver->OpenFile(mCardID, &mFileInfo, FOM_READ, &mFileHandle);
    if (r == CR_SUCCESS) {
        PostOpened(mFileInfo.fileName);
        mState = TS_READ_READY;
        return;
    }
    // Whatever the driver wrote, a failed open leaves no handle behind.
    mFileHandle = nullptr;
    switch (r) {
    case CR_NOFILE: mCardStatus = STATUS_FILE_NOT_FOUND; break;
    case CR_CORRUPT: mCardStatus = STATUS_FILE_CORRUPTED; break;
    case CR_NOCARD: mCardStatus = STATUS_NO_CARD; break;
    case CR_DAMAGED: mCardStatus = STATUS_CARD_DAMAGED; break;
    // An answer such as CR_NOPERM becomes STATUS_FAILED here, which StepFailed then treats like a
    // corrupted file.
    default: mCardStatus = STATUS_FAILED; break;
    }
    mState = TS_LOAD_FAILED_INFORM_USER;
}

// No data is read here. The game is told it may read, issues its own reads through the public
// Read, and answers UMSG_READ_COMPLETE when it has finished.
void TaskTrcLoadFile::StepRead()
{
    if (mSubstate == TS_START) {
        REVInterface::mTaskMsg.Set(LMSG_READ_READY, RESULT_SUCCESS, STATUS_OK);
        AwaitAnswer();
        mSubstate = TS_READ_READY;
        return;
    }
    // The game's reads run in the plain read task, so its stored result shows how the last one
    // went.
    const TaskRead& read = REVInterface::mTaskRead;
    // A failed read (which may have closed the file) still ends in the
    // close and the game's judgement of what it got.
    if (read.mTaskResult == RESULT_SUCCESS && REVInterface::mUserMsg != UMSG_READ_COMPLETE) return;
    if (read.mTaskResult != RESULT_SUCCESS) mCardStatus = read.mCardStatus;
    mCardStatus = CloseFile();
    mSubstate = TS_START;
    // The status of the close picks the path: only STATUS_OK lets the game judge the data.
    mState = mCardStatus == STATUS_OK ? TS_USER_CHECK_DATA : TS_LOAD_FAILED_INFORM_USER;
}

void TaskTrcLoadFile::StepCheckData()
{
    if (mSubstate == TS_START) {
        REVInterface::mTaskMsg.Set(LMSG_CHECK_DATA_INTEGRITY, RESULT_SUCCESS, STATUS_OK);
        AwaitAnswer();
        mSubstate = TS_USER_CHECK_DATA_RESULT;
        return;
    }
    if (REVInterface::mUserMsg == UMSG_DATA_OK) {
        // A complete read is not enough for success; the result is set once the game has accepted
        // the data. Any message other than the two verdicts keeps the state waiting.
        mTaskResult = RESULT_SUCCESS;
        mCardStatus = STATUS_OK;
        mSubstate = TS_START;
        mState = TS_DONE;
    } else if (REVInterface::mUserMsg == UMSG_DATA_CORRUPT) {
        // The game's verdict is given the same status as corruption found by the driver, so both
        // get the same prompt with its offer to delete.
        mCardStatus = STATUS_FILE_CORRUPTED;
        mSubstate = TS_START;
        mState = TS_LOAD_FAILED_INFORM_USER;
    }
}

void TaskTrcLoadFile::StepFailed()
{
    REVMessage& msg = REVInterface::mTaskMsg;
    if (mSubstate == TS_START) {
        // Failure is the standing result from here on; the player's answer may replace it with a
        // retry or a cancel.
        mTaskResult = RESULT_FAILED;
        switch (mCardStatus) {
        case STATUS_FILE_CORRUPTED:
            msg.LC_msg(kTrcMsgLoadFailed, MsgOptions(kOptContinueDamaged, kOptDelete));
            break;
        case STATUS_FILE_NOT_FOUND:
            msg.LC_msg(kTrcMsgEntryNotFound, MsgOptions(kOptRetry, kOptContinueWithoutLoading),
                       mFileInfo.fileTypeName, mFileInfo.fileContentName);
            // The result and status are filled in after LC_msg has built the message, so the front
            // end can also see the cause.
            msg.mTaskResult = mTaskResult;
            msg.mCardStatus = mCardStatus;
            break;
        case STATUS_CARD_DAMAGED:
            msg.LC_msg(kTrcMsgStorageDamaged, MsgOptions(kOptRetry, kOptContinueWithoutLoading));
            msg.mTaskResult = mTaskResult;
            msg.mCardStatus = mCardStatus;
            break;
        default:
            // The status is rewritten because the next pass works out the offered options from it.
            // This prompt offers continue and delete; had STATUS_FAILED been kept, the reply would
            // be matched against retry and continue, and a delete would not be among them.
            mCardStatus = STATUS_FILE_CORRUPTED;
            msg.LC_msg(kTrcMsgLoadFailed, MsgOptions(kOptContinueWithoutLoading, kOptDelete));
            msg.mTaskResult = RESULT_FAILED;
            msg.mCardStatus = STATUS_FILE_CORRUPTED;
            break;
        }
        AwaitAnswer();
        mSubstate = TS_LOAD_FAILED_WAIT_FOR_USER_REPLY;
        return;
    }
    if (REVInterface::mUserMsg == UMSG_NONE) return;
    const bool damaged = mCardStatus == STATUS_FILE_CORRUPTED;
    // This must agree with the options posted above: corrupted data offers continue or delete, and
    // a missing file or damaged storage offers retry or continue.
    const int offered = damaged ? IO_CONTINUE | IO_DELETE : IO_RETRY | IO_CONTINUE;
    switch (ConvertUmsgToOption(REVInterface::mUserMsg, offered, mID)) {
    // Retry does not reopen the file here; it ends this run with RESULT_RETRY.
    case IO_RETRY: mTaskResult = RESULT_RETRY; EndOrRemount(); break;
    case IO_CONTINUE: mTaskResult = RESULT_CANCELLED; EndOrRemount(); break;
    // Deleting takes a second confirmation, so this choice alone removes nothing.
    case IO_DELETE: mSubstate = TS_START; mState = TS_DELETE_FILE_ASK_USER; break;
    default: break;
    }
}

void TaskTrcLoadFile::StepDeleteAsk()
{
    if (mSubstate == TS_START) {
        REVInterface::mTaskMsg.LC_msg(kTrcMsgConfirmDelete, MsgOptions(kOptContinueWithoutLoading, kOptDelete));
        AwaitAnswer();
        mSubstate = TS_DELETE_WAIT_FOR_USER_REPLY;
        return;
    }
    if (REVInterface::mUserMsg == UMSG_NONE) return;
    switch (ConvertUmsgToOption(REVInterface::mUserMsg, IO_CONTINUE | IO_DELETE, mID)) {
    // Backing out keeps the file and closes the load as cancelled.
    case IO_CONTINUE: mTaskResult = RESULT_CANCELLED; EndOrRemount(); break;
    case IO_DELETE: mSubstate = TS_START; mState = TS_DELETE_FILE; break;
    default: break;
    }
}

// Reached only by way of StepFailed, so mTaskResult already holds RESULT_FAILED and a successful
// delete needs to change just the status.
void TaskTrcLoadFile::StepDelete()
{
    if (!AfterProgress(kTrcMsgDeleting, TS_DELETE_FILE)) return;
    const ICardResult r = REVInterface::mpDriver->DeleteFile(mCardID, &mFileInfo);
    if (r == CR_SUCCESS) {
        // The result stays a failure: the game's data is gone.
        mCardStatus = STATUS_FILE_DELETED;
        mState = TS_DONE;
        return;
    }
    // Only damage is told apart, because StepDeleteFailed has a separate message for it; every
    // other failure shares one.
    mCardStatus = r == CR_DAMAGED ? STATUS_CARD_DAMAGED : STATUS_FAILED;
    mState = TS_DELETE_FAILED_INFORM_USER;
}

void TaskTrcLoadFile::StepDeleteFailed()
{
    if (mSubstate == TS_START) {
        if (mCardStatus == STATUS_CARD_DAMAGED) {
            REVInterface::mTaskMsg.LC_msg(kTrcMsgStorageDamaged, MsgOptions(kOptRetry, kOptContinueWithoutLoading));
        } else {
            REVInterface::mTaskMsg.LC_msg(kTrcMsgDeleteFailed, MsgOptions(kOptRetry, kOptContinueWithoutDeleting));
        }
        AwaitAnswer();
        mSubstate = TS_DELETE_FAILED_WAIT_FOR_USER_REPLY;
        return;
    }
    if (REVInterface::mUserMsg == UMSG_NONE) return;
    switch (ConvertUmsgToOption(REVInterface::mUserMsg, IO_RETRY | IO_CONTINUE, mID)) {
    // The file is still there, and giving up ends the load without its data.
    case IO_CONTINUE: mTaskResult = RESULT_CANCELLED; break;
    case IO_RETRY: mTaskResult = RESULT_RETRY; break;
    default: break;
    }
    EndOrRemount();
}

void TaskTrcLoadFile::Step()
{
    if (Held()) return;
    switch (mState) {
    case TS_START:
        Begin();
        [[fallthrough]];
    case TS_MOUNT:
        // The mount stage may take many passes; mState moves only when it reports that it is ready
        // or has ended.
        switch (StepMountAndStatus(TID_TRC_LOADFILE)) {
        case MOUNT_READY: mState = TS_LOAD_READY; break;
        case MOUNT_ENDED: mState = TS_DONE; break;
        default: break;
        }
        break;
    case TS_LOAD_READY:
        if (mSubstate == TS_START) {
            REVInterface::mTaskMsg.LC_msg(kTrcMsgLoadReady, MsgOptions(kOptAcknowledge));
            AwaitAnswer();
            mSubstate = TS_WAIT_FOR_RESULT;
        } else if (REVInterface::mUserMsg != UMSG_NONE) {
            mSubstate = TS_START;
            mState = TS_OPEN_FILE;
        }
        break;
    case TS_OPEN_FILE: StepOpen(); break;
    case TS_READ_READY: StepRead(); break;
    case TS_USER_CHECK_DATA: StepCheckData(); break;
    case TS_LOAD_FAILED_INFORM_USER: StepFailed(); break;
    case TS_DELETE_FILE_ASK_USER: StepDeleteAsk(); break;
    case TS_DELETE_FILE: StepDelete(); break;
    case TS_DELETE_FAILED_INFORM_USER: StepDeleteFailed(); break;
    case TS_CHECK_REMOUNT: StepRemount(); break;
    case TS_DONE: End(LMSG_TRC_LOADFILE_DONE); break;
    default: break;
    }
}

}  // namespace Plenkmc
