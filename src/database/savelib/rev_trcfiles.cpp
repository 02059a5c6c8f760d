// The delete with the player's confirmation, the listing of the game's
// files, and the two storage checks (usable at all; free space).
#include "database/savelib/rev_guidelinetasks.h"

#include "database/savelib/rev_interface.h"

namespace Plenkmc {

// Steps four guided tasks as state machines: mState names the stage, and a pass does one small
// piece of it and returns. All begin by mounting and end in TS_DONE, which closes the task with
// its completion message. Where the player is asked something, mSubstate at TS_START means the
// question is still to be posted in mTaskMsg, and any other value means waiting for the reply in
// mUserMsg. Code leaving such a stage must put mSubstate back to TS_START, or the next stage would
// skip its own message.
void TaskTrcDeleteFile::StepAsk()
{
    if (mSubstate == TS_START) {
        REVInterface::mTaskMsg.LC_msg(kTrcMsgConfirmDelete, MsgOptions(kOptContinueWithoutDeleting, kOptDelete));
        AwaitAnswer();
        mSubstate = TS_DELETE_WAIT_FOR_USER_REPLY;
        return;
    }
    if (REVInterface::mUserMsg == UMSG_NONE) return;
    // A reply that matches neither offered option changes nothing, so the question stays open.
    switch (ConvertUmsgToOption(REVInterface::mUserMsg, IO_CONTINUE | IO_DELETE, mID)) {
    case IO_DELETE: mSubstate = TS_START; mState = TS_DELETE_FILE; break;
    case IO_CONTINUE:
        // Keeping the file is the player's choice and not a fault, hence a cancelled result with
        // an OK status.
        mTaskResult = RESULT_CANCELLED;
        mCardStatus = STATUS_OK;
        mSubstate = TS_START;
        mState = TS_DONE;
        break;
    default: break;
    }
}

void TaskTrcDeleteFile::StepDelete()
{
    // Until AfterProgress returns true, each pass ends here and the file is untouched.
    if (!AfterProgress(kTrcMsgDeleting, TS_DELETE_FILE)) return;
    // The driver also removes the banner when this was the game's last file.
    const ICardResult r = REVInterface::mpDriver->DeleteFile(mCardID, &mFileInfo);
    if (r == CR_SUCCESS) {
        mTaskResult = RESULT_SUCCESS;
        mCardStatus = STATUS_OK;
        mState = TS_DONE;
        return;
    }
    mTaskResult = RESULT_FAILED;
    // A missing card and a missing file share one status; an answer not named here, such as
    // CR_NOPERM, becomes STATUS_FAILED.
    mCardStatus = r == CR_NOCARD || r == CR_NOFILE ? STATUS_FILE_NOT_FOUND
                : r == CR_DAMAGED ? STATUS_CARD_DAMAGED : STATUS_FAILED;
    mState = TS_DELETE_FAILED_INFORM_USER;
}

void TaskTrcDeleteFile::StepFailed()
{
    if (mSubstate == TS_START) {
        const int msgId = mCardStatus == STATUS_CARD_DAMAGED ? kTrcMsgStorageDamaged : kTrcMsgDeleteFailed;
        REVInterface::mTaskMsg.LC_msg(msgId, MsgOptions(kOptRetry, kOptContinueWithoutDeleting));
        AwaitAnswer();
        mSubstate = TS_DELETE_FAILED_WAIT_FOR_USER_REPLY;
        return;
    }
    if (REVInterface::mUserMsg == UMSG_NONE) return;
    const bool giveUp = ConvertUmsgToOption(REVInterface::mUserMsg, IO_RETRY | IO_CONTINUE, mID) == IO_CONTINUE;
    // A retry does not loop back to the delete from here; it is recorded as the task's result and
    // the task moves on.
    mTaskResult = giveUp ? RESULT_CANCELLED : RESULT_RETRY;
    mSubstate = TS_START;
    mState = mCardStatus == STATUS_NO_CARD ? TS_CHECK_REMOUNT : TS_DONE;
}

void TaskTrcDeleteFile::Step()
{
    if (Held()) return;
    switch (mState) {
    case TS_START:
        Begin();
        // The first mount step runs in the same pass as Begin.
        [[fallthrough]];
    case TS_MOUNT:
        // Any other answer leaves mState alone, so mounting is stepped again on the next pass.
        switch (StepMountAndStatus(mID)) {
        case MOUNT_READY: mState = TS_DELETE_FILE_ASK_USER; break;
        case MOUNT_ENDED: mState = TS_DONE; break;
        default: break;
        }
        break;
    case TS_DELETE_FILE_ASK_USER: StepAsk(); break;
    case TS_DELETE_FILE: StepDelete(); break;
    case TS_DELETE_FAILED_INFORM_USER: StepFailed(); break;
    case TS_CHECK_REMOUNT: StepRemount(); break;
    case TS_DONE: End(LMSG_TRC_DELETEFILE_DONE); break;
    default: break;
    }
}

void TaskTrcListFiles::Clear()
{
    TaskTrc::Clear();
    mFileInfo = FileInfo{};
    mNumFilesFound = 0;
    mListingStarted = false;
}

void TaskTrcListFiles::Start(const CardID& card, const FileInfo& info)
{
    // Clear resets mFileInfo, so it must come before the request is stored. REVTask::Init is then
    // called directly, because TaskTrc::Init would clear a second time.
    Clear();
    REVTask::Init(true);
    mCardID = card;
    // The structure is copied but the name in it is only a pointer, so the caller's text must last
    // until the listing ends.
    mFileInfo = info;
    mListingStarted = false;
    mParent->StartTask(this);
}

// One file a pass: the next match is posted, or the listing ends.
void TaskTrcListFiles::Report(bool first)
{
    REVMessage* found = REVInterface::Find(mFileInfo.fileName, first);
    if (found->mCardStatus == STATUS_ENTRY_NOT_FOUND) {
        if (first) mCardStatus = STATUS_ENTRY_NOT_FOUND;
        mSubstate = TS_START;
        mState = TS_DONE;
        return;
    }
    ++mNumFilesFound;
    // The copied message still points at the name in Find's static entry, so the name must be
    // taken before the next find.
    REVInterface::mTaskMsg = *found;
    mSubstate = TS_FIND_NEXT;
}

void TaskTrcListFiles::Step()
{
    if (Held()) return;
    switch (mState) {
    case TS_START:
        Begin();
        mNumFilesFound = 0;
        [[fallthrough]];
    case TS_MOUNT:
        switch (StepMountAndStatus(mID)) {
        case MOUNT_READY:
            mListingStarted = true;
            // Success is settled once the storage is mounted, because a listing that matches
            // nothing is not a failure.
            mTaskResult = RESULT_SUCCESS;
            mState = TS_SEARCH;
            break;
        case MOUNT_ENDED: mState = TS_DONE; break;
        default: break;
        }
        break;
    // mSubstate is still TS_START on the first pass, which begins a new search; after a match it
    // is TS_FIND_NEXT, which continues it.
    case TS_SEARCH: Report(mSubstate != TS_FIND_NEXT); break;
    case TS_DONE:
        UnmountIfMounted();
        // A mount that failed keeps its own status. After a successful one the count decides:
        // three files give STATUS_OK, none gives STATUS_FILE_NOT_FOUND.
        if (mTaskResult == RESULT_SUCCESS) mCardStatus = mNumFilesFound > 0 ? STATUS_OK : STATUS_FILE_NOT_FOUND;
        Finish(LMSG_TRC_LISTFILES_DONE);
        break;
    default: break;
    }
}

void TaskTrcCardExists::Start(const CardID& card)
{
    Clear();
    REVTask::Init(true);
    mCardID = card;
    mParent->StartTask(this);
}

// Mounting is the whole check: once StepMountThen reaches TS_DONE there is no further work, and
// the mount's result and status are the answer.
void TaskTrcCardExists::Step()
{
    switch (mState) {
    case TS_START:
        Begin();
        [[fallthrough]];
    case TS_MOUNT: StepMountThen(TS_DONE); break;
    case TS_CHECK_REMOUNT: StepRemount(); break;
    case TS_DONE: End(LMSG_TRC_CARDEXISTS_DONE); break;
    default: break;
    }
}

void TaskTrcGetCardInfo::Clear()
{
    TaskTrc::Clear();
    mCardInfo = {};
}

void TaskTrcGetCardInfo::Start(const CardID& card)
{
    Clear();
    REVTask::Init(true);
    mCardID = card;
    mParent->StartTask(this);
}

void TaskTrcGetCardInfo::Step()
{
    switch (mState) {
    case TS_START:
        Begin();
        [[fallthrough]];
    case TS_MOUNT: StepMountThen(TS_GET_CARD_INFO); break;
    case TS_GET_CARD_INFO:
        // A failed query is not reported: the status stays the storage's.
        mCardInfo.cardID = mCardID;
        if (REVInterface::mpDriver->GetFreeCardSpace(mCardID, &mCardInfo.freeSpace, &mCardInfo.freeFiles) ==
            CR_SUCCESS) {
            mCardStatus = STATUS_OK;
        }
        mState = TS_DONE;
        break;
    case TS_CHECK_REMOUNT: StepRemount(); break;
    case TS_DONE:
        UnmountIfMounted();
        Finish(LMSG_TRC_GETCARDINFO_DONE);
        // The figures go in after Finish, matching the plain tasks, which fill the payload once
        // the message has been set. If the query stage was never reached they are the values Clear
        // left.
        if (mNotifyUser) {
            REVInterface::mTaskMsg.info.cardInfo.cardID = mCardInfo.cardID;
            REVInterface::mTaskMsg.info.cardInfo.freeSpace = mCardInfo.freeSpace;
            REVInterface::mTaskMsg.info.cardInfo.freeFiles = mCardInfo.freeFiles;
        }
        break;
    default: break;
    }
}

}  // namespace Plenkmc
