// The memory-card manager's requests: setting up the library, its texts and
// records, and the operations the memory-card flow starts. Each returns at
// once; the outcome comes back through the callbacks. While the replay log
// plays back, nothing reaches the library.
#include <cstdio>
#include <cstring>

#include "core/DataError.h"
#include "core/Korb.hpp"
#include "database/DALManager.h"
#include "database/DALPauseStates.h"
#include "database/memcard/MemcardInterface.h"
#include "database/memcard/MemcardManager.h"
#include "database/memcard/MemcardMessageTable.h"
#include "database/memcard/MemcardThread.h"
#include "frontend/localization/Languages.h"
#include "frontend/localization/Localization.h"
#include "frontend/FEManager.h"
#include "frontend/flows/FEMemcardStateManager.h"
#include "main/Joylog.h"
#include "platform/PlenkLocale.h"
#include "platform/gamefile/bFile.h"

using namespace PlenkmcIface;

namespace {

constexpr unsigned int kDeleteScreenKey = 0x37E02200u;
constexpr int kGameTitleUnits = 64;
constexpr int kDeleteScreenUnits = 128;
constexpr int kMaxReplayedEventsPerFrame = 256;

bool Replaying() { return Joylog::IsReplaying(); }

// The next recorded callback's code.
int ReplayedCode() { return static_cast<int>(Joylog::GetData(8, JOYLOG_CHANNEL_MEMORY_CARD) & 0xFF); }

// Widens a localised (8-bit) text into `units` UTF-16 units, zero-ended.
void WidenInto(const char* text, char16_t* out, int units)
{
    // A null text gives an empty string. The loop stops at units - 1 to keep room for the zero, so
    // units must be at least 1. The step through unsigned char keeps bytes above 0x7F from being
    // sign-extended: 0xE9 becomes 0x00E9, not 0xFFE9.
    int i = 0;
    for (; text != nullptr && text[i] != '\0' && i < units - 1; ++i)
        out[i] = static_cast<char16_t>(static_cast<unsigned char>(text[i]));
    out[i] = 0;
}

// The memory-card allocator of the library: aligned blocks from the heap.
class MemcardCoreAllocator : public Qx::Allocator::ICoreAllocator {
public:
    void* Alloc(size_t size, const char* name, unsigned flags) override { return Alloc(size, name, flags, 32, 0); }
    void* Alloc(size_t size, const char*, unsigned, unsigned align, unsigned) override
    {
        // Alignments below 32 are raised to 32, and the size is rounded up to a whole number of
        // alignments: 100 bytes at 32 become (100 + 31) / 32 * 32 = 128. When the heap is
        // exhausted the caller gets null, not an exception.
        const size_t alignment = align > 32 ? align : 32;
        return ::operator new((size + alignment - 1) / alignment * alignment, std::align_val_t(alignment),
                              std::nothrow);
    }
    void Free(void* block, size_t) override
    {
        // Every block is at least 32-aligned; the alignment given to delete only selects the function.
        ::operator delete(block, std::align_val_t(32));
    }
};

MemcardCoreAllocator sMemcardAllocator;

}  // namespace


void MemcardManager::InitPlenkmemcard()
{
    // LoadPlenkmcMessages calls this each time, so a repeated call must do nothing; a second pass
    // would replace the thread, mutex and library instance still in use.
    if (mPlenkmemcardInitialized) return;
    mPlenkmemcardInitialized = true;
    mpMemcardThread = new MemcardThread();
    mpMemcardMutex = new MemcardMutex();
    mpISystem = new Plenkmc::SystemInterface();
    mpISystem->mAllocator = &sMemcardAllocator;
    mpISystem->mGetStrCallback = StaticGetPlenkmcMsg;
    // The library keeps a reference to each and releases it when it ends;
    // the manager releases its own in its destructor.
    mpISystem->mThread = mpMemcardThread;
    mpISystem->mMutex = mpMemcardMutex;
    mpMemcardThread->AddRef();
    mpMemcardMutex->AddRef();
    mpGameTitle = new char16_t[kGameTitleUnits]();
    // The title has to be widened before CreateGameInfo runs, since that copies it into the record
    // the library is created with.
    WidenInto(GetLocalizedString(GetMemcardGameTitle()), mpGameTitle, kGameTitleUnits);
    mpGameInfo = CreateGameInfo();
    mpIMemcard = MemcardInterface::CreateInstance(mpISystem, this, mpGameInfo);
}

