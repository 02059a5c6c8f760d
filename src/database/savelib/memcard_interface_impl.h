// The object behind the save library's front: it turns each step of a task
// chain into a back-end request, processes the back end's messages (reads
// and writes of the entry data, player prompts) and ends each request
// through the task chain. Game's thread only.
#pragma once

#include "database/savelib/memcard.h"
#include "database/savelib/memcard_interface_types.h"

namespace PlenkmcIface {

class TaskManager;

enum MemcardSubtask {
    SUBTASK_NONE = 0,
    SUBTASK_WRITE_FILE_HEADER = 1,
    SUBTASK_WRITE_USER_HEADER = 2,
    SUBTASK_WRITE_USER_BODY = 3,
    SUBTASK_READ_FILE_HEADER = 4,
    SUBTASK_READ_USER_HEADER = 5,
    SUBTASK_READ_USER_BODY = 6,
    SUBTASK_FIND_DIRECTORIES = 7,
    SUBTASK_FIND_FILES = 8,
    SUBTASK_SAVE_OVERWRITE_CONFIRM = 9,
    SUBTASK_SAVE_WAIT_FOR_OVERWRITE_CONFIRMATION = 10,
    SUBTASK_SAVE_SAVE = 11,
    SUBTASK_SAVE_SHOW_TASK_RESULT = 12,
    SUBTASK_SAVE_WAIT_FOR_RESULT_DISMISSAL = 13,
    SUBTASK_SAVE_DONE = 14,
    SUBTASK_LOAD_LOAD = 15,
    SUBTASK_LOAD_SHOW_TASK_RESULT = 16,
    SUBTASK_LOAD_WAIT_FOR_RESULT_DISMISSAL = 17,
    SUBTASK_LOAD_DONE = 18,
    SUBTASK_DELETE_CONFIRM = 19,
    SUBTASK_DELETE_WAIT_FOR_DELETE_CONFIRMATION = 20,
    SUBTASK_DELETE_DELETE = 21,
    SUBTASK_DELETE_SHOW_TASK_RESULT = 22,
    SUBTASK_DELETE_WAIT_FOR_RESULT_DISMISSAL = 23,
    SUBTASK_DELETE_DONE = 24,
    SUBTASK_DELETE_SINGLE = 25,
    SUBTASK_DELETE_MULTIPLE = 26,
};

// The first 12 bytes of every entry's data, big-endian on the storage.
struct FileHeader {
    unsigned mFileSize;        // the whole file: blocks times the block size
    unsigned mUserHeaderSize;
    unsigned mUserBodySize;

    void Clear() { *this = FileHeader{}; }
};
static_assert(sizeof(FileHeader) == 12);

constexpr int kEntryNameChars = 64;

class MemcardInterfaceImpl {
public:
    MemcardInterfaceImpl(Plenkmc::SystemInterface* system, IGameInterface* game, GameInfo* gameInfo);
    ~MemcardInterfaceImpl();
    MemcardInterfaceImpl(const MemcardInterfaceImpl&) = delete;
    MemcardInterfaceImpl& operator=(const MemcardInterfaceImpl&) = delete;

    // Requests: each fills the request record and starts one back-end operation.
    void BootupCheck(const BootupCheckParams* params);
    void SaveCheck(const char* entryName, unsigned long count, SaveReq** saveReqs);
    void Save(const char* entryName, const char* header, const char* body, const SaveInfo* saveInfo);
    void Load(const char* entryName, char* header, char* body, const char16_t* contentName,
              const char16_t* typeName);
    void LoadAlternate(const char* entryName, char* header, char* body, const char16_t* contentName,
                       const char16_t* typeName, const TitleInfo* titleInfo);
    void Delete(const char* entryName, const char16_t* contentName);
    void FindEntries(const char* pattern);
    void FindEntriesAlternate(const char* pattern, const TitleInfo* titleInfo);
    void CheckCard();
    void SetAutosave(AutosaveState state, unsigned long count, SaveReq** saveReqs, const char* entryName);
    void SetActiveCard();

