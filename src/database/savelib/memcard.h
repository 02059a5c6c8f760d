// The save library's back-end vocabulary: storage ids, request records,
// results, statuses, messages, answers and the abstract back-end interface.
// Texts are UTF-16 (char16_t).
#pragma once

#include "database/savelib/memcard_system.h"

namespace Plenkmc {

// The storage a request is for; the internal flash memory is the only one (0).
typedef unsigned char CardID;

enum TaskResult {
    RESULT_SUCCESS = 0,
    RESULT_FAILED = 1,
    RESULT_CANCELLED = 2,
    RESULT_RETRY = 3,
    RESULT_MENU_SCREEN = 4,
    RESULT_UNKNOWN = 5,
};

enum CardStatus {
    STATUS_UNKNOWN = -1,
    STATUS_OK = 0,
    STATUS_NO_CARD = 1,
    STATUS_CARD_CHANGED = 2,
    STATUS_CARD_UNFORMATTED = 3,
    STATUS_CARD_DAMAGED = 4,
    STATUS_WRONG_DEVICE = 5,
    STATUS_CARD_FULL = 6,
    STATUS_ACCESS_DENIED = 7,
    STATUS_INSUFFICIENT_SYS_BLOCK = 8,
    STATUS_INSUFFICIENT_SYS_FILE = 9,
    STATUS_INSUFFICIENT_HOME_BLOCK = 10,
    STATUS_INSUFFICIENT_HOME_FILE = 11,
    STATUS_FILE_NOT_FOUND = 12,
    STATUS_ENTRY_NOT_FOUND = 13,
    STATUS_ENTRY_ALREADY_EXISTS = 14,
    STATUS_FILE_NOT_OPENED = 15,
    STATUS_FILE_CORRUPTED = 16,
    STATUS_DIRECTORY_NOT_FOUND = 17,
    STATUS_DIRECTORY_NOT_EMPTY = 18,
    STATUS_TOO_MANY_OPENED_FILES = 19,
    STATUS_CANNOTMOUNT = 20,
    STATUS_FILE_DELETED = 21,
    STATUS_RANGE_ERROR = 22,
    STATUS_CARD_REMOVED = 23,
    STATUS_INACCESSIBLE_CARD = 24,
    STATUS_EXIT_TO_CARD_MANAGER = 25,
    STATUS_FAILED = 26,
};

enum LibMessage {
    LMSG_NONE = 0,
    LMSG_TRC_STARTGAME_DONE = 1,
    LMSG_TRC_CARDEXISTS_DONE = 2,
    LMSG_TRC_GETCARDINFO_DONE = 3,
    LMSG_TRC_LOADFILE_DONE = 4,
    LMSG_TRC_SAVECHECK_DONE = 5,
    LMSG_TRC_SAVEFILE_DONE = 6,
    LMSG_TRC_DELETEFILE_DONE = 7,
    LMSG_TRC_LISTFILES_DONE = 8,
    LMSG_TRC_LIST_DONE = 9,
    LMSG_CARD_EXISTS_DONE = 10,
    LMSG_CARD_INFO_DONE = 11,
    LMSG_CREATE_DIRECTORY_DONE = 12,
    LMSG_DELETE_DIRECTORY_DONE = 13,
    LMSG_FIND_FILE_DONE = 14,
    LMSG_OPEN_FILE_DONE = 15,
    LMSG_CLOSE_FILE_DONE = 16,
    LMSG_DELETE_FILE_DONE = 17,
    LMSG_SET_ATTRIBUTE_DONE = 18,
    LMSG_SEEK_DONE = 19,
    LMSG_READ_DONE = 20,
    LMSG_WRITE_DONE = 21,
    LMSG_FLUSH_DONE = 22,
    LMSG_MOUNT_DONE = 23,
    LMSG_UNMOUNT_DONE = 24,
    LMSG_IS_IT_YOUR_DIRECTORY = 25,
    LMSG_IS_IT_YOUR_FILE = 26,
    LMSG_TRC = 27,
    LMSG_FILE_INFO = 28,
    LMSG_READ_READY = 29,
    LMSG_WRITE_READY = 30,
    LMSG_CHECK_DATA_INTEGRITY = 31,
    LMSG_FORMAT_DONE = 32,
    LMSG_TASK_UNKNOWN = 33,
};

enum UserMessage {
    UMSG_NONE = 0,
    UMSG_WRITE_COMPLETE = 1,
    UMSG_READ_COMPLETE = 2,
    UMSG_YES = 3,
    UMSG_NO = 4,
    UMSG_OK = 5,
    UMSG_DATA_OK = 6,
    UMSG_DATA_CORRUPT = 7,
    UMSG_EXPIRE_DELAY = 8,
    UMSG_SHOW_CARD_CHECKING_MSG = 9,
    UMSG_OPTION1 = 10,
    UMSG_OPTION2 = 11,
    UMSG_OPTION3 = 12,
    UMSG_OPTION4 = 13,
    UMSG_TOTAL = 14,
};

// What an offered option does (bits).
enum InputOptions {
    IO_NONE = 0,
    IO_RETRY = 0x1,
    IO_FORMAT = 0x2,
    IO_CONTINUE = 0x4,
    IO_OVERWRITE = 0x8,
    IO_MANAGE = 0x10,
    IO_DELETE = 0x20,
    IO_NO = 0x40,
    IO_YES = 0x80,
    IO_A_BUTTON = 0x100,
    IO_MENU_SCREEN = 0x200,
};

enum FileOpenMode {
    FOM_UNKNOWN = 0,
    FOM_READ = 1,
    FOM_WRITE = 2,
    FOM_READ_WRITE = 3,
    FOM_CREATE = 0x200,
};

enum SeekFrom { SF_SET = 0, SF_CUR = 1, SF_END = 2 };

enum FileAttribute {
    FA_NONE = 0,
    FA_PUBLIC = 0x4,
    FA_COPY_PROTECTED = 0x8,
    FA_NO_MOVE = 0x10,
    FA_COMPANY = 0x40,
};

// Who may read and write a created file.
enum REVFilePermission { OWNER_RW = 0, GROUP_RW = 1, OTHER_RW = 2 };

// The request record of the back end; the caller owns its strings.
struct FileInfo {
    char* fileName;
    int fileByteSize;         // user data size in bytes
    char16_t* gameTitle;
    REVFilePermission filePermission;
    char16_t* fileTypeName;
    char16_t* fileContentName;
    char16_t* deleteScreen;
};

// A file handle as the library passes it around.
struct OpenFileDescriptor {
    int fileNumber;
};

// One text of a guideline message option: its text id and finished text.
struct Option {
    unsigned mMsgId;
    char16_t* mMsg;
};

// What a message carries; every part is present, the parts not filled are zero.
struct DetailInfo {
    struct {
        unsigned mMsgId;
        char16_t* mMsg;
        unsigned mNumOptions;
        Option mOptions[4];
    } trc;
    struct {
        CardID cardID;
        int freeSpace;
        int freeFiles;
    } cardInfo;
    struct {
        char* fileName;
        int fileSize;
        unsigned userDataOffset;
        char16_t* deleteScreen;
    } fileInfo;
    struct {
        OpenFileDescriptor* fileHandle;
        char* fileName;
    } openResult;
    struct {
        int bytesRead;
    } readResult;
    struct {
        int bytesWritten;
    } writeResult;
    struct {
        unsigned filePosition;
    } seekResult;
    struct {
        char* name;
    } directoryInfo;
};

// The message the back end hands to the front end.
struct Message {
    LibMessage mMsg;
    TaskResult mTaskResult;
    CardStatus mCardStatus;
    DetailInfo info;
};

// What the start-of-game check is asked to fit: the game's files (a
// wildcard pattern and the names the space messages show) and the blocks
// and files all of the game's saves need.
struct StartGameInfo {
    FileInfo fileInfo;
    unsigned totalBlocksNeeded;
    CardID checkCardID;  // not used
    unsigned totalFilesNeeded;
};

enum SaveTaskType { SAVETASK_CHECK = 0, SAVETASK_SAVE = 1 };

// Accepted by the listing and not used.
enum ListTaskType { LISTTASK_FILES = 0 };

// Counts the storage blocks saves will take.
class BlockCalculator {
public:
    virtual void Clear() = 0;
    virtual unsigned GetResult() = 0;
    virtual unsigned SetFileInfo(const CardID& card, const FileInfo& info) = 0;
    virtual ~BlockCalculator() {}
};

class BaseInterface {
public:
    virtual ~BaseInterface() {}
};

// The back end as the front end calls it. Its one instance is made by
// CreateInstance and lives until its last Release.
class Interface : public BaseInterface {
public:
    virtual int AddRef() = 0;
    virtual int Release() = 0;
    // The guideline operations: each walks the player through the messages
    // the console maker requires and ends with one completion message.
    virtual void TrcStartGame(const StartGameInfo& info) = 0;
    virtual void TrcCardExists(const CardID& card) = 0;
    virtual void TrcGetCardInfo(const CardID& card) = 0;
    virtual void TrcLoadFile(const CardID& card, const FileInfo& info) = 0;
    virtual void TrcSaveFile(const CardID& card, const FileInfo& info, SaveTaskType type, unsigned blocksNeeded,
                             unsigned filesNeeded) = 0;
    virtual void TrcDeleteFile(const CardID& card, const FileInfo& info) = 0;
    virtual void TrcListFiles(const CardID& card, const FileInfo& info, ListTaskType type) = 0;
    virtual void CardExists(const CardID& card) = 0;
    virtual void GetCardInfo(const CardID& card) = 0;
    virtual void OpenFile(const CardID& card, const FileInfo& info, FileOpenMode mode) = 0;
    virtual void CloseFile(OpenFileDescriptor* handle) = 0;
    virtual void DeleteFile(const CardID& card, const char* dir, const char* fileName) = 0;
    virtual void Read(OpenFileDescriptor* handle, void* buffer, int size) = 0;
    virtual void Write(OpenFileDescriptor* handle, void* buffer, int size) = 0;
    virtual void Seek(OpenFileDescriptor* handle, int offset, SeekFrom from) = 0;
    virtual void Flush(OpenFileDescriptor* handle) = 0;
    virtual void SetFileAttribute(const CardID& card, const char* dir, const char* fileName,
                                  FileAttribute attribute) = 0;
    virtual void FindFile(const CardID& card, const char* dir, const char* fileName) = 0;
    virtual Message* GetMessage(int elapsedMilliseconds) = 0;
    virtual void SendMessage(UserMessage msg, int unused) = 0;
    virtual bool IsBusy() = 0;
    virtual unsigned GetBlockSize(const CardID& card) = 0;
    virtual BlockCalculator* GetBlockCalculator() = 0;
    ~Interface() override {}
    virtual void Mount(const CardID& card) = 0;
    virtual void Unmount(const CardID& card) = 0;
    virtual bool CheckForAutosaveCardRemoval() = 0;
    virtual void ResetAutosaveCardDetection() = 0;
    virtual void ClearTask() = 0;

    // The single back-end instance: made on the first call, shared after.
    static Interface* CreateInstance(const SystemInterface& system);
};

// The single back-end instance, null when none exists.
extern Interface* gInterface;

}  // namespace Plenkmc
