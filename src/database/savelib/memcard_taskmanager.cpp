// The task chain: slots started one after the other, and each request's end
// turned into the game's callbacks.
#include "database/savelib/memcard_taskmanager.h"

#include <cstring>
#include <strings.h>

#include "database/savelib/memcard_interface_impl.h"
#include "database/savelib/memcard_system.h"

namespace PlenkmcIface {

namespace {

// A boot fills all three slots with the check, the search and the loads; another request uses slot
// 0, or slot 1 if it has to wait.
constexpr unsigned kSlots = 3;
constexpr unsigned long kMaxBootEntries = 1024;
// These bits repeat class bits of the message table in memcard_messages.cpp and must stay equal to
// them.
constexpr unsigned kClassStorageDamaged = 0x4;
constexpr unsigned kClassLoadReady = 0x1000;
constexpr unsigned kClassLoading = 0x2000;
constexpr unsigned kClassLoadFailed = 0x8000;
constexpr unsigned kMsgStorageDamaged = 49;
constexpr unsigned kMsgLoading = 62;

// Clears the whole buffer and copies at most one character less than it holds, so the text is
// always terminated, a long name is cut and a null text gives an empty pattern.
void CopyPattern(char* out, const char* text)
{
    std::memset(out, 0, kEntryNamePatternChars);
    if (text) std::memcpy(out, text, strnlen(text, kEntryNamePatternChars - 1));
}

}  // namespace

TaskManager::TaskManager(MemcardInterfaceImpl* impl, IGameInterface* game) : mMemcardImpl(impl), mIGame(game)
{
    mRecentCardInfo.Clear();
}

TaskManager::~TaskManager() { _ClearTaskList(); }

// Does nothing on a slot without loads or on a second call, because the pointer is nulled. It has
// to run before a slot is reset, or the array is lost.
void TaskManager::FreeLoadInfos(McTask& slot)
{
    if (slot.mTask != TASK_LOAD || !slot.mDetails.mLoad.mLoadInfos) return;
    Plenkmc::FreeMem(slot.mDetails.mLoad.mLoadInfos);
    slot.mDetails.mLoad.mLoadInfos = nullptr;
}

void TaskManager::_ClearTaskList()
{
    for (McTask& slot : mTaskList) {
        FreeLoadInfos(slot);
        slot = McTask{};
    }
    mCurTask = 0;
}

void TaskManager::_ClearMainTask()
{
    // A boot outlives the end of its single steps; ChainStep closes it.
    if (mMainTask != TASK_BOOTUPCHECK) mMainTask = TASK_NONE;
}

// FilterGuidelinesMessage hides repeats by these marks, so clearing them lets a new request show
// its messages once more.
void TaskManager::_ClearOldMsgs()
{
    mCheckingMsgShown = false;
    mWarningMsgShown = false;
    mLastMessageId = 0;
}

// Without a running chain the request becomes the main task and gets slot 0 of an emptied list.
// Otherwise it goes to slot 1 and replaces what waited there, so one request can wait at a time.
// The caller fills the slot.
McTask* TaskManager::ClaimSlot(MemcardTask task)
{
    if (mMainTask == TASK_NONE) {
        mMainTask = task;
        _ClearTaskList();
        return &mTaskList[0];
    }
    // A chain runs: the request waits in slot 1.
    FreeLoadInfos(mTaskList[1]);
    mTaskList[1] = McTask{};
    // Nothing is active when the game calls from inside a callback. From a load in slot 2 the
    // index goes to 1, so ChainStep runs the new request next and then returns to the loads.
    if (mMemcardImpl->mActiveTask == TASK_NONE && mCurTask > 0) --mCurTask;
    return &mTaskList[1];
}

void TaskManager::StartClaimed(McTask* slot)
{
    if (slot == &mTaskList[0]) _StartTask();
}

// Replaces any chain in the list. params is kept as a pointer and read again on a retry, so it
// must outlive the chain; the entry names are copied.
void TaskManager::BootupCheck(const BootupCheckParams* params, unsigned long nEntries, const char** entryNames,
                              const char16_t* content)
{
    mMainTask = TASK_BOOTUPCHECK;
    _ClearTaskList();
    McTask& check = mTaskList[0];
    check.mTask = TASK_BOOTUPCHECK;
    check.mDetails.mBootupCheck.mBootupParams = params;
    check.mDetails.mBootupCheck.mCardStatus = STATUS_UNKNOWN;
    check.mDetails.mBootupCheck.mBootupResults.Clear();
    // A count no game keeps names for is refused rather than sized past the
    // allocator's reach.
    if (nEntries != 0 && nEntries <= kMaxBootEntries && entryNames) {
        McTask& search = mTaskList[1];
        search.mTask = TASK_FINDENTRIES;
        // The search asks for every name, and FoundEntry picks out the wanted ones.
        CopyPattern(search.mDetails.mFindEntries.mEntryNamePattern, "*");
        search.mDetails.mFindEntries.mTitleInfo = TitleInfo();
        McTask& load = mTaskList[2];
        load.mTask = TASK_LOAD;
        auto& details = load.mDetails.mLoad;
        details.mNumEntries = static_cast<unsigned>(nEntries);
        details.mCurEntry = 0;
        details.mLastEntryFound = 0;
        details.mLoadInfos = static_cast<LoadInfo*>(
            Plenkmc::AllocateMem("Memcard Load Infos", static_cast<int>(sizeof(LoadInfo) * nEntries), 0, 0, 0));
        if (!details.mLoadInfos) {
            load = McTask{};
        } else {
            // AllocateMem returns raw memory, so the fields are set by hand. mTryLoad waits for
            // the search to find the entry, and the null buffers make the load ask the game
            // through LoadReady.
            for (unsigned long i = 0; i < nEntries; ++i) {
                LoadInfo& info = details.mLoadInfos[i];
                CopyPattern(info.mEntryName, entryNames[i]);
                info.mContentName = content;
                info.mTypeName = nullptr;
                info.mHeader = info.mBody = nullptr;
                info.mTitleInfo = TitleInfo();
                info.mTryLoad = false;
            }
        }
    }
    _StartTask();
}

// Keeps the caller's pointers, so the name, the data and the infos must stay valid until the
// request has ended, retries and waiting in slot 1 included.
void TaskManager::Save(const char* entryName, const char* header, const char* body, const SaveInfo* saveInfo,
                       const TitleInfo* titleInfo)
{
    McTask* slot = ClaimSlot(TASK_SAVE);
    slot->mTask = TASK_SAVE;
    slot->mDetails.mSave = {entryName, header, body, saveInfo, titleInfo};
    StartClaimed(slot);
}

void TaskManager::Load(const char* entryName, char* header, char* body, const char16_t* contentName,
                       const char16_t* typeName, const TitleInfo* titleInfo)
{
    McTask* slot = ClaimSlot(TASK_LOAD);
    LoadInfo* info = static_cast<LoadInfo*>(Plenkmc::AllocateMem("Memcard Load Infos", sizeof(LoadInfo), 0, 0, 0));
    if (!info) {
        // No request was started, so the main task is released; left set, it would send later
        // requests to slot 1 to wait.
        if (slot == &mTaskList[0]) mMainTask = TASK_NONE;
        mIGame->Failed(RESULT_FAILED, STATUS_UNKNOWN);
        return;
    }
    CopyPattern(info->mEntryName, entryName);
    info->mContentName = contentName;
    info->mTypeName = typeName;
    info->mHeader = header;
    info->mBody = body;
    info->mTitleInfo = titleInfo ? *titleInfo : TitleInfo();
    // No search runs before a single load, so the entry is marked as present here.
    info->mTryLoad = true;
    slot->mTask = TASK_LOAD;
    slot->mDetails.mLoad.mNumEntries = 1;
    slot->mDetails.mLoad.mCurEntry = 0;
    slot->mDetails.mLoad.mLastEntryFound = 0;
    slot->mDetails.mLoad.mLoadInfos = info;
    StartClaimed(slot);
}

void TaskManager::Delete(unsigned long nEntries, const char** entryNames, const char16_t* contentName)
{
    McTask* slot = ClaimSlot(TASK_DELETE);
    slot->mTask = TASK_DELETE;
    slot->mDetails.mDelete.mNumEntries = static_cast<unsigned>(nEntries);
    slot->mDetails.mDelete.mEntryName = nEntries == 1 && entryNames ? entryNames[0] : nullptr;
    slot->mDetails.mDelete.mEntryNames = nEntries == 1 ? nullptr : entryNames;
    slot->mDetails.mDelete.mContentName = contentName;
    StartClaimed(slot);
}

void TaskManager::FindEntries(const char* pattern, const TitleInfo* titleInfo)
{
    McTask* slot = ClaimSlot(TASK_FINDENTRIES);
    slot->mTask = TASK_FINDENTRIES;
    CopyPattern(slot->mDetails.mFindEntries.mEntryNamePattern, pattern);
    slot->mDetails.mFindEntries.mTitleInfo = titleInfo ? *titleInfo : TitleInfo();
    StartClaimed(slot);
}

void TaskManager::SetAutosave(AutosaveState state, unsigned long nSaveReqs, SaveReq** saveReqs,
                              const char* entryName)
{
    McTask* slot = ClaimSlot(TASK_SETAUTOSAVE);
    slot->mTask = TASK_SETAUTOSAVE;
    slot->mDetails.mSetAutosave = {state, nSaveReqs, saveReqs, entryName};
    StartClaimed(slot);
}

void TaskManager::CheckCard()
{
    if (mMainTask != TASK_NONE) {
        // A chain runs: answer with what the last check found, and leave it be.
        ClaimSlot(TASK_CHECKCARD);
        mIGame->CardChecked(&mRecentCardInfo);
        return;
    }
    McTask* slot = ClaimSlot(TASK_CHECKCARD);
    slot->mTask = TASK_CHECKCARD;
    StartClaimed(slot);
}

void TaskManager::_StartTask()
{
    if (mCurTask >= kSlots) return;
    McTask& slot = mTaskList[mCurTask];
    switch (slot.mTask) {
    case TASK_BOOTUPCHECK:
        _ClearOldMsgs();
        mMemcardImpl->BootupCheck(slot.mDetails.mBootupCheck.mBootupParams);
        break;
    case TASK_LOAD: {
        _ClearOldMsgs();
        auto& load = slot.mDetails.mLoad;
        if (!load.mLoadInfos || load.mCurEntry >= load.mNumEntries) {
            CompleteTask(RESULT_FAILED, STATUS_ENTRY_NOT_FOUND, nullptr);
            break;
        }
        // Raised before the load starts, so CompleteLoad sees how many entries have been taken and
        // can tell whether one is left. A single load stands at 1 of 1 by then.
        const LoadInfo& info = load.mLoadInfos[load.mCurEntry++];
        if (!info.mTryLoad) {
            CompleteTask(RESULT_FAILED, STATUS_ENTRY_NOT_FOUND, nullptr);
        } else if (info.mTitleInfo.mTitleType != TITLE_DEFAULT) {
            mMemcardImpl->LoadAlternate(info.mEntryName, info.mHeader, info.mBody, info.mContentName,
                                        info.mTypeName, &info.mTitleInfo);
        } else {
            mMemcardImpl->Load(info.mEntryName, info.mHeader, info.mBody, info.mContentName, info.mTypeName);
        }
        break;
    }
    case TASK_SAVE:
        _ClearOldMsgs();
        mMemcardImpl->Save(slot.mDetails.mSave.mEntryName, slot.mDetails.mSave.mHeader, slot.mDetails.mSave.mBody,
                           slot.mDetails.mSave.mSaveInfo);
        break;
    case TASK_DELETE:
        _ClearOldMsgs();
        mMemcardImpl->Delete(slot.mDetails.mDelete.mEntryName, slot.mDetails.mDelete.mContentName);
        break;
    case TASK_FINDENTRIES: {
        // In a boot the marks of messages already shown carry over from the check into the search.
        if (mMainTask != TASK_BOOTUPCHECK) _ClearOldMsgs();
        const FindEntriesInfo& find = slot.mDetails.mFindEntries;
        if (find.mTitleInfo.mTitleType != TITLE_DEFAULT) {
            mMemcardImpl->FindEntriesAlternate(find.mEntryNamePattern, &find.mTitleInfo);
        } else {
            mMemcardImpl->FindEntries(find.mEntryNamePattern);
        }
        break;
    }
    case TASK_CHECKCARD:
        if (mMainTask == TASK_CHECKCARD) _ClearOldMsgs();
        mMemcardImpl->CheckCard();
        break;
    case TASK_SETAUTOSAVE: {
        _ClearOldMsgs();
        const auto& autosave = slot.mDetails.mSetAutosave;
        mMemcardImpl->SetAutosave(autosave.mState, autosave.mNumSaveReqs, autosave.mSaveReqs,
                                  autosave.mEntryName);
        break;
    }
    default: break;
    }
}

// In a boot the finds are not reported to the game but mark the entries to load. The comparison
// ignores case and stops at kEntryNameChars, and the loop goes on after a match, so a name asked
// for twice is marked twice.
void TaskManager::FoundEntry(const EntryInfo* entry)
{
    if (mMainTask != TASK_BOOTUPCHECK) {
        mIGame->FoundEntry(entry);
        return;
    }
    McTask& load = mTaskList[2];
    if (load.mTask != TASK_LOAD || !load.mDetails.mLoad.mLoadInfos || !entry || !entry->mName) return;
    for (unsigned i = 0; i < load.mDetails.mLoad.mNumEntries; ++i) {
        LoadInfo& info = load.mDetails.mLoad.mLoadInfos[i];
        if (strncasecmp(info.mEntryName, entry->mName, kEntryNameChars) == 0) info.mTryLoad = true;
    }
}

void TaskManager::ClearEntries()
{
    if (mMainTask == TASK_FINDENTRIES) mIGame->ClearEntries();
}

unsigned TaskManager::FilterGuidelinesMessage(unsigned msgId, int backEndStatus)
{
    unsigned bits = 0;
    switch (mMainTask) {
    case TASK_BOOTUPCHECK:
        bits = kClassLoadReady;
        if (backEndStatus == Plenkmc::STATUS_FILE_NOT_FOUND) bits |= kClassLoadFailed;
        // The first message 62 only sets the mark and is not hidden here; later ones find it set,
        // until _ClearOldMsgs.
        if (mWarningMsgShown) bits |= kClassLoading;
        else if (msgId == kMsgLoading) mWarningMsgShown = true;
        break;
    case TASK_CHECKCARD: break;
    // The main task can be TASK_NONE while a request from slot 1 runs, because the one before it
    // has already cleared it.
    case TASK_NONE:
    case TASK_SAVECHECK:
    case TASK_SAVE:
    case TASK_LOAD:
    case TASK_DELETE:
    case TASK_FINDENTRIES:
    case TASK_SETAUTOSAVE:
    case TASK_MONITOR:
        // Hides message 49 only directly after itself: of the sequence 49, 49, 62, 49 the second
        // alone is hidden.
        if (msgId == kMsgStorageDamaged && mLastMessageId == kMsgStorageDamaged) bits = kClassStorageDamaged;
        break;
    default: break;
    }
    mLastMessageId = msgId;
    return bits;
}

}  // namespace PlenkmcIface
