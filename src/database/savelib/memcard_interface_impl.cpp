// The requests of the game-facing layer: what each asks of the back end,
// the status and result translation, block counts and directory counts.
#include "database/savelib/memcard_interface_impl.h"


#include <cstring>
#include <new>

#include "database/savelib/memcard_taskmanager.h"
#include "database/savelib/rev_trctasks.h"
#include "host/os/OSReport.h"

namespace PlenkmcIface {

using Plenkmc::AllocateMem;
using Plenkmc::FreeMem;

namespace {

constexpr int kTypeNameLogChars = 32;

// The type name as 8-bit characters, for the log only.
void NarrowTypeName(const char16_t* text, char* out)
{
    // A null text gives an empty string. Only the low byte of each character is kept, so 0x0041
    // logs as "A" but 0x0416 becomes 0x16. The output needs 33 bytes.
    int n = 0;
    for (; text && text[n] && n < kTypeNameLogChars; ++n) out[n] = static_cast<char>(text[n] & 0xFF);
    out[n] = 0;
}

// The part of a path after its last "/", the whole path when it has none.
const char* AfterLastSlash(const char* path)
{
    const char* slash = path ? std::strrchr(path, '/') : nullptr;
    return slash ? slash + 1 : path;
}

}  // namespace

// Copies both records, builds the task chain, then creates the back end from the copied system
// record. SetActiveCard comes last because it asks mIMemcard for the block size.
MemcardInterfaceImpl::MemcardInterfaceImpl(Plenkmc::SystemInterface* system, IGameInterface* game,
                                           GameInfo* gameInfo)
    : mIGame(game)
{
    // The title's characters are copied with the record, but mSaveBanner still points to the
    // game's own art, which must stay alive until the banner is written.
    if (gameInfo) mGameInfo = *gameInfo;
    // The space checks count the banner the first save will write.
    const REVSaveBanner* banner = mGameInfo.mSaveBanner;
    if (banner && banner->mIconDataInfo && banner->mIconDataInfo->numIconFrames > 0) {
        Plenkmc::gNumBannerIcons = static_cast<unsigned>(banner->mIconDataInfo->numIconFrames);
    }
    if (system) mISystem = *system;
    mCardInfo.Clear();
    mEntryInfo.Clear();
    void* memory = AllocateMem("Memcard Task Manager", sizeof(TaskManager), 0, 0, 0);
    if (memory) mTaskManager = new (memory) TaskManager(this, game);
    const Plenkmc::SystemInterface backEndSystem = mISystem;
    mIMemcard = Plenkmc::Interface::CreateInstance(backEndSystem);
    SetActiveCard();
}

MemcardInterfaceImpl::~MemcardInterfaceImpl()
{
    // Built by placement new in AllocateMem memory, so the destructor is called by hand and the
    // memory goes back through FreeMem; a plain delete would not match.
    if (mTaskManager) {
        mTaskManager->~TaskManager();
        FreeMem(mTaskManager);
    }
    if (mIMemcard) mIMemcard->Release();
}

// Keeps at most 64 characters; the 65-byte buffer is zeroed first, so a cut name is still
// terminated. Null gives an empty name. The argument must not point into mEntryName, since the
// zeroing would erase it before the copy.
void MemcardInterfaceImpl::SetEntryName(const char* name)
{
    std::memset(mEntryName, 0, sizeof(mEntryName));
    if (name) std::memcpy(mEntryName, name, strnlen(name, kEntryNameChars));
}

// Rebuilds mFileInfo for one file of this save. It holds pointers: fileName refers to mEntryName,
// so a later SetEntryName shows through it, and the texts of saveInfo must outlive the request.
void MemcardInterfaceImpl::FillFileInfo(const SaveInfo& saveInfo)
{
    mFileInfo = Plenkmc::FileInfo{};
    mFileInfo.fileName = mEntryName;
    // The 12-byte FileHeader is part of the file: a 100-byte user header and a 1000-byte body make
    // 1112 bytes.
    mFileInfo.fileByteSize = static_cast<int>(saveInfo.mHeaderSize + saveInfo.mBodySize + sizeof(FileHeader));
    mFileInfo.gameTitle = mGameInfo.mGameTitle;
    mFileInfo.filePermission = saveInfo.mREVInfo.mFilePermission;
    mFileInfo.fileTypeName = saveInfo.mTypeName;
    mFileInfo.fileContentName = saveInfo.mContentName;
    mFileInfo.deleteScreen = saveInfo.mREVInfo.mDeleteScreen;
}

// Adds up the blocks and files of the game's whole save list and sends the totals in one request.
// Two directories and one save type of 3 blocks, kept 4 times, ask for 12 blocks and 6 files.
void MemcardInterfaceImpl::BootupCheck(const BootupCheckParams* params)
{
    if (!params || !mIMemcard) return;
    unsigned files = 0;
    if (params->mFileList && params->mFileListSize > 0) {
        files = _CountDirectories(params->mFileList, params->mFileListSize);
        OSReport("Memcard Stats: Need %d directories\n", static_cast<int>(files));
    }
    unsigned blocks = 0;
    for (unsigned i = 0; i < params->mNumSaveTypes && params->mSaveReqs; ++i) {
        const SaveReq* req = params->mSaveReqs[i];
        // A save type without data is left out. The test uses the user sizes because CalcSaveSize
        // adds the FileHeader and would still count 12 bytes.
        if (!req || !req->mSaveInfo || req->mSaveInfo->mHeaderSize + req->mSaveInfo->mBodySize == 0) continue;
        const unsigned size = CalcSaveSize(*req->mSaveInfo);
        blocks += size * req->mNumSaves;
        files += req->mNumSaves;
        char name[kTypeNameLogChars + 1];
        NarrowTypeName(req->mSaveInfo->mTypeName, name);
        OSReport("Memcard Stats: File %s: Count=%d, Size=%d\n", name, static_cast<int>(req->mNumSaves),
                    static_cast<int>(size));
    }
    SetEntryName(params->mEntryNamePattern);
    OSReport("Memcard Stats: Total Blocks: %d\n", static_cast<int>(blocks));
    OSReport("Memcard Stats: Total Inodes: %d\n", static_cast<int>(files));
    mStartGameInfo = Plenkmc::StartGameInfo{};
    mStartGameInfo.fileInfo.fileName = const_cast<char*>("*");
    mStartGameInfo.fileInfo.gameTitle = mGameInfo.mGameTitle;
    const SaveReq* first = params->mNumSaveTypes && params->mSaveReqs ? params->mSaveReqs[0] : nullptr;
    if (first && first->mSaveInfo) mStartGameInfo.fileInfo.fileTypeName = first->mSaveInfo->mTypeName;
    mStartGameInfo.fileInfo.deleteScreen = params->mDeleteScreen;
    mStartGameInfo.totalBlocksNeeded = blocks;
    mStartGameInfo.totalFilesNeeded = files;
    mEntryFound = false;
    mActiveTask = TASK_BOOTUPCHECK;
    mIMemcard->TrcStartGame(mStartGameInfo);
}

// Asks about space without touching any save data. The totals cover the whole list, while
// mSaveInfo and mFileInfo describe only its first request.
void MemcardInterfaceImpl::SaveCheck(const char* entryName, unsigned long count, SaveReq** saveReqs)
{
    if (!mIMemcard) return;
    SetEntryName(entryName);
    mBlocksNeeded = 0;
    const char* names[1] = {mEntryName};
    // Directories count towards the files needed: the name "a/b/save" starts the total at 2 before
    // the saves are added.
    mFilesNeeded = _CountDirectories(names, 1);
    for (unsigned long i = 0; i < count && saveReqs; ++i) {
        if (!saveReqs[i] || !saveReqs[i]->mSaveInfo) continue;
        mBlocksNeeded += CalcSaveSize(*saveReqs[i]->mSaveInfo) * saveReqs[i]->mNumSaves;
        mFilesNeeded += saveReqs[i]->mNumSaves;
    }
    const SaveReq* first = count && saveReqs ? saveReqs[0] : nullptr;
    mSaveInfo.Clear();
    if (first && first->mSaveInfo) mSaveInfo = *first->mSaveInfo;
    FillFileInfo(mSaveInfo);
    mActiveTask = TASK_SAVECHECK;
    mIMemcard->TrcSaveFile(mActiveCard, mFileInfo, Plenkmc::SAVETASK_CHECK, mBlocksNeeded, mFilesNeeded);
}

// Only the pointers to header and body are kept, so both buffers must stay valid until the task
// ends. The const is cast away because loads use the same members.
void MemcardInterfaceImpl::Save(const char* entryName, const char* header, const char* body,
                                const SaveInfo* saveInfo)
{
    if (!mIMemcard) return;
    SetEntryName(entryName);
    mSaveInfo.Clear();
    if (saveInfo) mSaveInfo = *saveInfo;
    FillFileInfo(mSaveInfo);
    mUserHeader = const_cast<char*>(header);
    mUserBody = const_cast<char*>(body);
    Plenkmc::BlockCalculator* calculator = mIMemcard->GetBlockCalculator();
    calculator->Clear();
    calculator->SetFileInfo(mActiveCard, mFileInfo);
    // This is the space taken, not the data length: 3 blocks of 131072 bytes give 393216. The two
    // user sizes below tell how much of it is the game's data.
    mFileHeader.mFileSize = calculator->GetResult() * mIMemcard->GetBlockSize(mActiveCard);
    mFileHeader.mUserHeaderSize = mSaveInfo.mHeaderSize;
    mFileHeader.mUserBodySize = mSaveInfo.mBodySize;
    mActiveTask = TASK_SAVE;
    mIMemcard->TrcSaveFile(mActiveCard, mFileInfo, Plenkmc::SAVETASK_SAVE, 0, 0);
}

// Common start of both loads. It keeps the destination pointers, drops the sizes of an earlier
// entry and only mounts the card; the reads come later, while messages are processed, so the
// buffers must last until then.
void MemcardInterfaceImpl::StartLoad(const char* entryName, char* header, char* body,
                                     const char16_t* contentName, const char16_t* typeName)
{
    if (!mIMemcard) return;
    SetEntryName(entryName);
    mFileInfo = Plenkmc::FileInfo{};
    mFileInfo.fileName = mEntryName;
    mFileInfo.gameTitle = mGameInfo.mGameTitle;
    mFileInfo.fileContentName = const_cast<char16_t*>(contentName);
    mFileInfo.fileTypeName = const_cast<char16_t*>(typeName);
    mUserHeader = header;
    mUserBody = body;
    mFileHeader.Clear();
    mFileSize = 0;
    // A load starts with the game's consent: an earlier cancelled load's
    // answer must not judge this one.
    mTaskStatus = TASK_CONTINUE;
    mActiveTask = TASK_LOAD;
    mIMemcard->Mount(mActiveCard);
}

void MemcardInterfaceImpl::Load(const char* entryName, char* header, char* body, const char16_t* contentName,
                                const char16_t* typeName)
{
    StartLoad(entryName, header, body, contentName, typeName);
}

// With NAME_PATH, "data/slots/one" loads the entry "one"; otherwise, or with a null titleInfo, the
// name is used unchanged. Nothing else in titleInfo is read here.
void MemcardInterfaceImpl::LoadAlternate(const char* entryName, char* header, char* body,
                                         const char16_t* contentName, const char16_t* typeName,
                                         const TitleInfo* titleInfo)
{
    const bool path = titleInfo && titleInfo->mNameType == NAME_PATH;
    StartLoad(path ? AfterLastSlash(entryName) : entryName, header, body, contentName, typeName);
}

void MemcardInterfaceImpl::Delete(const char* entryName, const char16_t*)
{
    if (!mIMemcard) return;
    // SetEntryName zeroes mEntryName before copying, so a caller passing a pointer into mEntryName
    // would end up with an empty name. The local copy keeps the text through that step.
    char name[kEntryNameChars + 1] = {};
    if (entryName) std::memcpy(name, entryName, strnlen(entryName, kEntryNameChars));
    SetEntryName(name);
    mFileInfo = Plenkmc::FileInfo{};
    mFileInfo.fileName = mEntryName;
    mFileInfo.gameTitle = mGameInfo.mGameTitle;
    mActiveSubtask = SUBTASK_DELETE_SINGLE;
    mActiveTask = TASK_DELETE;
    mIMemcard->TrcDeleteFile(mActiveCard, mFileInfo);
}

void MemcardInterfaceImpl::FindEntries(const char* pattern) { FindEntriesAlternate(pattern, nullptr); }

// The request itself carries "*"; the wanted pattern stays in mEntryName, cut to its last part for
// NAME_PATH, and is not passed to the back end here.
void MemcardInterfaceImpl::FindEntriesAlternate(const char* pattern, const TitleInfo* titleInfo)
{
    if (!mIMemcard) return;
    const bool path = titleInfo && titleInfo->mNameType == NAME_PATH;
    SetEntryName(path ? AfterLastSlash(pattern) : pattern);
    mFileInfo = Plenkmc::FileInfo{};
    mFileInfo.fileName = const_cast<char*>("*");
    mFileInfo.gameTitle = mGameInfo.mGameTitle;
    mEntryFound = false;
    mEntryInfo.Clear();
    if (mTaskManager) mTaskManager->ClearEntries();
    mActiveTask = TASK_FINDENTRIES;
    mIMemcard->TrcListFiles(mActiveCard, mFileInfo, Plenkmc::LISTTASK_FILES);
}

void MemcardInterfaceImpl::CheckCard()
{
    if (!mIMemcard) return;
    mCardInfo.Clear();
    mActiveTask = TASK_CHECKCARD;
    mIMemcard->TrcGetCardInfo(mActiveCard);
}

// Switching off needs no back end: the task is completed at once, even when mIMemcard is null.
// Switching on only asks whether the autosave card exists when the list is empty, and otherwise
// runs the space check of SaveCheck.
void MemcardInterfaceImpl::SetAutosave(AutosaveState state, unsigned long count, SaveReq** saveReqs,
                                       const char* entryName)
{
    if (state == AUTOSAVE_DISABLE) {
        mAutosaveEnabled = false;
        AutosaveState off = AUTOSAVE_DISABLE;
        if (mTaskManager) mTaskManager->CompleteTask(RESULT_SUCCESS, STATUS_OK, &off);
        return;
    }
    if (!mIMemcard) return;
    mAutosaveEnabled = true;
    if (count == 0) mIMemcard->TrcCardExists(mAutosaveCard);
    else SaveCheck(entryName ? entryName : "", count, saveReqs);
    // Has to follow SaveCheck, which sets TASK_SAVECHECK; set any earlier, this value would be
    // overwritten and the request taken for a plain save check.
    mActiveTask = TASK_SETAUTOSAVE;
}

// Caches the block size of mActiveCard, so it must run again whenever mActiveCard changes.
void MemcardInterfaceImpl::SetActiveCard()
{
    if (mIMemcard) mBlockSize = mIMemcard->GetBlockSize(mActiveCard);
}

// Gives the blocks of one file; callers multiply by the number of saves. It fills a local FileInfo
// so that mFileInfo stays as it was, and returns 0 without a back end.
unsigned MemcardInterfaceImpl::CalcSaveSize(const SaveInfo& saveInfo)
{
    if (!mIMemcard) return 0;
    Plenkmc::FileInfo info = {};
    info.fileName = const_cast<char*>("!");
    info.fileByteSize = static_cast<int>(saveInfo.mHeaderSize + saveInfo.mBodySize + sizeof(FileHeader));
    info.gameTitle = mGameInfo.mGameTitle;
    info.filePermission = saveInfo.mREVInfo.mFilePermission;
    info.fileTypeName = saveInfo.mTypeName;
    info.fileContentName = saveInfo.mContentName;
    Plenkmc::BlockCalculator* calculator = mIMemcard->GetBlockCalculator();
    calculator->Clear();
    calculator->SetFileInfo(mActiveCard, info);
    return calculator->GetResult();
}

// Both layers share this enumeration, so a value in range passes unchanged. The test relies on the
// two named results being the ends of the range; anything outside arrives as RESULT_UNKNOWN.
TaskResult MemcardInterfaceImpl::_TranslateTaskResult(int result)
{
    return result >= RESULT_SUCCESS && result <= RESULT_MENU_SCREEN ? static_cast<TaskResult>(result)
                                                                   : RESULT_UNKNOWN;
}

// The two status enumerations reuse the same names: those with Plenkmc:: are the back end's, the
// bare ones the game's. Several back-end causes share one game status, so the original cause
// cannot be recovered from the result.
CardStatus MemcardInterfaceImpl::_TranslateCardStatus(int status)
{
    switch (status) {
    case Plenkmc::STATUS_OK: return STATUS_OK;
    case Plenkmc::STATUS_NO_CARD: return STATUS_NO_CARD;
    case Plenkmc::STATUS_CARD_CHANGED: return STATUS_CARD_CHANGED;
    case Plenkmc::STATUS_CARD_REMOVED: return STATUS_CARD_REMOVED;
    case Plenkmc::STATUS_CARD_UNFORMATTED: return STATUS_CARD_UNFORMATTED;
    case Plenkmc::STATUS_CARD_DAMAGED: return STATUS_CARD_DAMAGED;
    case Plenkmc::STATUS_WRONG_DEVICE:
    case Plenkmc::STATUS_ACCESS_DENIED: return STATUS_WRONG_DEVICE;
    case Plenkmc::STATUS_ENTRY_ALREADY_EXISTS:
    case Plenkmc::STATUS_FILE_NOT_OPENED:
    case Plenkmc::STATUS_DIRECTORY_NOT_EMPTY:
    case Plenkmc::STATUS_TOO_MANY_OPENED_FILES:
    case Plenkmc::STATUS_INACCESSIBLE_CARD:
    case Plenkmc::STATUS_FAILED: return STATUS_CARD_ERROR;
    case Plenkmc::STATUS_FILE_CORRUPTED:
    case Plenkmc::STATUS_RANGE_ERROR: return STATUS_ENTRY_CORRUPTED;
    case Plenkmc::STATUS_FILE_NOT_FOUND:
    case Plenkmc::STATUS_ENTRY_NOT_FOUND:
    case Plenkmc::STATUS_DIRECTORY_NOT_FOUND: return STATUS_ENTRY_NOT_FOUND;
    case Plenkmc::STATUS_FILE_DELETED: return STATUS_ENTRY_DELETED;
    case Plenkmc::STATUS_INSUFFICIENT_SYS_BLOCK: return STATUS_INSUFFICIENT_SYS_BLOCK;
    case Plenkmc::STATUS_INSUFFICIENT_SYS_FILE: return STATUS_INSUFFICIENT_SYS_FILE;
    case Plenkmc::STATUS_INSUFFICIENT_HOME_BLOCK: return STATUS_INSUFFICIENT_HOME_BLOCK;
    case Plenkmc::STATUS_INSUFFICIENT_HOME_FILE: return STATUS_INSUFFICIENT_HOME_FILE;
    case Plenkmc::STATUS_CANNOTMOUNT: return STATUS_CANNOTMOUNT;
    case Plenkmc::STATUS_EXIT_TO_CARD_MANAGER: return STATUS_EXIT_TO_CARD_MANAGER;
    default: return STATUS_UNKNOWN;  // CARD_FULL, UNKNOWN and anything unknown
    }
}

// 32-bit FNV-1: multiply, then xor, byte by byte. Bytes are sign-extended first, so 0xE9 is mixed
// in as 0xFFFFFFE9 and changes the upper bits too; ASCII text is unaffected. Null returns the
// starting value, as an empty text does.
unsigned MemcardInterfaceImpl::_StringHash(const char* text)
{
    unsigned hash = 0x811C9DC5u;
    for (; text && *text; ++text) {
        hash *= 0x01000193u;
        hash ^= static_cast<unsigned>(static_cast<int>(static_cast<signed char>(*text)));
    }
    return hash;
}

// A directory is the text before each "/": "a/b/x.bin" gives "a" and "a/b", and "a/c.bin" then
// adds nothing, so the pair counts 2. The part after the last slash is not counted. Null entries
// are skipped.
unsigned MemcardInterfaceImpl::_CountDirectories(const char* const* list, int count)
{
    // Each distinct directory on the way to a path counts once; its text's
    // hash stands for it.
    struct Node {
        unsigned hash;
        Node* next;
    };
    Node* head = nullptr;
    unsigned distinct = 0;
    for (int i = 0; i < count && list; ++i) {
        if (!list[i]) continue;
        char path[kEntryNameChars] = {};
        std::memcpy(path, list[i], strnlen(list[i], sizeof(path) - 1));
        for (char* slash = std::strchr(path, '/'); slash; slash = std::strchr(slash + 1, '/')) {
            *slash = 0;
            // The slash is a zero only while the prefix up to it is hashed; it is put back so that
            // the next, longer prefix is read whole.
            const unsigned hash = _StringHash(path);
            *slash = '/';
            bool known = false;
            for (Node* n = head; n && !known; n = n->next) known = n->hash == hash;
            if (known) continue;
            void* memory = AllocateMem("Memcard Directory", sizeof(Node), 0, 0, 0);
            if (!memory) continue;
            head = new (memory) Node{hash, head};
            ++distinct;
        }
    }
    while (head) {
        Node* next = head->next;
        FreeMem(head);
        head = next;
    }
    return distinct;
}

}  // namespace PlenkmcIface