GameInfo* MemcardManager::CreateGameInfo()
{
    GameInfo* info = new GameInfo();
    // At most 32 units of the title are passed on, although its own buffer holds 64; a longer
    // title is cut.
    for (int i = 0; i < 32 && mpGameTitle != nullptr && mpGameTitle[i] != 0; ++i) info->mGameTitle[i] = mpGameTitle[i];
    info->mTitleId = 0;
    info->mMultipleSaveTypesUsed = true;
    info->mSaveBanner = nullptr;
    return info;
}

// The English table serves the largest-text and label languages, which have none of their own.
const char* MemcardManager::GetPlenkmcMsgFilename(int language)
{
    if (language == eLANGUAGE_LARGEST || language == eLANGUAGE_LABELS) return "ENGLISH";
    return GetLanguageName(static_cast<eLanguages>(language));
}

namespace {
// The table at path when it is there and sound; null otherwise, with why.
char* LoadPlenkmcTable(const char* path, int* size, int bufferSize, const char** why)
{
    // A file that cannot be found comes back as null instead of stopping the program. The reason
    // is set to "missing" before that test and changed to "damaged" only once a file was there, so
    // it has meaning only when null is returned. The caller owns the returned block.
    char* file = static_cast<char*>(bGetFile(path, size, kMB_ALLOW_FAIL, _kCategoryIndex_System, 32, 0));
    *why = "missing";
    if (file == nullptr) return nullptr;
    // The table is disc data: a file too big for the buffer, or one whose
    // offsets leave it, is refused.
    if (*size > bufferSize || !IsPlenkmcMessageTableSound(file, *size)) {
        *why = "damaged";
        delete[] file;
        return nullptr;
    }
    return file;
}
}  // namespace

void MemcardManager::LoadPlenkmcMessages(int language)
{
    // The library and the manager's records must exist before any text is loaded, so a language
    // change may also be the first use of the manager.
    InitPlenkmemcard();
    DeleteSaveTypeNames();
    delete[] mpPlenkmcMsgFile;
    // Cleared along with its size, so that GetPlenkmcMsg answers null rather than reading the
    // freed table while the new one is being loaded.
    mpPlenkmcMsgFile = nullptr;
    mPlenkmcMsgFileSize = 0;
    InitSaveTypeNames();
    char path[64];
    std::snprintf(path, sizeof path, "memcard/LOCALE_%s.loc", GetPlenkmcMsgFilename(language));
    int size = 0;
    const char* why = nullptr;
    char* file = LoadPlenkmcTable(path, &size, GetPlenkmcMsgBufferSize(), &why);
    // A language without a sound table of its own says the library's
    // messages in English; without the English ones the save's questions
    // and warnings would show no words, and the game cannot go on.
    static const char* const kEnglish = "memcard/LOCALE_ENGLISH.loc";
    // When the path is already the English one a second attempt would fail the same way, so it
    // goes straight to the error below.
    if (file == nullptr && std::strcmp(path, kEnglish) != 0) {
        OSReport("The library's messages \"%s\" are %s: the English ones are shown\n", path, why);
        file = LoadPlenkmcTable(kEnglish, &size, GetPlenkmcMsgBufferSize(), &why);
        // The path follows the fallback, so that a failure of the English table is reported under
        // its own name.
        std::snprintf(path, sizeof path, "%s", kEnglish);
    }
    if (file == nullptr) bDataError(path, nullptr, "the save library's messages are %s", why);
    // The buffer has the full fixed size and starts zeroed. The copy below fits because
    // LoadPlenkmcTable refuses any file larger than this same size.
    mpPlenkmcMsgFile = new char[static_cast<size_t>(GetPlenkmcMsgBufferSize())]();
    std::memcpy(mpPlenkmcMsgFile, file, static_cast<size_t>(size));
    mPlenkmcMsgFileSize = size;
    delete[] file;
    // The locale calls take the manager's own copy, so they come after the copying, and the buffer
    // must live as long as messages are asked for.
    LOCALE_create(mpPlenkmcMsgFile, 1);
    LOCALE_setstate(mpPlenkmcMsgFile, LOCALE_STATE_LANGUAGE, 0);
}