    // Once a frame: at most one back-end message, processed; the request in progress.
    MemcardTask Update(unsigned long elapsedTime);
    void SetMessage(MessageState state, unsigned long mask);
    void MessageDone(MessageChoices choice);
    bool IsResettable() const { return mIsResettable; }

    unsigned CalcSaveSize(const SaveInfo& saveInfo);
    static TaskResult _TranslateTaskResult(int result);
    static CardStatus _TranslateCardStatus(int status);
    static unsigned _CountDirectories(const char* const* list, int count);
    static unsigned _StringHash(const char* text);

    GameInfo mGameInfo;
    Plenkmc::SystemInterface mISystem;
    IGameInterface* mIGame;
    Plenkmc::Interface* mIMemcard = nullptr;
    TaskManager* mTaskManager = nullptr;
    Plenkmc::CardID mActiveCard = 0;
    Plenkmc::CardID mAutosaveCard = 0;
    bool mAutosaveEnabled = false;
    MemcardTask mActiveTask = TASK_NONE;
    MemcardSubtask mActiveSubtask = SUBTASK_NONE;
    MessageChoices mUserChoice = CHOICE_NONE;
    bool mMessageShowing = false;
    unsigned mHiddenMessages = 0;
    unsigned mForceMessages = 0;
    bool mIsResettable = true;
    MonitorState mMonitorState = MONITOR_OFF;
    CardInfo mCardInfo;
    Plenkmc::StartGameInfo mStartGameInfo = {};
    char mEntryName[kEntryNameChars + 1] = {};
    unsigned mFileSize = 0;
    EntryInfo mEntryInfo;
    unsigned mBlockSize = 0;
    Plenkmc::FileInfo mFileInfo = {};
    Plenkmc::OpenFileDescriptor* mFilehandle = nullptr;
    FileHeader mFileHeader = {};
    char* mUserHeader = nullptr;
    char* mUserBody = nullptr;
    bool mEntryFound = false;
    TaskStatus mTaskStatus = TASK_CONTINUE;
    unsigned mBlocksNeeded = 0;
    unsigned mFilesNeeded = 0;
    void* mEntryList = nullptr;
    unsigned mNumEntries = 0;
    unsigned mCurEntry = 0;
    unsigned mInsufficientSpaceMsg = 0;

private:
    void SetEntryName(const char* name);
    void FillFileInfo(const SaveInfo& saveInfo);
    void StartLoad(const char* entryName, char* header, char* body, const char16_t* contentName,
                   const char16_t* typeName);
    void _DisableAutosave();
    void AutosaveCheck(const Plenkmc::Message& msg);
    void Finish(const Plenkmc::Message& msg, CardStatus status, void* other);

    // Message processing, by the request in progress.
    void _ProcessGuidelinesMessage(const Plenkmc::Message& msg);
    void _ShowGuidelinesMessage(const Plenkmc::Message& msg);
    void _ClearMessage();
    void ProcessCheckCard(const Plenkmc::Message& msg);
    void ProcessBootupCheck(const Plenkmc::Message& msg);
    void ProcessSave(const Plenkmc::Message& msg);
    void ProcessLoad(const Plenkmc::Message& msg);
    void ProcessLoadRead(const Plenkmc::Message& msg);
    void EndRead();
    void ProcessDelete(const Plenkmc::Message& msg);
    void ProcessFindEntries(const Plenkmc::Message& msg);
    void ProcessSetAutosave(const Plenkmc::Message& msg);

    // The file header's words as the storage holds them (big-endian).
    FileHeader mStoredHeader = {};
    // The loaded header's sizes fit in the file, and every read succeeded.
    bool mLoadSound = false;
    SaveInfo mSaveInfo;  // the save in progress
};

}  // namespace PlenkmcIface
