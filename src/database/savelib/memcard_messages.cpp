// Processing of the back end's messages: the reads and writes of an entry's
// data, which player messages the game sees and which the library answers
// itself, and the end of each request.
#include "database/savelib/memcard_interface_impl.h"

#include <cstring>

#include "database/savelib/memcard_taskmanager.h"
#include "database/savelib/memcard_utilities.h"

namespace PlenkmcIface {

using Plenkmc::Message;

namespace {

// A guideline message's class, and the answer the library gives when the
// class is hidden.
struct MessageClass {
    unsigned id;
    unsigned classBit;
    Plenkmc::UserMessage answer;
};

// Only a matching row sends an automatic answer, so an id missing here always reaches the player.
// The bits must agree with the ones TaskManager::FilterGuidelinesMessage returns.
constexpr MessageClass kMessageClasses[] = {
    {24, 0x100, Plenkmc::UMSG_OPTION2},     {25, 0x100, Plenkmc::UMSG_OPTION2},
    {26, 0x100, Plenkmc::UMSG_OPTION1},     {27, 0x200, Plenkmc::UMSG_EXPIRE_DELAY},
    {28, 0x800, Plenkmc::UMSG_OPTION2},     {29, 0x8000, Plenkmc::UMSG_OPTION2},
    {35, 0x8000, Plenkmc::UMSG_OPTION2},    {37, 0x20000, Plenkmc::UMSG_EXPIRE_DELAY},
    {38, 0x80000, Plenkmc::UMSG_OPTION2},   {48, 0x10000, Plenkmc::UMSG_OPTION2},
    {49, 0x4, Plenkmc::UMSG_OPTION2},       {61, 0x1000, Plenkmc::UMSG_OPTION1},
    {62, 0x2000, Plenkmc::UMSG_EXPIRE_DELAY},
};

constexpr unsigned kAutosaveClass = 0x100;
constexpr unsigned kSavingMessage = 27;
constexpr unsigned kDeletingMessage = 37;

// Builds the value from its bytes in memory order, so the host's own byte order does not matter:
// stored bytes 00 00 01 20 give 288. The conversion is its own inverse, which is why ProcessSave
// can use it for writing and ProcessLoadRead for reading.
unsigned FromBig(unsigned v)
{
    const unsigned char* b = reinterpret_cast<const unsigned char*>(&v);
    return (unsigned(b[0]) << 24) | (unsigned(b[1]) << 16) | (unsigned(b[2]) << 8) | b[3];
}

bool StorageLost(int status)
{
    return status == Plenkmc::STATUS_NO_CARD || status == Plenkmc::STATUS_CARD_CHANGED ||
           status == Plenkmc::STATUS_CARD_REMOVED;
}

}  // namespace

// Handles at most one message a call, so the game has to keep calling while a task is active. The
// result is read again after the processor has run: it may be TASK_NONE, or the next task of the
// chain if that has already started.
MemcardTask MemcardInterfaceImpl::Update(unsigned long elapsedTime)
{
    if (mActiveTask == TASK_NONE || !mIMemcard) return TASK_NONE;
    const Message* msg = mIMemcard->GetMessage(static_cast<int>(elapsedTime));
    if (!msg) return mActiveTask;
    // The record is the back end's until the next fetch; the processors may
    // start requests, so they work on a copy.
    const Message copy = *msg;
    switch (mActiveTask) {
    case TASK_CHECKCARD: ProcessCheckCard(copy); break;
    case TASK_BOOTUPCHECK: ProcessBootupCheck(copy); break;
    case TASK_SAVE:
    case TASK_SAVECHECK: ProcessSave(copy); break;
    case TASK_LOAD: ProcessLoad(copy); break;
    case TASK_DELETE: ProcessDelete(copy); break;
    case TASK_FINDENTRIES: ProcessFindEntries(copy); break;
    case TASK_SETAUTOSAVE: ProcessSetAutosave(copy); break;
    default: break;
    }
    return mActiveTask;
}

// Keeps the hidden and forced sets disjoint: hiding 0x300 and then forcing 0x100 leaves 0x200
// hidden and 0x100 forced. Showing takes a class out of both, which leaves the decision to
// autosave and the task manager's filter.
void MemcardInterfaceImpl::SetMessage(MessageState state, unsigned long mask)
{
    const unsigned bits = static_cast<unsigned>(mask);
    switch (state) {
    case MESSAGE_HIDE: mHiddenMessages |= bits; mForceMessages &= ~bits; break;
    case MESSAGE_FORCE: mForceMessages |= bits; mHiddenMessages &= ~bits; break;
    case MESSAGE_SHOW: mHiddenMessages &= ~bits; mForceMessages &= ~bits; break;
    }
}

// Relies on both enumerations numbering their options in a row: CHOICE_OPTION3 lies 2 after
// CHOICE_OPTION1 and becomes UMSG_OPTION1 + 2. A choice outside the four options is sent as
// UMSG_NONE.
void MemcardInterfaceImpl::MessageDone(MessageChoices choice)
{
    mUserChoice = choice;
    const bool option = choice >= CHOICE_OPTION1 && choice <= CHOICE_OPTION4;
    const Plenkmc::UserMessage answer =
        option ? static_cast<Plenkmc::UserMessage>(Plenkmc::UMSG_OPTION1 + (choice - CHOICE_OPTION1))
               : Plenkmc::UMSG_NONE;
    if (mIMemcard) mIMemcard->SendMessage(answer, 0);
}

void MemcardInterfaceImpl::_ShowGuidelinesMessage(const Message& msg)
{
    mUserChoice = CHOICE_NONE;
    const char16_t* texts[4] = {};
    const unsigned count = msg.info.trc.mNumOptions < 4 ? msg.info.trc.mNumOptions : 4;
    for (unsigned i = 0; i < count; ++i) texts[i] = msg.info.trc.mOptions[i].mMsg;
    _ClearMessage();
    mIGame->ShowMessage(msg.info.trc.mMsg, count, texts);
    mMessageShowing = true;
}

// The game is told only if a message is up, so repeated calls give it one ClearMessage. The back
// end gets UMSG_NONE each time.
void MemcardInterfaceImpl::_ClearMessage()
{
    if (mMessageShowing) {
        mIGame->ClearMessage();
        mMessageShowing = false;
    }
    if (mIMemcard) mIMemcard->SendMessage(Plenkmc::UMSG_NONE, 0);
}

// The mask gathers the game's hidden classes, the autosave class and the task manager's filter,
// then drops the forced ones, so forcing wins over all three. With autosave on, message 24 meets
// bit 0x100 and is answered with UMSG_OPTION2; had the game forced 0x100, the player would see it.
void MemcardInterfaceImpl::_ProcessGuidelinesMessage(const Message& msg)
{
    const unsigned id = msg.info.trc.mMsgId;
    unsigned mask = mHiddenMessages;
    if (mAutosaveEnabled) mask |= kAutosaveClass;
    // The filter remembers the ids it is given, so it must be asked exactly once for each message,
    // even if the class is hidden already.
    if (mTaskManager) mask |= mTaskManager->FilterGuidelinesMessage(id, msg.mCardStatus);
    mask &= ~mForceMessages;
    for (const MessageClass& c : kMessageClasses) {
        if (c.id != id || !(mask & c.classBit)) continue;
        if (mIMemcard) mIMemcard->SendMessage(c.answer, 0);
        return;
    }
    _ShowGuidelinesMessage(msg);
}

void MemcardInterfaceImpl::_DisableAutosave()
{
    mAutosaveEnabled = false;
    if (mIMemcard) mIMemcard->ResetAutosaveCardDetection();
    SetMessage(MESSAGE_SHOW, kAutosaveClass);
    mIGame->CardRemoved();
}

void MemcardInterfaceImpl::AutosaveCheck(const Message& msg)
{
    if (mAutosaveEnabled && StorageLost(msg.mCardStatus)) _DisableAutosave();
}

// The task is marked as over before CompleteTask, because the chain starts its next slot only when
// mActiveTask is TASK_NONE, and the game's callbacks may start a request too. After that call the
// state may belong to the next request, so nothing is written here any more.
void MemcardInterfaceImpl::Finish(const Message& msg, CardStatus status, void* other)
{
    mIsResettable = true;
    mActiveTask = TASK_NONE;
    _ClearMessage();
    if (mTaskManager) mTaskManager->CompleteTask(_TranslateTaskResult(msg.mTaskResult), status, other);
}

void MemcardInterfaceImpl::ProcessCheckCard(const Message& msg)
{
    switch (msg.mMsg) {
    case Plenkmc::LMSG_TRC:
        mIsResettable = true;
        _ProcessGuidelinesMessage(msg);
        break;
    case Plenkmc::LMSG_TRC_GETCARDINFO_DONE:
        mCardInfo.mCardId = REV_FLASHMEMORY_PORT;
        mCardInfo.mStatus = _TranslateCardStatus(msg.mCardStatus);
        mCardInfo.mFreeSpace = static_cast<unsigned>(msg.info.cardInfo.freeSpace);
        mCardInfo.mFreeFiles = static_cast<unsigned>(msg.info.cardInfo.freeFiles);
        Finish(msg, mCardInfo.mStatus, &mCardInfo);
        AutosaveCheck(msg);
        break;
    default: break;
    }
}

void MemcardInterfaceImpl::ProcessBootupCheck(const Message& msg)
{
    switch (msg.mMsg) {
    case Plenkmc::LMSG_TRC:
        mIsResettable = true;
        _ProcessGuidelinesMessage(msg);
        break;
    case Plenkmc::LMSG_IS_IT_YOUR_FILE: {
        const char* name = msg.info.fileInfo.fileName;
        const bool mine = name && PlenkmcUtils::Wildcard(name, mEntryName);
        if (mine) mEntryFound = true;
        if (mIMemcard) mIMemcard->SendMessage(mine ? Plenkmc::UMSG_YES : Plenkmc::UMSG_NO, 0);
        break;
    }
    case Plenkmc::LMSG_TRC_STARTGAME_DONE: {
        BootupCheckResults results;
        results.mFirstGoodCard = REV_FLASHMEMORY_PORT;
        results.mEntryFound = mEntryFound;
        results.mNumBlocksNeeded =
            msg.mCardStatus == Plenkmc::STATUS_EXIT_TO_CARD_MANAGER ? mStartGameInfo.totalBlocksNeeded : 0;
        Finish(msg, _TranslateCardStatus(msg.mCardStatus), &results);
        AutosaveCheck(msg);
        break;
    }
    default: break;
    }
}

// Each message of the back end triggers one step: open gives the handle, ready writes the file
// header, and every finished write starts the next part. A user header of 16 bytes and a body of
// 1000 make three writes, then UMSG_WRITE_COMPLETE. A part with size zero or no buffer is skipped.
void MemcardInterfaceImpl::ProcessSave(const Message& msg)
{
    switch (msg.mMsg) {
    case Plenkmc::LMSG_TRC:
        if (msg.info.trc.mMsgId == kSavingMessage) {
            // The flag goes down for message 27 even when its class is hidden and the player never
            // sees it.
            mIsResettable = false;
        } else {
            mIsResettable = true;
            _ClearMessage();
        }
        _ProcessGuidelinesMessage(msg);
        break;
    case Plenkmc::LMSG_OPEN_FILE_DONE: mFilehandle = msg.info.openResult.fileHandle; break;
    case Plenkmc::LMSG_WRITE_READY:
        mActiveSubtask = SUBTASK_WRITE_FILE_HEADER;
        // The write ends later, with LMSG_WRITE_DONE, so the converted header lives in a member
        // that outlasts this call. mFileHeader keeps the host's byte order, because the later
        // writes take their lengths from it.
        mStoredHeader.mFileSize = FromBig(mFileHeader.mFileSize);
        mStoredHeader.mUserHeaderSize = FromBig(mFileHeader.mUserHeaderSize);
        mStoredHeader.mUserBodySize = FromBig(mFileHeader.mUserBodySize);
        mIMemcard->Write(mFilehandle, &mStoredHeader, sizeof(FileHeader));
        break;
    case Plenkmc::LMSG_WRITE_DONE: {
        // A failed write ends the save on the back end's side: write no more.
        if (msg.mTaskResult != Plenkmc::RESULT_SUCCESS) {
            mActiveSubtask = SUBTASK_NONE;
            mFilehandle = nullptr;
            break;
        }
        MemcardSubtask next = SUBTASK_NONE;
        if (mActiveSubtask == SUBTASK_WRITE_FILE_HEADER && mFileHeader.mUserHeaderSize && mUserHeader) {
            next = SUBTASK_WRITE_USER_HEADER;
        } else if (mActiveSubtask != SUBTASK_WRITE_USER_BODY && mFileHeader.mUserBodySize && mUserBody) {
            next = SUBTASK_WRITE_USER_BODY;
        }
        mActiveSubtask = next;
        if (next == SUBTASK_WRITE_USER_HEADER) {
            mIMemcard->Write(mFilehandle, mUserHeader, static_cast<int>(mFileHeader.mUserHeaderSize));
        } else if (next == SUBTASK_WRITE_USER_BODY) {
            mIMemcard->Write(mFilehandle, mUserBody, static_cast<int>(mFileHeader.mUserBodySize));
        } else {
            mIMemcard->SendMessage(Plenkmc::UMSG_WRITE_COMPLETE, 0);
            mFilehandle = nullptr;
        }
        break;
    }
    case Plenkmc::LMSG_TRC_SAVECHECK_DONE:
    case Plenkmc::LMSG_TRC_SAVEFILE_DONE:
        Finish(msg, _TranslateCardStatus(msg.mCardStatus), mEntryName);
        AutosaveCheck(msg);
        break;
    default: break;
    }
}

// UMSG_READ_COMPLETE only says that reading is over, for good reads and failed ones alike. The
// verdict follows at LMSG_CHECK_DATA_INTEGRITY, so a caller that failed must clear mLoadSound as
// well.
void MemcardInterfaceImpl::EndRead()
{
    mActiveSubtask = SUBTASK_NONE;
    mIMemcard->SendMessage(Plenkmc::UMSG_READ_COMPLETE, 0);
    mFilehandle = nullptr;
}

void MemcardInterfaceImpl::ProcessLoadRead(const Message& msg)
{
    if (msg.mTaskResult != Plenkmc::RESULT_SUCCESS) {
        mLoadSound = false;
        EndRead();
        return;
    }
    if (mActiveSubtask == SUBTASK_READ_FILE_HEADER) {
        mFileHeader.mFileSize = FromBig(mStoredHeader.mFileSize);
        mFileHeader.mUserHeaderSize = FromBig(mStoredHeader.mUserHeaderSize);
        mFileHeader.mUserBodySize = FromBig(mStoredHeader.mUserBodySize);
        // The parts the header names must lie inside the file.
        const unsigned long long parts = 8ull + sizeof(FileHeader) + mFileHeader.mUserHeaderSize +
                                         mFileHeader.mUserBodySize;
        // mFileSize came from the search before the load, so the header is checked against a size
        // it did not supply itself. The 8ull makes the sum 64 bits wide: sizes of 0xFFFFFFF0 and
        // 0x20 would wrap to 0x10 in 32 bits.
        mLoadSound = mFileHeader.mFileSize == mFileSize && parts <= mFileSize;
        if (!mLoadSound) return EndRead();
        // Without buffers from the caller, as in the loads of a boot chain, the game is asked now,
        // when both sizes are known.
        if (!mUserHeader && !mUserBody) {
            mTaskStatus = mIGame->LoadReady(mEntryName, mFileHeader.mUserHeaderSize, mFileHeader.mUserBodySize,
                                            mUserHeader, mUserBody);
        }
        // A cancelled load leaves mLoadSound set, but the integrity check also wants TASK_CONTINUE
        // and so reports the data as corrupt.
        if (mTaskStatus == TASK_CANCEL) return EndRead();
        if (mFileHeader.mUserHeaderSize && mUserHeader) {
            mActiveSubtask = SUBTASK_READ_USER_HEADER;
            mIMemcard->Read(mFilehandle, mUserHeader, static_cast<int>(mFileHeader.mUserHeaderSize));
        } else if (mFileHeader.mUserBodySize && mUserBody) {
            mActiveSubtask = SUBTASK_READ_USER_BODY;
            // The user header has no buffer or no bytes, so the position is moved past it and
            // LMSG_SEEK_DONE reads the body. A header size of 0 seeks by 0 and takes the same
            // path.
            mIMemcard->Seek(mFilehandle, static_cast<int>(mFileHeader.mUserHeaderSize), Plenkmc::SF_CUR);
        } else {
            EndRead();
        }
        return;
    }
    if (mActiveSubtask == SUBTASK_READ_USER_HEADER && mFileHeader.mUserBodySize && mUserBody) {
        mActiveSubtask = SUBTASK_READ_USER_BODY;
        mIMemcard->Read(mFilehandle, mUserBody, static_cast<int>(mFileHeader.mUserBodySize));
        return;
    }
    EndRead();
}

// Runs in two rounds. First the storage is mounted, searched for the entry and unmounted to learn
// the file's size; then TrcLoadFile opens the file and the reads follow. The size must be known by
// then, because ProcessLoadRead compares the header with it.
void MemcardInterfaceImpl::ProcessLoad(const Message& msg)
{
    switch (msg.mMsg) {
    case Plenkmc::LMSG_TRC:
        mIsResettable = msg.info.trc.mMsgId != kDeletingMessage;
        _ProcessGuidelinesMessage(msg);
        break;
    case Plenkmc::LMSG_MOUNT_DONE:
        if (msg.mTaskResult == Plenkmc::RESULT_SUCCESS) {
            mIMemcard->FindFile(mActiveCard, nullptr, mEntryName);
        } else {
            // A failed mount still goes on to TrcLoadFile by way of the unmount. Size 0 can match
            // no header, since the parts come to at least 8.
            mFileSize = 0;
            mIMemcard->Unmount(mActiveCard);
        }
        break;
    case Plenkmc::LMSG_FILE_INFO:
        mFileSize = static_cast<unsigned>(msg.info.fileInfo.fileSize);
        break;
    case Plenkmc::LMSG_FIND_FILE_DONE: mIMemcard->Unmount(mActiveCard); break;
    case Plenkmc::LMSG_UNMOUNT_DONE: mIMemcard->TrcLoadFile(mActiveCard, mFileInfo); break;
    case Plenkmc::LMSG_OPEN_FILE_DONE: mFilehandle = msg.info.openResult.fileHandle; break;
    case Plenkmc::LMSG_READ_READY:
        mActiveSubtask = SUBTASK_READ_FILE_HEADER;
        mLoadSound = false;
        mIMemcard->Read(mFilehandle, &mStoredHeader, sizeof(FileHeader));
        break;
    case Plenkmc::LMSG_SEEK_DONE:
        if (msg.mTaskResult != Plenkmc::RESULT_SUCCESS) {
            mLoadSound = false;
            EndRead();
            break;
        }
        mIMemcard->Read(mFilehandle, mUserBody, static_cast<int>(mFileHeader.mUserBodySize));
        break;
    case Plenkmc::LMSG_READ_DONE: ProcessLoadRead(msg); break;
    case Plenkmc::LMSG_CHECK_DATA_INTEGRITY: {
        const bool sound = mTaskStatus == TASK_CONTINUE && mLoadSound && mFileHeader.mFileSize == mFileSize;
        mIMemcard->SendMessage(sound ? Plenkmc::UMSG_DATA_OK : Plenkmc::UMSG_DATA_CORRUPT, 0);
        break;
    }
    case Plenkmc::LMSG_TRC_LOADFILE_DONE:
        Finish(msg, _TranslateCardStatus(msg.mCardStatus), mEntryName);
        AutosaveCheck(msg);
        break;
    default: break;
    }
}

void MemcardInterfaceImpl::ProcessDelete(const Message& msg)
{
    switch (msg.mMsg) {
    case Plenkmc::LMSG_TRC:
        mIsResettable = msg.info.trc.mMsgId != kDeletingMessage;
        _ProcessGuidelinesMessage(msg);
        break;
    case Plenkmc::LMSG_TRC_DELETEFILE_DONE:
        Finish(msg, _TranslateCardStatus(msg.mCardStatus), mEntryName);
        AutosaveCheck(msg);
        break;
    default: break;
    }
}

void MemcardInterfaceImpl::ProcessFindEntries(const Message& msg)
{
    switch (msg.mMsg) {
    case Plenkmc::LMSG_TRC:
        mIsResettable = true;
        _ProcessGuidelinesMessage(msg);
        break;
    case Plenkmc::LMSG_FILE_INFO: {
        const char* name = msg.info.fileInfo.fileName;
        if (!name || !PlenkmcUtils::Wildcard(name, mEntryName)) break;
        mEntryFound = true;
        const int size = msg.info.fileInfo.fileSize;
        // The name is borrowed, not copied, so whoever wants it after FoundEntry returns has to
        // copy it.
        mEntryInfo.mName = const_cast<char*>(name);
        mEntryInfo.mStatus = size <= 0 ? STATUS_ENTRY_CORRUPTED : STATUS_OK;
        const unsigned bytes = size > 0 ? static_cast<unsigned>(size) : 0;
        // Rounds up to whole blocks and then to groups of eight. With 16384 byte blocks, 150000
        // bytes fill 9 blocks and part of another, so 10, and (10 + 7) / 8 gives 2. Counting the
        // remainder separately cannot overflow, and a block size of 0 yields 0.
        const unsigned blocks = mBlockSize ? bytes / mBlockSize + (bytes % mBlockSize != 0) : 0;
        mEntryInfo.mEntryBlocks = (blocks + 7) / 8;
        // Signed 64 bit arithmetic lets a file shorter than its own offsets come out negative and
        // be reported as 0 instead of a huge unsigned size.
        const long long user = static_cast<long long>(size) - msg.info.fileInfo.userDataOffset -
                               static_cast<long long>(sizeof(FileHeader));
        mEntryInfo.mUserDataSize = user > 0 ? static_cast<unsigned>(user) : 0;
        if (mTaskManager) mTaskManager->FoundEntry(&mEntryInfo);
        break;
    }
    case Plenkmc::LMSG_TRC_LISTFILES_DONE: {
        CardStatus status = _TranslateCardStatus(msg.mCardStatus);
        // Success only means that the search ran through; mEntryFound tells whether the pattern
        // matched. A failed search keeps the storage's status.
        if (msg.mTaskResult == Plenkmc::RESULT_SUCCESS) status = mEntryFound ? STATUS_OK : STATUS_ENTRY_NOT_FOUND;
        Finish(msg, status, nullptr);
        AutosaveCheck(msg);
        break;
    }
    default: break;
    }
}

// Does the steps of Finish itself, because the result hangs on the card status: anything but
// STATUS_OK reports AUTOSAVE_DISABLE, while STATUS_OK is reported as RESULT_SUCCESS whatever
// mTaskResult says.
void MemcardInterfaceImpl::ProcessSetAutosave(const Message& msg)
{
    switch (msg.mMsg) {
    case Plenkmc::LMSG_TRC:
        mIsResettable = true;
        _ProcessGuidelinesMessage(msg);
        break;
    case Plenkmc::LMSG_TRC_CARDEXISTS_DONE:
    case Plenkmc::LMSG_TRC_SAVECHECK_DONE: {
        mIsResettable = true;
        mActiveTask = TASK_NONE;
        _ClearMessage();
        AutosaveState state = AUTOSAVE_ENABLE;
        if (msg.mCardStatus != Plenkmc::STATUS_OK) {
            mAutosaveEnabled = false;
            state = AUTOSAVE_DISABLE;
            if (mTaskManager) {
                mTaskManager->CompleteTask(_TranslateTaskResult(msg.mTaskResult),
                                           _TranslateCardStatus(msg.mCardStatus), &state);
            }
        } else if (mTaskManager) {
            mTaskManager->CompleteTask(RESULT_SUCCESS, STATUS_OK, &state);
        }
        break;
    }
    default: break;
    }
}

}  // namespace PlenkmcIface