const char* MemcardManager::StaticGetPlenkmcMsg(int id)
{
    // The library takes a plain function, so the manager is found through the singleton; without
    // one the answer is null. The result is typed as char but holds 16-bit units, and must not be
    // measured with 8-bit string functions.
    MemcardManager* manager = spInstance;
    return manager != nullptr ? reinterpret_cast<const char*>(manager->GetPlenkmcMsg(id)) : nullptr;
}

const char16_t* MemcardManager::GetPlenkmcMsg(int id)
{
    FEMemcardStateManager* flow = FEMemcardStateManager::sInstance;
    // For the overwrite question alone, and only while the flow asks for it, the game's localised
    // text replaces the library's. Every other id is looked up in the message table.
    if (id == GetConfirmOverwriteMsgID() && flow != nullptr && flow->NeedToShowAutosaveOverwriteMsg()) {
        // The replaced text stays valid only until the next such question or OnExitFlow, which
        // both free it.
        delete[] mpPlenkmcMsg;
        const char* text = GetLocalizedString(GetConfirmAutosaveOverwriteHash());
        // The count includes the closing zero: a three-letter text takes 4 units, and a null text
        // takes 1 and becomes an empty string.
        const int units = static_cast<int>(std::strlen(text != nullptr ? text : "")) + 1;
        mpPlenkmcMsg = new char16_t[static_cast<size_t>(units)];
        WidenInto(text, mpPlenkmcMsg, units);
        return mpPlenkmcMsg;
    }
    if (mpPlenkmcMsgFile == nullptr) return nullptr;
    return reinterpret_cast<const char16_t*>(LOCALE_getstrA(mpPlenkmcMsgFile, id));
}

void MemcardManager::InitDeleteScreenName()
{
    // Each call frees the former text, so a pointer taken earlier is dead afterwards. That is why
    // callers run this first and then store mpDeleteScreen in the record they hand to the library.
    delete[] mpDeleteScreen;
    mpDeleteScreen = new char16_t[kDeleteScreenUnits]();
    WidenInto(GetLocalizedString(kDeleteScreenKey), mpDeleteScreen, kDeleteScreenUnits);
}

SaveInfo* MemcardManager::CreateSaveInfo(eSaveType type)
{
    SaveInfo* info = new SaveInfo();
    InitSaveInfo(info, type);
    return info;
}

void MemcardManager::InitSaveInfo(SaveInfo* info, eSaveType type)
{
    // The type name is borrowed from the manager's own names, whereas the content name below is
    // allocated for this record. DeleteSaveInfo therefore frees only the latter.
    info->mTypeName = const_cast<char16_t*>(GetUnicodeSaveTypeName(type));
    info->mHeaderSize = GetHeaderSize(type) + kMemcardContentNameSize;
    info->mBodySize = GetSaveSize(type);
    info->mContentName = new char16_t[kMemcardContentNameSize]();
    const char* name = GetNonPrefixFilename(type);
    // The array starts zeroed and the loop stops one unit short of its end, so the name is
    // zero-ended even when it is cut.
    for (int i = 0; name[i] != '\0' && i < kMemcardContentNameSize - 1; ++i)
        info->mContentName[i] = static_cast<char16_t>(static_cast<unsigned char>(name[i]));
}

void MemcardManager::DeleteSaveInfo(SaveInfo*& info)
{
    // The record must not be null, which is why callers holding an optional one test it first.
    // Clearing the caller's pointer lets those tests work the next time.
    delete[] info->mContentName;
    delete info;
    info = nullptr;
}

