// The records and enumerations shared by the game and the save library's
// game-facing layer, and the callbacks the game implements. Player-visible
// texts are UTF-16 (char16_t); entry names are 8-bit file names.
#pragma once

#include "database/savelib/memcard.h"

namespace PlenkmcIface {

// The results and file permissions are the back end's own.
using Plenkmc::TaskResult;
using Plenkmc::RESULT_SUCCESS;
using Plenkmc::RESULT_FAILED;
using Plenkmc::RESULT_CANCELLED;
using Plenkmc::RESULT_RETRY;
using Plenkmc::RESULT_MENU_SCREEN;
using Plenkmc::RESULT_UNKNOWN;
using Plenkmc::REVFilePermission;
using Plenkmc::OWNER_RW;
using Plenkmc::GROUP_RW;
using Plenkmc::OTHER_RW;

enum CardId : unsigned { REV_FLASHMEMORY_PORT = 0, CARD_UNKNOWN = 0xFFFFFFFFu };

// The status the game sees.
enum CardStatus {
    STATUS_UNKNOWN = -1,
    STATUS_OK = 0,
    STATUS_NO_CARD = 1,
    STATUS_CARD_CHANGED = 2,
    STATUS_CARD_REMOVED = 3,
    STATUS_CARD_UNFORMATTED = 4,
    STATUS_CARD_DAMAGED = 5,
    STATUS_WRONG_DEVICE = 6,
    STATUS_CARD_ERROR = 7,
    STATUS_ENTRY_CORRUPTED = 8,
    STATUS_ENTRY_NOT_FOUND = 9,
    STATUS_ENTRY_DELETED = 10,
    STATUS_INSUFFICIENT_SYS_BLOCK = 11,
    STATUS_INSUFFICIENT_SYS_FILE = 12,
    STATUS_INSUFFICIENT_HOME_BLOCK = 13,
    STATUS_INSUFFICIENT_HOME_FILE = 14,
    STATUS_CANNOTMOUNT = 15,
    // _TranslateCardStatus does not produce this value; no back-end status maps to it.
    STATUS_RETRY_BOOT_FLOW = 16,
    STATUS_EXIT_TO_CARD_MANAGER = 17,
};

enum MessageState { MESSAGE_SHOW = 0, MESSAGE_HIDE = 1, MESSAGE_FORCE = 2 };

enum MessageChoices { CHOICE_NONE = 0, CHOICE_OPTION1 = 1, CHOICE_OPTION2 = 2, CHOICE_OPTION3 = 3, CHOICE_OPTION4 = 4 };

enum AutosaveState { AUTOSAVE_DISABLE = 0, AUTOSAVE_ENABLE = 1 };

enum MonitorState { MONITOR_OFF = 0, MONITOR_ON = 1, MONITOR_ON_USER_CANCELLED = 2 };

// Each task has a bit of its own, so values can be combined in a mask; a new task takes the next
// free bit, 0x200. mActiveTask holds the one in progress.
enum MemcardTask {
    TASK_NONE = 0,
    TASK_CHECKCARD = 0x1,
    TASK_BOOTUPCHECK = 0x2,
    TASK_SAVECHECK = 0x4,
    TASK_SAVE = 0x8,
    TASK_LOAD = 0x10,
    TASK_DELETE = 0x20,
    TASK_FINDENTRIES = 0x40,
    TASK_SETAUTOSAVE = 0x80,
    TASK_MONITOR = 0x100,
};

enum TaskStatus { TASK_CONTINUE = 0, TASK_CANCEL = 1 };

enum TitleType { TITLE_DEFAULT = 0, TITLE_ALTERNATE = 1 };

// NAME_PATH makes LoadAlternate and FindEntriesAlternate drop everything up to the last "/";
// NAME_ENTRY leaves the name whole.
enum NameType { NAME_ENTRY = 0, NAME_PATH = 1 };

enum REVImageFormat { REVIF_RGB5A3 = 0 };

// These values are not the speed bits stored in the banner: REVIS_12FRAMES is 1 here but stored as
// 3, and REVIS_4FRAMES is 3 but stored as 1. IconSpeedBits translates them, so they must not be
// cast.
enum REVAnimationPause { REVIS_NONE = 0, REVIS_12FRAMES = 1, REVIS_8FRAMES = 2, REVIS_4FRAMES = 3 };

// Only REVIL_BACK_AND_FORTH sets a banner flag; the other two values produce the same banner.
enum REVAnimationImageLoop { REVIL_NONE = 0, REVIL_REPEAT = 1, REVIL_BACK_AND_FORTH = 2 };

// The banner packs two speed bits a frame into a 16-bit word, which eight frames fill exactly.
constexpr int kMaxIconFrames = 8;

// SaveBanner writes nothing when the frame count is out of range. A null frame picture stays
// zeroed in the banner, though its pause is still stored. The pictures are copied as they are,
// without looking at imageFormat.
struct REVIconDataInfo {
    int numIconFrames;                          // 1 to 8
    const void* imageData[kMaxIconFrames];      // 4608 bytes a frame
    REVAnimationPause animationPause[kMaxIconFrames];
    REVImageFormat imageFormat;
    REVAnimationImageLoop animationLoop;
};

struct REVBannerDataInfo {
    REVImageFormat imageFormat;
    const void* imageData;  // the 24576-byte banner picture
};

// The icon record is required: without it no banner is written. The banner picture is optional and
// stays zeroed when missing. Copying this record copies pointers only, so the art remains the
// game's.
struct REVSaveBanner {
    char16_t* mComment1 = nullptr;
    char16_t* mComment2 = nullptr;
    REVIconDataInfo* mIconDataInfo = nullptr;
    REVBannerDataInfo* mBannerDataInfo = nullptr;
};

struct GameInfo {
    char16_t mGameTitle[33] = {};
    unsigned mTitleId = 0;
    bool mMultipleSaveTypesUsed = false;
    REVSaveBanner* mSaveBanner = nullptr;
};

struct REVSaveInfo {
    REVFilePermission mFilePermission;
    char16_t* mDeleteScreen;
};

// The sizes count the game's data only; the interface adds the 12-byte FileHeader itself when it
// works out the file size. The texts are borrowed pointers, which Clear drops without freeing.
struct SaveInfo {
    REVSaveInfo mREVInfo = {};
    unsigned mHeaderSize = 0;
    unsigned mBodySize = 0;
    char16_t* mTypeName = nullptr;
    char16_t* mContentName = nullptr;
    bool mHidden = false;

