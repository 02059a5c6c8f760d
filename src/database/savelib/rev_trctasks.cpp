// The guideline sub-tasks' steps: mount, storage-status message, space check.
#include "database/savelib/rev_trctasks.h"

#include <cstring>

#include "database/savelib/rev_interface.h"

namespace Plenkmc {

// Does the groundwork for the guideline tasks: mounting, putting a storage problem to the player,
// and measuring space. A caller starts a sub-task, lets it step until EndTask, then reads
// mTaskResult and mCardStatus from the shared object, so it must read them before starting that
// sub-task again. RESULT_SUCCESS can still come with a shortage in mCardStatus. The space check
// looks for files already there, takes the room they free off the need, and asks the driver
// whether the rest fits.
unsigned gNumBannerIcons = 0;

namespace {

const char kSaveBannerName[] = "banner.bin";
// The banner: 24736 bytes of header, texts and picture, 4608 per icon frame.
constexpr unsigned kBannerFixedBytes = 24736;
constexpr unsigned kBannerIconBytes = 4608;

// Rounds up without the overflow that adding b - 1 first could cause: 9 by 4 gives 2 + 1 = 3, and
// 8 by 4 gives 2. b must not be 0.
unsigned CeilDiv(unsigned a, unsigned b) { return a / b + (a % b != 0); }

}  // namespace

void TaskTrcMount::Start(CardID card, TaskID caller, bool notify)
{
    REVTask::Init(notify);
    mCardID = card;
    mTrcTaskID = caller;
    mParent->StartTask(this);
}

void TaskTrcMount::Step()
{
    switch (mState) {
    case TS_START:
        mTaskResult = RESULT_UNKNOWN;
        mCardStatus = STATUS_UNKNOWN;
        mState = TS_MOUNT;
        break;
    case TS_MOUNT:
        // The internal memory needs no mounting: this always succeeds.
        REVInterface::mUserMsg = UMSG_NONE;
        REVInterface::mpDriver->Mount();
        mTaskResult = RESULT_SUCCESS;
        mCardStatus = STATUS_OK;
        mState = TS_DONE;
        break;
    case TS_DONE: mParent->EndTask(this); break;
    default: break;
    }
}

void TaskShowCardStatusMsg::Start(CardID card, TaskResult result, CardStatus status, TaskID caller, bool notify)
{
    REVTask::Init(notify);
    mCardID = card;
    mTrcTaskID = caller;
    mTaskResult = result;
    mCardStatus = status;
    mParent->StartTask(this);
}

void TaskShowCardStatusMsg::Step()
{
    constexpr int kOffered = IO_RETRY | IO_CONTINUE;
    switch (mState) {
    case TS_START:
        // A cancel or a retry is already an answer, so it passes through unchanged and no message
        // is shown.
        if (mTaskResult == RESULT_CANCELLED || mTaskResult == RESULT_RETRY) {
            mState = TS_DONE;
            break;
        }
        REVInterface::mUserMsg = UMSG_NONE;
        // Waiting is the default set before the switch. A case that posts no message must set
        // TS_DONE itself, or the task would wait for an answer to a question never asked.
        mState = TS_WAIT_FOR_USER_REPLY;
        switch (mCardStatus) {
        case STATUS_OK:
        case STATUS_INSUFFICIENT_SYS_BLOCK:
        case STATUS_INSUFFICIENT_SYS_FILE:
        case STATUS_INSUFFICIENT_HOME_BLOCK:
        case STATUS_INSUFFICIENT_HOME_FILE:
            // The caller shows the space messages itself.
            mTaskResult = RESULT_SUCCESS;
            mState = TS_DONE;
            break;
        case STATUS_NO_CARD:
            REVInterface::mTaskMsg.LC_msg(kTrcMsgCannotReachStorage, MsgOptions(kOptRetry, kOptContinue));
            break;
        case STATUS_CARD_DAMAGED:
            REVInterface::mTaskMsg.LC_msg(kTrcMsgStorageDamaged, MsgOptions(kOptRetry, kOptContinue));
            break;
        default:
            // No message exists for this status, so no answer can come: fail with it.
            mTaskResult = RESULT_FAILED;
            mState = TS_DONE;
            break;
        }
        break;
    case TS_WAIT_FOR_USER_REPLY:
        if (REVInterface::mUserMsg == UMSG_NONE) break;
        switch (ConvertUmsgToOption(REVInterface::mUserMsg, kOffered, mID)) {
        case IO_RETRY: mTaskResult = RESULT_RETRY; break;
        case IO_CONTINUE: mTaskResult = RESULT_CANCELLED; break;
        default: break;
        }
        mState = TS_DONE;
        break;
    case TS_DONE: mParent->EndTask(this); break;
    default: break;
    }
}

void TaskTrcCheckSpace::Start(CardID card, const FileInfo* info, TaskID caller, bool notify)
{
    REVTask::Init(notify);
    mCardID = card;
    mFileInfo = info ? *info : FileInfo{};
    mTaskID = caller;
    mFileExists = false;
    mSectorSize = 0;
    mBlocksFree = mBlocksUsed = mBlocksNeeded = 0;
    mFilesFree = mFilesUsed = mFilesNeeded = 0;
    mFindResult = nullptr;
    mParent->StartTask(this);
}

void TaskTrcCheckSpace::Start(CardID card, const FileInfo* info, unsigned blocksNeeded, unsigned filesNeeded,
                              TaskID caller, bool notify)
{
    // The shorter Start clears the needs, so they are stored after it. It has also handed the task
    // to the parent by then, so StartTask must not step it at once.
    Start(card, info, caller, notify);
    mBlocksNeeded = blocksNeeded;
    mFilesNeeded = filesNeeded;
}

void TaskTrcCheckSpace::FindStep(bool first)
{
    mFindResult = REVInterface::Find(mFileInfo.fileName, first);
    mState = mFindResult->mCardStatus == STATUS_ENTRY_NOT_FOUND ? TS_CHECK_SPACE : TS_FIND_FILE_RESULT;
}

void TaskTrcCheckSpace::CheckSpace()
{
    // The test before subtracting keeps the unsigned values from wrapping: needing 20 with 8
    // reusable leaves 12, and needing 5 with 8 reusable leaves 0.
    mBlocksNeeded = mBlocksNeeded > mBlocksUsed ? mBlocksNeeded - mBlocksUsed : 0;
    mFilesNeeded = mFilesNeeded > mFilesUsed ? mFilesNeeded - mFilesUsed : 0;
    REVDriver& driver = *REVInterface::mpDriver;
    // The banner is added when something new is needed and the banner is not there yet; an
    // overwrite that fits its old room skips it. With 8 icon frames it takes 24736 + 8 * 4608 =
    // 61600 bytes, which would be 8 blocks if a sector had 8192 bytes.
    if ((mBlocksNeeded || mFilesNeeded) && driver.FileMissing(kSaveBannerName)) {
        mFilesNeeded += 1;
        mBlocksNeeded += CeilDiv(kBannerFixedBytes + kBannerIconBytes * gNumBannerIcons, MEMCARD_SECTOR_SIZE);
    }
    bool sysBlocks = true, sysFiles = true, homeBlocks = true, homeFiles = true;
    if (driver.IsSufficientSpace(mBlocksNeeded, mFilesNeeded, &sysBlocks, &sysFiles, &homeBlocks, &homeFiles)) {
        mTaskResult = RESULT_SUCCESS;
        mCardStatus = STATUS_OK;
    } else if (!sysBlocks || !sysFiles || !homeBlocks || !homeFiles) {
        mTaskResult = RESULT_SUCCESS;
        // When several things are lacking, one is reported: system before home, and blocks before
        // files.
        mCardStatus = !sysBlocks ? STATUS_INSUFFICIENT_SYS_BLOCK
                    : !sysFiles ? STATUS_INSUFFICIENT_SYS_FILE
                    : !homeBlocks ? STATUS_INSUFFICIENT_HOME_BLOCK : STATUS_INSUFFICIENT_HOME_FILE;
    } else {
        // The storage's check itself failed: no shortage is known, and the
        // check did not succeed.
        mTaskResult = RESULT_FAILED;
        mCardStatus = STATUS_UNKNOWN;
    }
    mState = TS_DONE;
}

void TaskTrcCheckSpace::Step()
{
    REVDriver& driver = *REVInterface::mpDriver;
    switch (mState) {
    case TS_START:
        // A save is sized here, so needs passed to Start with this ID would be overwritten.
        if (mTaskID == TID_TRC_SAVEFILE) {
            mBlocksNeeded = driver.GetFileBlocks(mCardID, &mFileInfo, nullptr);
            mFilesNeeded = 1;
        }
        mTaskResult = RESULT_UNKNOWN;
        mCardStatus = STATUS_UNKNOWN;
        mSectorSize = MEMCARD_SECTOR_SIZE;
        mState = TS_CHECK_CARD;
        break;
    case TS_CHECK_CARD: {
        int blocks = 0, files = 0;
        if (driver.GetFreeCardSpace(mCardID, &blocks, &files) != CR_SUCCESS) {
            // RESULT_RETRY leaves the choice to the caller: the start-of-game check tries again up
            // to its limit, while a save ends with it.
            mTaskResult = RESULT_RETRY;
            mCardStatus = STATUS_FAILED;
            mState = TS_DONE;
            break;
        }
        mBlocksFree = static_cast<unsigned>(blocks);
        mFilesFree = static_cast<unsigned>(files);
        FindStep(true);
        break;
    }
    case TS_FIND_FIRST: FindStep(true); break;
    case TS_FIND_NEXT: FindStep(false); break;
    case TS_FIND_FILE_RESULT: {
        const DetailInfo& found = mFindResult->info;
        const bool exact = mFileInfo.fileName && std::strcmp(found.fileInfo.fileName, mFileInfo.fileName) == 0;
        if (exact) mFileExists = true;
        // With mNotifyUser the game decides file by file, and its answer outweighs the name match.
        // Without it an exact match counts by itself and other finds are passed over.
        if (mNotifyUser) {
            REVMessage& msg = REVInterface::mTaskMsg;
            msg.Set(LMSG_IS_IT_YOUR_FILE, RESULT_UNKNOWN, STATUS_UNKNOWN);
            msg.info.fileInfo = found.fileInfo;
            REVInterface::mUserMsg = UMSG_NONE;
            mState = TS_WAIT_FOR_USER_REPLY;
        } else {
            mState = exact ? TS_UPDATE_SPACE_USED : TS_FIND_NEXT;
        }
        break;
    }
    case TS_WAIT_FOR_USER_REPLY:
        // Any other message keeps the task waiting here.
        if (REVInterface::mUserMsg == UMSG_YES) mState = TS_UPDATE_SPACE_USED;
        else if (REVInterface::mUserMsg == UMSG_NO) mState = TS_FIND_NEXT;
        break;
    case TS_UPDATE_SPACE_USED:
        // The file found is space the caller will reuse.
        mFilesUsed += 1;
        // mFindResult is read again after the game's answer, so what it points to must not change
        // between Find and here. Blocks are rounded up per file: two files of one byte count as 2
        // blocks.
        mBlocksUsed += CeilDiv(static_cast<unsigned>(mFindResult->info.fileInfo.fileSize), mSectorSize);
        mState = TS_FIND_NEXT;
        break;
    case TS_CHECK_SPACE: CheckSpace(); break;
    case TS_DONE: mParent->EndTask(this); break;
    default: break;
    }
}

}  // namespace Plenkmc