SaveReq** MemcardManager::CreateSaveReqs()
{
    // There is one request per save type, indexed by the type's value. DeleteSaveReqs walks the
    // same fixed count, so no element may be left unset.
    SaveReq** reqs = new SaveReq*[NUM_TOTAL_SAVE_TYPES];
    for (int t = 0; t < NUM_TOTAL_SAVE_TYPES; ++t) {
        const eSaveType type = static_cast<eSaveType>(t);
        reqs[t] = new SaveReq();
        reqs[t]->mNumSaves = GetNumSavesPerType(type);
        reqs[t]->mSaveInfo = CreateSaveInfo(type);
        // The requests name the kind of entry, not one entry.
        const char16_t* typeName = GetUnicodeSaveTypeName(type);
        char16_t* content = reqs[t]->mSaveInfo->mContentName;
        // The whole array is cleared because CreateSaveInfo has already put a file name in it; a
        // shorter type name would otherwise keep the tail of the longer one.
        std::memset(content, 0, kMemcardContentNameSize * sizeof(char16_t));
        for (int i = 0; typeName[i] != 0 && i < kMemcardContentNameSize - 1; ++i) content[i] = typeName[i];
    }
    return reqs;
}

void MemcardManager::DeleteSaveReqs()
{
    // Having no parameters or no requests is normal here, as BootupCheck calls this before the
    // first set has been made.
    if (mpBootupParams == nullptr || mpBootupParams->mSaveReqs == nullptr) return;
    for (int t = 0; t < NUM_TOTAL_SAVE_TYPES; ++t) {
        // The record hangs from its request, so it goes first; once the request is deleted there
        // is no way to reach it.
        DeleteSaveInfo(mpBootupParams->mSaveReqs[t]->mSaveInfo);
        delete mpBootupParams->mSaveReqs[t];
    }
    delete[] mpBootupParams->mSaveReqs;
    mpBootupParams->mSaveReqs = nullptr;
}

void MemcardManager::InitEntryNamePatterns()
{
    InitFilename(MemcardInterface::GetFilterForAllEntries(), SAVETYPE_ALL, false);
    // The pattern reaches the parameters only if they exist already, so BootupCheck creates them
    // before calling this. The text belongs to the library and is not freed here.
    if (mpBootupParams != nullptr) mpBootupParams->mEntryNamePattern = const_cast<char*>(MemcardInterface::GetFilterForAllEntries());
}

void MemcardManager::BootupCheck()
{
    // The requests are reached through the old parameters and must be freed before them. Both are
    // then built anew for each check.
    DeleteSaveReqs();
    delete mpBootupParams;
    mpBootupParams = new BootupCheckParams();
    InitEntryNamePatterns();
    mpBootupParams->mNumSaveTypes = NUM_TOTAL_SAVE_TYPES;
    mpBootupParams->mValidCardIds = GetValidCardIds();
    mpBootupParams->mSaveReqs = CreateSaveReqs();
    InitDeleteScreenName();
    mpBootupParams->mDeleteScreen = mpDeleteScreen;
    // The parameters are built during playback too, so the manager's own state follows the same
    // path; only the call to the library is left out.
    if (!Replaying() && mpIMemcard != nullptr) mpIMemcard->BootupCheck(mpBootupParams, 0, nullptr, nullptr);
}

void MemcardManager::FindAllEntries(eSaveType type)
{
    mCurSaveType = type;
    // The name built here is the search pattern that FindEntries passes on, so it has to be set
    // before that call.
    InitFilename(MemcardInterface::GetFilterForAllEntries(), type, true);
    FindEntries();
}

void MemcardManager::FindEntries()
{
    InitEntryList();
    if (!Replaying() && mpIMemcard != nullptr) mpIMemcard->FindEntries(mpFilename, mpTitleInfo);
}

// Steps the type and slot of a request; false when there is nothing to do.
bool MemcardManager::NextTypeAndSlot(eSaveType type, int slot)
{
    // For a single type the request is taken as it stands. For a group the slot is the one last
    // handled, and the step goes to the one after it, moving to the next type when the slots run
    // out. Load, Save and Delete then work on mOperationSaveType and mCurSaveIdx, not on their own
    // arguments.
    mCurSaveType = type;
    mCurSaveIdx = static_cast<unsigned int>(slot);
    if (type == SAVETYPE_NONE) return false;
    if (static_cast<unsigned int>(type) < NUM_TOTAL_SAVE_TYPES) {
        mOperationSaveType = type;
        return true;
    }
    // The two groups differ only in the type they begin with; both run on to the last save type.
    const int firstType = type == SAVETYPE_ALLPAINT ? SAVETYPE_PAINTGLOBAL : SAVETYPE_PREVIEWGLOBAL;
    ++mCurSaveIdx;
    // No operation type means that a pass is starting, and the slot passed in is ignored. A pass
    // begun while a type is still set would continue from that type instead.
    if (mOperationSaveType == SAVETYPE_NONE) {
        mOperationSaveType = static_cast<eSaveType>(firstType);
        // For a type with 3 slots, a call with slot 1 gives 2 and stays with the type; a call with
        // slot 2 gives 3, so the next type starts at slot 0.
        mCurSaveIdx = 0;
    } else if (mCurSaveIdx >= GetNumSavesPerType(mOperationSaveType)) {
        mCurSaveIdx = 0;
        mOperationSaveType = static_cast<eSaveType>(mOperationSaveType + 1);
    }
    if (static_cast<unsigned int>(mOperationSaveType) >= NUM_TOTAL_SAVE_TYPES) {
        // A pass continued after its last entry: nothing is left.
        mOperationSaveType = SAVETYPE_NONE;
        return false;
    }
    return true;
}

