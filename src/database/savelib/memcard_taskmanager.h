// The task chain: each game operation becomes up to three library requests
// run one after the other, and each request's end becomes the game's
// callbacks. After the first successful save it writes the save banner.
// Game's thread only.
#pragma once

#include "database/savelib/memcard_interface_types.h"

namespace PlenkmcIface {

class MemcardInterfaceImpl;

constexpr int kEntryNamePatternChars = 65;

struct FindEntriesInfo {
    char mEntryNamePattern[kEntryNamePatternChars];
    TitleInfo mTitleInfo;
};

struct LoadInfo {
    char mEntryName[kEntryNamePatternChars];
    const char16_t* mContentName;
    const char16_t* mTypeName;
    char* mHeader;
    char* mBody;
    TitleInfo mTitleInfo;
    bool mTryLoad;
};

// One slot of the chain: its kind and the details of that kind.
struct McTask {
    MemcardTask mTask = TASK_NONE;
    struct {
        struct {
            const BootupCheckParams* mBootupParams;
            CardStatus mCardStatus;
            BootupCheckResults mBootupResults;
        } mBootupCheck;
        FindEntriesInfo mFindEntries;
        struct {
            unsigned mNumEntries;
            unsigned mCurEntry;
            unsigned mLastEntryFound;
            LoadInfo* mLoadInfos;
        } mLoad;
        struct {
            const char* mEntryName;
            const char* mHeader;
            const char* mBody;
            const SaveInfo* mSaveInfo;
            const TitleInfo* mTitleInfo;
        } mSave;
        struct {
            unsigned mNumEntries;
            const char* mEntryName;
            const char** mEntryNames;
            const char16_t* mContentName;
        } mDelete;
        struct {
            AutosaveState mState;
            unsigned long mNumSaveReqs;
            SaveReq** mSaveReqs;
            const char* mEntryName;
        } mSetAutosave;
    } mDetails = {};
};

class TaskManager {
public:
    TaskManager(MemcardInterfaceImpl* impl, IGameInterface* game);
    ~TaskManager();
    TaskManager(const TaskManager&) = delete;
    TaskManager& operator=(const TaskManager&) = delete;

    // The game's operations.
    void BootupCheck(const BootupCheckParams* params, unsigned long nEntries, const char** entryNames,
                     const char16_t* content);
    void Save(const char* entryName, const char* header, const char* body, const SaveInfo* saveInfo,
              const TitleInfo* titleInfo);
    void Load(const char* entryName, char* header, char* body, const char16_t* contentName,
              const char16_t* typeName, const TitleInfo* titleInfo);
    void Delete(unsigned long nEntries, const char** entryNames, const char16_t* contentName);
    void FindEntries(const char* pattern, const TitleInfo* titleInfo);
    void SetAutosave(AutosaveState state, unsigned long nSaveReqs, SaveReq** saveReqs, const char* entryName);
    void CheckCard();

    // From the implementation.
    void FoundEntry(const EntryInfo* entry);
    void ClearEntries();
    void CompleteTask(TaskResult result, CardStatus status, void* other);
    // The message-class bits the chain hides for `msgId` in its current
    // state; remembers the id.
    unsigned FilterGuidelinesMessage(unsigned msgId, int backEndStatus);

    MemcardInterfaceImpl* mMemcardImpl;
    IGameInterface* mIGame;
    McTask mTaskList[3];
    unsigned mCurTask = 0;
    MemcardTask mMainTask = TASK_NONE;
    MonitorState mMonitorState = MONITOR_OFF;
    bool mSetMonitorDoneCalled = false;
    bool mCancelledCardChangedCalled = false;
    bool mCheckingMsgShown = false;
    bool mWarningMsgShown = false;
    unsigned mLastMessageId = 0;
    CardInfo mRecentCardInfo;

private:
    // The slot a new operation takes: slot 0 of a cleared list when no main
    // task runs (which becomes `task`), else slot 1. Null when it ran at once.
    McTask* ClaimSlot(MemcardTask task);
    void StartClaimed(McTask* slot);
    void _StartTask();
    void _ClearTaskList();
    void _ClearMainTask();
    void _ClearOldMsgs();
    void FreeLoadInfos(McTask& slot);
    void Advance() { ++mCurTask; }
    void CompleteBootupCheck(McTask& slot, TaskResult result, CardStatus status, void* other);
    void CompleteFindEntries(TaskResult result, CardStatus status);
    void CompleteLoad(McTask& slot, TaskResult result, CardStatus status, void* other);
    void CompleteSave(TaskResult result, CardStatus status, void* other);
    void CompleteOther(McTask& slot, TaskResult result, CardStatus status, void* other);
    void ChainStep();
    void SaveBanner();
};

}  // namespace PlenkmcIface