    void Clear() { *this = SaveInfo(); }
};

struct SaveReq {
    unsigned mNumSaves = 0;
    SaveInfo* mSaveInfo = nullptr;
};

struct TitleInfo {
    TitleType mTitleType = TITLE_DEFAULT;
    unsigned mTitleId = 0;
    NameType mNameType = NAME_ENTRY;
};

struct BootupCheckParams {
    char* mEntryNamePattern = nullptr;
    unsigned mNumSaveTypes = 0;
    SaveReq** mSaveReqs = nullptr;
    unsigned mValidCardIds = 0;
    char16_t* mDeleteScreen = nullptr;
    char** mFileList = nullptr;
    int mFileListSize = 0;

    void Clear() { *this = BootupCheckParams(); }
};

struct BootupCheckResults {
    CardId mFirstGoodCard = REV_FLASHMEMORY_PORT;
    bool mEntryFound = false;
    unsigned mNumBlocksNeeded = 0;

    void Clear() { *this = BootupCheckResults(); }
};

// Starts as corrupted, so an entry whose status was never filled in does not pass for a good one.
struct EntryInfo {
    char* mName = nullptr;
    CardStatus mStatus = STATUS_ENTRY_CORRUPTED;
    unsigned mEntryBlocks = 0;   // in units of 128 KiB
    unsigned mUserDataSize = 0;

    void Clear() { *this = EntryInfo(); }
};

struct CardInfo {
    CardId mCardId = REV_FLASHMEMORY_PORT;
    CardStatus mStatus = STATUS_UNKNOWN;
    unsigned mFreeSpace = 0;
    unsigned mFreeFiles = 0;

    void Clear() { *this = CardInfo(); }
};

// The game's side: every outcome of the library reaches it here, on the
// game's thread, from inside the library's Update.
class IGameInterface {
public:
    virtual void ShowMessage(const char16_t* message, unsigned long numOptions, const char16_t** options) = 0;
    virtual void ClearMessage() = 0;
    virtual void BootupCheckDone(CardStatus status, BootupCheckResults results) = 0;
    virtual void SaveCheckDone(TaskResult result, CardStatus status) = 0;
    virtual void ReturnToMenuScreen(TaskResult result, CardStatus status) = 0;
    virtual void SaveDone(const char* entryName) = 0;
    // Asked before SaveBanner looks for an existing banner file; false ends it without writing.
    virtual bool ShouldSaveBanner() = 0;
    // Header and body are passed by reference, so the game can supply or replace the destination
    // buffers once it knows the sizes. Its answer, TASK_CONTINUE or TASK_CANCEL, decides whether
    // the load goes on.
    virtual TaskStatus LoadReady(const char* entryName, unsigned long headerSize, unsigned long bodySize,
                                 char*& header, char*& body) = 0;
    virtual void CheckLoadedData(const char* entryName) = 0;
    virtual void LoadDone(const char* entryName) = 0;
    virtual void DeleteDone(const char* entryName) = 0;
    virtual void ClearEntries() = 0;
    virtual void FoundEntry(const EntryInfo* entry) = 0;
    virtual void FindEntriesDone(CardStatus status) = 0;
    virtual void Retry(CardStatus status) = 0;
    virtual void Failed(TaskResult result, CardStatus status) = 0;
    virtual void CardChecked(const CardInfo* info) = 0;
    virtual void SetAutosaveDone(TaskResult result, CardStatus status, AutosaveState state) = 0;
    virtual void CardRemoved() = 0;
    virtual void CardChanged(CardStatus status) = 0;
    // The one callback with a default body, so a game may leave it out. Overriding just one
    // CardChanged hides the other when called through the derived type.
    virtual void CardChanged(TaskResult, CardStatus) {}

protected:
    // Protected and not virtual: the library cannot delete the game's object through this
    // interface, so its lifetime stays with the game.
    ~IGameInterface() = default;
};

}  // namespace PlenkmcIface