void MemcardManager::Load(eSaveType type, int slot)
{
    // When nothing is left the library is not asked, so no callback will follow from this call.
    if (!NextTypeAndSlot(type, slot)) return;
    InitFilename(GetContentName(mOperationSaveType, static_cast<int>(mCurSaveIdx)), mOperationSaveType, false);
    delete[] mpwFilename;
    const char* name = GetNonPrefixFilename(mOperationSaveType);
    const size_t units = std::strlen(name) + 1;
    // The widened name is kept in a member, not in a local, so that it outlives this call; the
    // next Load or OnExitFlow frees it.
    mpwFilename = new char16_t[units];
    WidenInto(name, mpwFilename, static_cast<int>(units));
    if (!Replaying() && mpIMemcard != nullptr)
        mpIMemcard->Load(mpFilename, nullptr, nullptr, mpwFilename, nullptr, GetUnicodeSaveTypeName(mOperationSaveType));
}

// The type and slot settled by NextTypeAndSlot are used, because the requested type may be a whole
// group while the loaded bytes belong to one entry.
eVersionCheckState MemcardManager::LoadData() { return LoadSaveData(mOperationSaveType, static_cast<int>(mCurSaveIdx)); }

void MemcardManager::Save(eSaveType type, int slot)
{
    if (!NextTypeAndSlot(type, slot)) return;
    // Reset before the entry is built, so that the answer for the previous entry of a pass cannot
    // cause this one to be skipped.
    mbSaveDataIdentical = false;
    InitSaveData(mOperationSaveType, static_cast<int>(mCurSaveIdx));
    if (mpSaveInfo != nullptr) DeleteSaveInfo(mpSaveInfo);
    InitDeleteScreenName();
    // The save record is made anew for each entry, since its name and sizes depend on the type.
    mpSaveInfo = CreateSaveInfo(mOperationSaveType);
    mpSaveInfo->mREVInfo.mDeleteScreen = mpDeleteScreen;
    bReleasePrintf("%s %s #%d\n", mbSaveDataIdentical ? " SKIPPING" : " Saving  ", GetSaveTypeName(mOperationSaveType),
                   static_cast<int>(mCurSaveIdx));
    // An unchanged entry is not written again. A changed one goes to the
    // library; while the log plays back, the library's recorded answers
    // arrive through Update at the frames they arrived in the capture.
    // The capture recorded an at-once completion right here, its code first,
    // so the playback takes it from the log at the same point.
    if ((mbSaveDataIdentical || mpIMemcard == nullptr) && Replaying()) {
        EmulateMemoryCardLibrary(ReplayedCode());
    } else if (mbSaveDataIdentical || mpIMemcard == nullptr) {
        // The completion runs inside this call, so by the time Save returns the operation may
        // already be over and the manager's state changed.
        SaveDone("");
    } else if (!Replaying()) {
        // Set before the library is called, so that IsCardBusy reports the write from its very
        // start, whatever the library says of itself.
        mOperationWriting = true;
        if (FEMemcardStateManager::sInstance != nullptr) FEMemcardStateManager::sInstance->ShowAutosaveIcon();
        mpIMemcard->Save(mpFilename, mpHeaderBuffer, mpSaveBuffer, mpSaveInfo, nullptr);
    }
}

