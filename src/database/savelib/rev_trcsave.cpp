// The save and the save check: room for the entry, the overwrite question,
// ready and saving messages, the file created or opened, the game's writes,
// the close, and the failure messages.
#include "database/savelib/rev_guidelinetasks.h"

#include "database/savelib/rev_interface.h"

namespace Plenkmc {

// Runs one task in two roles, a real save and a save check that writes nothing; mID and IsCheck()
// tell them apart. Start records the request, then Step does one short piece of work per call.
// mState picks the stage and mSubstate the position within it, so mSubstate must be back at
// TS_START when a stage hands over. Sub-tasks leave their results in shared REVInterface objects,
// and replies arrive in mUserMsg. The paths end in TS_DONE, where End unmounts and reports.
void TaskTrcSaveFile::Clear()
{
    TaskTrc::Clear();
    mFileInfo = FileInfo{};
    mFileFound = false;
    mFileName = nullptr;
    mDeleteScreen = nullptr;
    mBlocksNeeded = mFilesNeeded = 0;
}

// Clear must come first, because it wipes the fields filled in below it. The request is copied,
// but the file name, type name and delete screen stay pointers to the caller's strings, which must
// live until the task ends.
void TaskTrcSaveFile::Start(const CardID& card, const FileInfo& info, SaveTaskType type, unsigned blocksNeeded,
                            unsigned filesNeeded)
{
    Clear();
    REVTask::Init(true);
    mCardID = card;
    mFileInfo = info;
    mFileFound = false;
    mFileName = info.fileName;
    mBlocksNeeded = blocksNeeded;
    mFilesNeeded = filesNeeded;
    mID = type == SAVETASK_SAVE ? TID_TRC_SAVEFILE : TID_TRC_SAVECHECK;
    mDeleteScreen = info.deleteScreen;
    mParent->StartTask(this);
}

char16_t* TaskTrcSaveFile::DataName() const
{
    return mFileInfo.fileTypeName ? mFileInfo.fileTypeName : mFileInfo.fileContentName;
}

void TaskTrcSaveFile::StepCheckSpace()
{
    TaskTrcCheckSpace& space = REVInterface::mTaskTrcCheckSpace;
    switch (mSubstate) {
    case TS_START:
        mSubstate = TS_CHECK_SPACE_RESULT;
        // A check passes the game's totals, while a save leaves them out and lets the space task
        // size this one file. The last argument is false, so the game is not asked about found
        // files and an exact name match counts as reusable.
        if (IsCheck()) space.Start(mCardID, &mFileInfo, mBlocksNeeded, mFilesNeeded, mID, false);
        else space.Start(mCardID, &mFileInfo, mID, false);
        break;
    case TS_CHECK_SPACE_RESULT:
        mCardStatus = space.mCardStatus;
        mFileFound = space.mFileExists;
        mSubstate = TS_START;
        // A shortage also comes back as RESULT_SUCCESS, with the lack in mCardStatus, so both must
        // be tested. The result alone would let a save without room go on.
        if (space.mTaskResult == RESULT_SUCCESS && space.mCardStatus == STATUS_OK) {
            if (mFileFound) {
                mState = TS_OVERWRITE_ASK_USER;
            } else if (IsCheck()) {
                mTaskResult = RESULT_SUCCESS;
                mState = TS_DONE;
            } else {
                mState = TS_SAVE_READY;
            }
        } else if (space.mTaskResult == RESULT_SUCCESS) {
            mSubstate = TS_INSUFFICIENT_SPACE_ASK_USER;
        } else {
            mTaskResult = space.mTaskResult == RESULT_RETRY ? RESULT_RETRY : RESULT_FAILED;
            mState = TS_DONE;
        }
        break;
    case TS_INSUFFICIENT_SPACE_ASK_USER:
        // A check names the total it was asked about; a save what is still missing.
        AskShortage(mCardStatus, IsCheck() ? mBlocksNeeded : space.mBlocksNeeded, kTrcMsgHomeLacksBlocks,
                    kTrcMsgHomeLacksFiles, DataName(), mDeleteScreen);
        mSubstate = TS_WAIT_FOR_USER_REPLY;
        break;
    case TS_WAIT_FOR_USER_REPLY: StepShortageReply(); break;
    case TS_REALLY_EXIT_CONFIRMATION: StepReallyExit(); break;
    default: break;
    }
}

// Continue at a shortage or failure message: a check accepts saving without
// room; a save is given up.
void TaskTrcSaveFile::StepShortageReply()
{
    const int reply = ReplyContinueOrMenu();
    // For the menu answer ReplyContinueOrMenu has already moved mSubstate to the exit question;
    // going on would overwrite it and end the task.
    if (reply < 0 || reply == IO_MENU_SCREEN) return;
    if (reply == IO_CONTINUE) mTaskResult = IsCheck() ? RESULT_SUCCESS : RESULT_CANCELLED;
    mSubstate = TS_START;
    mState = TS_DONE;
}

// Yes lets a save go on to TS_SAVE_READY and ends a check with RESULT_SUCCESS; No ends either with
// RESULT_CANCELLED. An ending here carries STATUS_OK, as the storage itself has no problem.
void TaskTrcSaveFile::StepOverwrite()
{
    if (mSubstate == TS_START) {
        REVMessage& msg = REVInterface::mTaskMsg;
        if (IsCheck()) msg.LC_msg(kTrcMsgEntryExists, MsgOptions(kOptNo, kOptYes));
        else msg.LC_msg(kTrcMsgOverwrite, MsgOptions(kOptNo, kOptYes), mFileInfo.gameTitle, mFileInfo.fileTypeName,
                        mFileInfo.fileContentName);
        AwaitAnswer();
        mSubstate = TS_OVERWRITE_CHECK_USER_REPLY;
        return;
    }
    if (REVInterface::mUserMsg == UMSG_NONE) return;
    const InputOptions choice = ConvertUmsgToOption(REVInterface::mUserMsg, IO_NO | IO_YES, mID);
    if (choice == IO_NONE) return;
    mSubstate = TS_START;
    if (choice == IO_YES && !IsCheck()) {
        mState = TS_SAVE_READY;
        return;
    }
    mTaskResult = choice == IO_YES ? RESULT_SUCCESS : RESULT_CANCELLED;
    mCardStatus = STATUS_OK;
    mState = TS_DONE;
}

void TaskTrcSaveFile::StepOpen()
{
    // The first call posts the saving message and stops here; the file is opened on a later step,
    // once Held() lets Step through.
    if (!AfterProgress(kTrcMsgSaving, TS_OPEN_FILE)) return;
    const ICardResult r = REVInterface::mpDriver->OpenFile(mCardID, &mFileInfo, FOM_CREATE, &mFileHandle);
    if (r == CR_SUCCESS) {
        PostOpened(mFileName);
        mState = TS_WRITE_READY;
        return;
    }
    mFileHandle = nullptr;
    mCardStatus = r == CR_DAMAGED ? STATUS_CARD_DAMAGED : r == CR_NOCARD ? STATUS_NO_CARD : STATUS_FAILED;
    mState = TS_FAILED;
}

void TaskTrcSaveFile::StepWrite()
{
    if (mSubstate == TS_START) {
        REVInterface::mTaskMsg.Set(LMSG_WRITE_READY, RESULT_SUCCESS, STATUS_OK);
        AwaitAnswer();
        mSubstate = TS_WRITE_WAIT;
        return;
    }
    const TaskWrite& write = REVInterface::mTaskWrite;
    if (write.mTaskResult == RESULT_FAILED) {
        // The entry was not written whole (a full or failing storage): the
        // close drops it, and the player is told the game was not saved, as
        // for a failed open or close, before the game hears of the write's
        // failure, whatever the close answers.
        CloseFile();
        // A failed write may still carry STATUS_OK; STATUS_FAILED replaces it, so that the failure
        // is not reported with a good status.
        mCardStatus = write.mCardStatus != STATUS_OK ? write.mCardStatus : STATUS_FAILED;
        mSubstate = TS_START;
        mState = TS_FAILED;
        return;
    }
    if (REVInterface::mUserMsg != UMSG_WRITE_COMPLETE) return;
    mTaskResult = RESULT_SUCCESS;
    CloseAfterWrites();
}

void TaskTrcSaveFile::CloseAfterWrites()
{
    // The save counts once the close succeeds. A failed close leads to TS_FAILED, where Continue
    // replaces the RESULT_SUCCESS set before it with RESULT_CANCELLED.
    mCardStatus = CloseFile();
    mSubstate = TS_START;
    mState = mCardStatus == STATUS_OK ? TS_DONE : TS_FAILED;
}

void TaskTrcSaveFile::StepFailed()
{
    switch (mSubstate) {
    case TS_START:
        REVInterface::mTaskMsg.LC_msg(mCardStatus == STATUS_CARD_DAMAGED ? kTrcMsgStorageDamaged : kTrcMsgSaveFailed,
                                      MsgOptions(kOptContinue));
        AwaitAnswer();
        mSubstate = TS_WAIT_FOR_USER_REPLY;
        break;
    case TS_WAIT_FOR_USER_REPLY: {
        const int reply = ReplyContinueOrMenu();
        if (reply < 0 || reply == IO_MENU_SCREEN) break;
        if (reply == IO_CONTINUE) mTaskResult = RESULT_CANCELLED;
        mSubstate = TS_START;
        // After STATUS_NO_CARD one more mount is tried, so that the final status tells the game
        // whether the storage can be reached again.
        mState = mCardStatus == STATUS_NO_CARD ? TS_CHECK_REMOUNT : TS_DONE;
        break;
    }
    case TS_REALLY_EXIT_CONFIRMATION: StepReallyExit(); break;
    default: break;
    }
}

void TaskTrcSaveFile::Step()
{
    if (Held()) return;
    switch (mState) {
    case TS_START:
        Begin();
        [[fallthrough]];
    case TS_MOUNT:
        switch (StepMountAndStatus(mID)) {
        case MOUNT_READY: mState = TS_CHECK_SPACE; break;
        case MOUNT_ENDED:
            // Continue at a storage message comes back as RESULT_CANCELLED. For a check this means
            // the player accepts going on without storage, so it counts as success.
            if (IsCheck() && mTaskResult == RESULT_CANCELLED) mTaskResult = RESULT_SUCCESS;
            mState = TS_DONE;
            break;
        default: break;
        }
        break;
    case TS_CHECK_SPACE: StepCheckSpace(); break;
    case TS_OVERWRITE_ASK_USER: StepOverwrite(); break;
    case TS_SAVE_READY:
        if (mSubstate == TS_START) {
            REVInterface::mTaskMsg.LC_msg(kTrcMsgSaveReady, MsgOptions(kOptAcknowledge));
            AwaitAnswer();
            mSubstate = TS_WAIT_FOR_RESULT;
        } else if (REVInterface::mUserMsg != UMSG_NONE) {
            mSubstate = TS_START;
            mState = TS_OPEN_FILE;
        }
        break;
    case TS_OPEN_FILE: StepOpen(); break;
    case TS_WRITE_READY: StepWrite(); break;
    case TS_FAILED: StepFailed(); break;
    case TS_CHECK_REMOUNT: StepRemount(); break;
    case TS_DONE: End(IsCheck() ? LMSG_TRC_SAVECHECK_DONE : LMSG_TRC_SAVEFILE_DONE); break;
    default: break;
    }
}

}  // namespace Plenkmc
