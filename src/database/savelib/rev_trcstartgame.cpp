// The start-of-game check: can the storage hold everything the game will
// ever save, counting the game's own files as reusable when the game says
// they are its own? A shortage or a storage problem is put to the player.
#include "database/savelib/rev_guidelinetasks.h"

#include "database/savelib/rev_interface.h"

namespace Plenkmc {

namespace {

// A free-space query that keeps failing restarts the check this many times;
// then the player is told the storage cannot be reached.
constexpr int kMaxFailedSpaceQueries = 3;

}  // namespace

void TaskTrcStartGame::Clear()
{
    TaskTrc::Clear();
    mInfo = StartGameInfo{};
    mSlotStatus = STATUS_UNKNOWN;
    mFailedQueries = 0;
}

void TaskTrcStartGame::Start(const StartGameInfo* info)
{
    Clear();
    REVTask::Init(true);
    // With a null info the request keeps the empty StartGameInfo that Clear set.
    if (info) mInfo = *info;
    mSlotStatus = STATUS_UNKNOWN;
    mParent->StartTask(this);
}

// Takes two calls per mount: the first starts TaskTrcMount and marks mSubstate, the second reads
// the result. Any mSubstate but the marker means a fresh start.
void TaskTrcStartGame::StepMount()
{
    TaskTrcMount& mount = REVInterface::mTaskTrcMount;
    if (mSubstate != TS_CHECK_MOUNT_RESULT) {
        UnmountIfMounted();
        mSubstate = TS_CHECK_MOUNT_RESULT;
        mount.Start(mCardID, mID, false);
        return;
    }
    mSubstate = TS_START;
    switch (mount.mTaskResult) {
    case RESULT_SUCCESS: mMounted = true; mState = TS_CHECK_SPACE; break;
    case RESULT_RETRY: mState = TS_START; break;
    case RESULT_CANCELLED:
        mTaskResult = RESULT_CANCELLED;
        mCardStatus = mount.mCardStatus;
        mState = TS_DONE;
        break;
    default:
        mMounted = false;
        // A changed card restarts the whole check; other failures go on to TS_CHECK_NEXT_CARD,
        // which leads to the message for mCardStatus.
        if (mount.mCardStatus == STATUS_CARD_CHANGED) {
            mState = TS_START;
        } else {
            mCardStatus = mount.mCardStatus;
            mState = TS_CHECK_NEXT_CARD;
        }
        break;
    }
}

void TaskTrcStartGame::StepCheckSpace()
{
    TaskTrcCheckSpace& space = REVInterface::mTaskTrcCheckSpace;
    if (mSubstate != TS_CHECK_SPACE_RESULT) {
        mSubstate = TS_CHECK_SPACE_RESULT;
        // The totals survive because the caller ID is not TID_TRC_SAVEFILE. The last argument is
        // true, so the game is asked about each file found, and its Yes counts that file's space
        // as reusable.
        space.Start(mCardID, &mInfo.fileInfo, mInfo.totalBlocksNeeded, mInfo.totalFilesNeeded, TID_TRC_STARTGAME,
                    true);
        return;
    }
    mSubstate = TS_START;
    mCardStatus = space.mCardStatus;
    if (space.mTaskResult == RESULT_SUCCESS) {
        // A query that found a shortage has also succeeded; the lack travels on in mCardStatus,
        // and the failure count starts afresh.
        mFailedQueries = 0;
        mState = TS_CHECK_NEXT_CARD;
    } else if (space.mTaskResult != RESULT_RETRY) {
        mTaskResult = RESULT_FAILED;
        // Failures one and two start again from the mount; the third makes the count 3, fails this
        // test and goes to the player. The count survives the restarts because Begin leaves it
        // alone.
        mState = TS_DONE;
    } else if (++mFailedQueries < kMaxFailedSpaceQueries) {
        mState = TS_START;
    } else {
        // The storage never answered: tell the player, who may retry.
        mFailedQueries = 0;
        mTaskResult = RESULT_FAILED;
        // RESULT_FAILED with STATUS_NO_CARD makes TaskShowCardStatusMsg offer Retry and Continue;
        // RESULT_RETRY would make it end without a message.
        mCardStatus = STATUS_NO_CARD;
        mState = TS_CHECK_NEXT_CARD;
    }
}

void TaskTrcStartGame::StepDisplayResult()
{
    TaskShowCardStatusMsg& status = REVInterface::mTaskShowCardStatusMsg;
    const FileInfo& files = mInfo.fileInfo;
    // This is what was still missing after reusable files were taken off and an absent banner
    // added, not the game's total.
    const unsigned blocksNeeded = REVInterface::mTaskTrcCheckSpace.mBlocksNeeded;
    switch (mSubstate) {
    case TS_START:
        switch (mSlotStatus) {
        case STATUS_OK:
            mTaskResult = RESULT_SUCCESS;
            mCardStatus = STATUS_OK;
            mState = TS_DONE;
            break;
        // The four shortages have their own messages, posted on the next step;
        // TaskShowCardStatusMsg would pass them as success without showing anything.
        case STATUS_INSUFFICIENT_SYS_BLOCK: mSubstate = TS_INSUFFICIENT_SYSTEM_BLOCK_ASK_USER; break;
        case STATUS_INSUFFICIENT_SYS_FILE: mSubstate = TS_INSUFFICIENT_SYSTEM_INODE_ASK_USER; break;
        case STATUS_INSUFFICIENT_HOME_BLOCK: mSubstate = TS_INSUFFICIENT_HOME_BLOCK_ASK_USER; break;
        case STATUS_INSUFFICIENT_HOME_FILE: mSubstate = TS_INSUFFICIENT_HOME_INODE_ASK_USER; break;
        default:
            mStatusRepeats = 0;
            status.Start(mCardID, mTaskResult, mSlotStatus, mID, false);
            mSubstate = TS_CHECK_RESULT;
            break;
        }
        break;
    case TS_CHECK_RESULT:
        switch (status.mTaskResult) {
        // Retry repeats the whole check from the mount, not just the message.
        case RESULT_RETRY: mState = TS_START; mSubstate = TS_START; break;
        case RESULT_FAILED:
            // A status without a message fails again at once: end with it
            // rather than ask for an answer that cannot come.
            if (status.mCardStatus == mSlotStatus) {
                mTaskResult = RESULT_FAILED;
                mCardStatus = mSlotStatus;
                mState = TS_DONE;
            } else {
                mSlotStatus = status.mCardStatus;
            }
            mSubstate = TS_START;
            break;
        case RESULT_SUCCESS:
            UnmountIfMounted();
            mTaskResult = status.mTaskResult;
            mCardStatus = status.mCardStatus;
            mState = TS_START;
            mSubstate = TS_START;
            break;
        default:
            mTaskResult = status.mTaskResult;
            mCardStatus = status.mCardStatus;
            mState = TS_DONE;
            mSubstate = TS_START;
            break;
        }
        break;
    case TS_INSUFFICIENT_SYSTEM_BLOCK_ASK_USER:
    case TS_INSUFFICIENT_SYSTEM_INODE_ASK_USER:
    case TS_INSUFFICIENT_HOME_BLOCK_ASK_USER:
    case TS_INSUFFICIENT_HOME_INODE_ASK_USER:
        AskShortage(mSlotStatus, blocksNeeded, kTrcMsgHomeLacksBlocksAtStart, kTrcMsgHomeLacksFilesAtStart,
                    files.fileTypeName, files.deleteScreen);
        mSubstate = TS_WAIT_FOR_USER_REPLY;
        break;
    case TS_WAIT_FOR_USER_REPLY: {
        const int reply = ReplyContinueOrMenu();
        // Without an answer keep waiting; for the menu leave mSubstate alone, since the exit
        // question is already posted.
        if (reply < 0 || reply == IO_MENU_SCREEN) break;
        if (reply == IO_CONTINUE) mTaskResult = RESULT_CANCELLED;
        mState = TS_DONE;
        mSubstate = TS_START;
        break;
    }
    case TS_REALLY_EXIT_CONFIRMATION: StepReallyExit(); break;
    default: break;
    }
}

// Goes from the mount through the space check to TS_CHECK_NEXT_CARD, which hands the outcome to
// TS_DISPLAY_RESULT in mSlotStatus. A retry there returns to TS_START, so Begin can run several
// times for one request.
void TaskTrcStartGame::Step()
{
    if (Held()) return;
    switch (mState) {
    case TS_START:
        Begin();
        StepMount();
        break;
    case TS_MOUNT: StepMount(); break;
    case TS_CHECK_SPACE: StepCheckSpace(); break;
    case TS_CHECK_NEXT_CARD:
        // The unmount comes before the messages, so the storage is not held while the player
        // decides.
        UnmountIfMounted();
        mSlotStatus = mCardStatus;
        mState = TS_DISPLAY_RESULT;
        mSubstate = TS_START;
        break;
    case TS_DISPLAY_RESULT: StepDisplayResult(); break;
    case TS_DONE: End(LMSG_TRC_STARTGAME_DONE); break;
    default: break;
    }
}

}  // namespace Plenkmc