void MemcardManager::Delete(eSaveType type, int slot, bool force)
{
    mCurSaveType = type;
    mCurSaveIdx = static_cast<unsigned int>(slot);
    // The signatures of all types and slots are dropped, not just those of the entry being
    // deleted.
    for (auto& perType : mSaveSigs)
        for (DigitalSig& sig : perType) sig = DigitalSig{};
    mForcingDelete = force;
    if (force) {
        // Order matters: hiding covers every message bit, so the one message wanted during a
        // forced delete is switched on afterwards.
        ShowMessages(false);
        SetMessage(MESSAGE_SHOW, 0x20000);
    }
    mOperationWriting = true;
    // Deleting a group steps through its entries as Load and Save do, one for each call.
    if (!NextTypeAndSlot(type, slot)) return;
    InitFilename(GetContentName(mOperationSaveType, static_cast<int>(mCurSaveIdx)), mOperationSaveType, false);
    if (!Replaying() && mpIMemcard != nullptr) mpIMemcard->Delete(mpFilename, GetUnicodeSaveTypeName(mOperationSaveType));
}

void MemcardManager::PretendDelete()
{
    // Rather than removing the entry, this writes an emptied one under the name already in
    // mpFilename, so the name must have been set beforehand. mCurSaveType must be a single type
    // here, since the sizes are taken from it.
    if (!Replaying() && mpLastName != nullptr && IsCurrentActiveProfile(mpLastName)) {
        mLastDeleteWasActive = true;
        DeleteCurrentActiveProfile();
    }
    CreateSaveBuffers();
    // The buffer is cleared only when the whole entry fits: an entry of 1000 bytes against a
    // buffer of 800 clears nothing, where clearing 1000 would write past the end.
    std::memset(mpSaveBuffer, 0, GetSaveSize(mCurSaveType) <= mSaveBufferSize ? GetSaveSize(mCurSaveType) : 0);
    // An empty entry carries no content name.
    std::memset(mpHeaderBuffer + MemcardProfileHeader::kSize, 0, kMemcardContentNameSize);
    if (mpSaveInfo != nullptr) DeleteSaveInfo(mpSaveInfo);
    InitDeleteScreenName();
    mpSaveInfo = CreateSaveInfo(mCurSaveType);
    mpSaveInfo->mREVInfo.mDeleteScreen = mpDeleteScreen;
    SetMessage(MESSAGE_HIDE, 0x200);
    SetMessage(MESSAGE_HIDE, 0x100);
    SetMessage(MESSAGE_HIDE, 0x400);
    if (!Replaying() && mpIMemcard != nullptr) mpIMemcard->Save(mpFilename, mpHeaderBuffer, mpSaveBuffer, mpSaveInfo, nullptr);
}

void MemcardManager::Autosave(bool errorsOnly)
{
    // The choice of messages is made before saving, because Save can reach the library, or even
    // finish, before it returns.
    if (errorsOnly) ShowAutosaveErrorMsgsOnly();
    else ShowMessages(true);
    Save(SAVETYPE_PROFILES, 0);
}

void MemcardManager::RequestAutosave()
{
    // Only a note is left for Update, so several requests made before it acts become one autosave.
    // Without a loaded profile the request is dropped, not kept for later.
    if (mProfileLoaded) mAutosaveRequested = true;
}

void MemcardManager::SetActiveCard(CardId card)
{
    if (!Replaying() && mpIMemcard != nullptr) mpIMemcard->SetActiveCard(card);
}

void MemcardManager::CheckCard(CardId card)
{
    if (!Replaying() && mpIMemcard != nullptr) mpIMemcard->CheckCard(card);
}

void MemcardManager::SetAutosave(AutosaveState state)
{
    if (!Replaying() && mpIMemcard != nullptr) mpIMemcard->SetAutosave(state, 0, nullptr, nullptr, REV_FLASHMEMORY_PORT);
}

void MemcardManager::SetMessage(MessageState state, unsigned int mask)
{
    if (!Replaying() && mpIMemcard != nullptr) mpIMemcard->SetMessage(state, mask);
}

void MemcardManager::ShowMessages(bool show)
{
    if (Replaying() || mpIMemcard == nullptr) return;
    // Every bit is switched first and 0x10000 is hidden again afterwards, so that message stays
    // hidden even when all are shown.
    mpIMemcard->SetMessage(show ? MESSAGE_SHOW : MESSAGE_HIDE, 0xFFFFFFFFu);
    mpIMemcard->SetMessage(MESSAGE_HIDE, 0x10000);
}

void MemcardManager::ShowAutosaveErrorMsgsOnly()
{
    if (Replaying() || mpIMemcard == nullptr) return;
    // These four bits are only switched off; nothing is switched on, so messages hidden earlier
    // stay hidden.
    for (unsigned int mask : {0x1u, 0x100u, 0x400u, 0x200u}) mpIMemcard->SetMessage(MESSAGE_HIDE, mask);
}

bool MemcardManager::IsCardBusy()
{
    // Without a library the card is never busy. Otherwise either sign is enough: the library
    // cannot be reset now, or a write or delete of the manager's own is still open.
    return mpIMemcard != nullptr && (!mpIMemcard->IsResettable() || mOperationWriting);
}

bool MemcardManager::NeedToEnableAutosave()
{
    // Starting from 0 means that if no setting is delivered, autosave counts as not wanted.
    int autosave = 0;
    DALManager::Get().GetInt(DALManager::kAutosaveOption, autosave);
    return autosave != 0 && !mAutosaveEnabled;
}

bool MemcardManager::IsCurrentActiveProfile(const char* name)
{
    if (name == nullptr || FEManager::mInstance == nullptr) return false;
    const UserProfile* profile = FEManager::mInstance->GetUserProfile(0);
    // The comparison stops at the size of the profile's name field, so a field filled to its last
    // character is not read past. Longer names that agree over that length count as the same.
    return profile != nullptr && std::strncmp(name, profile->mName, sizeof profile->mName) == 0;
}

void MemcardManager::DeleteCurrentActiveProfile()
{
    if (FEManager::mInstance != nullptr) {
        if (UserProfile* profile = FEManager::mInstance->GetUserProfile(0)) profile->Default();
    }
    // The flags fall even when there is no front end. From then on RequestAutosave ignores
    // requests until a profile is marked as loaded again.
    mProfileSaved = false;
    mProfileLoaded = false;
}

void MemcardManager::OnExitFlow()
{
    // Pointers are cleared as they are freed, because the next flow frees the old text again
    // before making a new one, and deleting null does nothing.
    FreeNames();
    delete[] mpwFilename;
    mpwFilename = nullptr;
    delete[] mpPlenkmcMsg;
    mpPlenkmcMsg = nullptr;
    delete[] mpDeleteScreen;
    mpDeleteScreen = nullptr;
    InitEntryList();
    // Must come before the parameters are deleted, as the requests are found only through them.
    DeleteSaveReqs();
    delete mpBootupParams;
    mpBootupParams = nullptr;
    if (mpSaveInfo != nullptr) DeleteSaveInfo(mpSaveInfo);
}

void MemcardManager::Update(unsigned int elapsedMs)
{
    if (!IsMemcardEnabled()) return;
    // A request waits here, frame after frame, until the game can be paused. It is cleared before
    // the front end is told, so a new request raised during that call is not lost.
    if (mAutosaveRequested && DALPauseStates::IsPausePossible()) {
        mAutosaveRequested = false;
        if (FEManager::mInstance != nullptr) FEManager::mInstance->OnAutosave();
    }
    if (Joylog::IsReplaying()) {
        // A damaged log cannot hold the frame: at most a frame's worth of events.
        for (int events = 0; events < kMaxReplayedEventsPerFrame; ++events) {
            const int code = ReplayedCode();
            // Reading a code can also bring the log to its end; what was read then is no event, so
            // playback is tested again before the code is used.
            if (code == MJ_None || !Joylog::IsReplaying()) break;
            EmulateMemoryCardLibrary(code);
        }
        // The library is not updated during playback, so live answers cannot mix with the recorded
        // ones.
        return;
    }
    if (mpIMemcard != nullptr) mpIMemcard->Update(elapsedMs);
    // Written after the library's update, this marks the end of the frame's events. A frame with
    // two callbacks is logged as two codes and then MJ_None; the playback loop emulates both and
    // stops at the third read, which keeps later events in their own frames.
    if (Joylog::IsCapturing()) CaptureJoyOp(MJ_None);
}
