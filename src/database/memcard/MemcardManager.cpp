// The memory-card manager's set-up, registration lists, buffers and names.
#include "database/memcard/MemcardManager.h"

#include <cstdio>
#include <cstring>

#include "core/Korb.hpp"
#include "database/GlobalProfile.h"
#include "database/MemcardSavable.h"
#include "database/carstable/FEPlayerCarDB.h"
#include "database/memcard/MemcardInterface.h"
#include "database/memcard/MemcardThread.h"
#include "database/memcard/WiiMemcardManager.h"
#include "frontend/FEManager.h"
#include "main/Startup.h"
#include "platform/MainServices.h"

using namespace PlenkmcIface;

MemcardManager* MemcardManager::spInstance = nullptr;
bool MemcardManager::mLastDeleteWasActive = false;

namespace {

MemcardManager::SavableList<IMemcardSavable> sSavables[NUM_TOTAL_SAVE_TYPES][MemcardManager::kMaxSlotsPerType];
MemcardManager::SavableList<IBinaryMemcardSavable> sBinarySavables[NUM_TOTAL_SAVE_TYPES][MemcardManager::kMaxSlotsPerType];

template <typename T>
void AppendSavable(MemcardManager::SavableList<T> (&lists)[NUM_TOTAL_SAVE_TYPES][MemcardManager::kMaxSlotsPerType],
                   T* pSavable, eSaveType type, unsigned int idx)
{
    bAssertMsg(pSavable != nullptr, "pSavable != NULL");
    bAssertMsg(static_cast<unsigned int>(type) < NUM_TOTAL_SAVE_TYPES, "type >= 0 && type < NUM_TOTAL_SAVE_TYPES");
    bAssertMsg(idx < GetNumSavesPerType(type), "idx >= 0 && idx < GetNumSavesPerType((eSaveType)type)");
    MemcardManager::SavableList<T>& list = lists[type][idx];
    bAssertMsg(list.mCount < MemcardManager::kMaxSavablesPerList, "list full: %d savables", list.mCount);
    list.mItems[list.mCount++] = pSavable;
}

bool IsConcreteType(eSaveType type) { return static_cast<unsigned int>(type) < NUM_TOTAL_SAVE_TYPES; }

// The declared sizes of the binary records of one entry.
unsigned int BinaryListSize(eSaveType type, unsigned int slot)
{
    const auto& list = MemcardManager::GetBinarySavables(type, slot);
    unsigned int size = 0;
    for (int i = 0; i < list.mCount; ++i) size += list.mItems[i]->GetSizeOfSaveData();
    return size;
}

}  // namespace

// The content name of an entry: the car stable names its pictures.
const char* MemcardManager::GetContentName(eSaveType type, int slot)
{
    if (type == SAVETYPE_PROFILES) return "GData";
    const FEPlayerCarDB* stable = GetGlobalCarStable();
    if (stable == nullptr) return "";
    const char* name = nullptr;
    switch (type) {
    case SAVETYPE_PREVIEWGLOBAL: name = stable->GetGlobalPreviewFileName(); break;
    case SAVETYPE_PREVIEW: name = stable->GetPreviewFileNameForPlayer(slot); break;
    case SAVETYPE_PAINTGLOBAL: name = stable->GetGlobalCarAndLogoFileName(); break;
    case SAVETYPE_PAINT: name = stable->GetCarAndLogoFileNameForPlayer(slot); break;
    default: break;
    }
    return name != nullptr ? name : "";
}

void MemcardManager::AddSavable(IMemcardSavable* pSavable, eSaveType type, unsigned int idx)
{
    AppendSavable(sSavables, pSavable, type, idx);
}

void MemcardManager::AddBinarySavable(IBinaryMemcardSavable* pSavable, eSaveType type, unsigned int idx)
{
    AppendSavable(sBinarySavables, pSavable, type, idx);
}

const MemcardManager::SavableList<IMemcardSavable>& MemcardManager::GetSavables(eSaveType type, unsigned int idx)
{
    bAssert(IsConcreteType(type) && idx < kMaxSlotsPerType);
    return sSavables[type][idx];
}

const MemcardManager::SavableList<IBinaryMemcardSavable>& MemcardManager::GetBinarySavables(eSaveType type,
                                                                                             unsigned int idx)
{
    bAssert(IsConcreteType(type) && idx < kMaxSlotsPerType);
    return sBinarySavables[type][idx];
}

void MemcardManager::ClearSavables()
{
    for (auto& perType : sSavables)
        for (auto& list : perType) list = {};
    for (auto& perType : sBinarySavables)
        for (auto& list : perType) list = {};
}

void MemcardManager::Init()
{
    bAssertMsg(spInstance == nullptr, "MemcardManager::spInstance == NULL");
    if (spInstance == nullptr) spInstance = CreateInstance();
}

MemcardManager* MemcardManager::Get()
{
    bAssertMsg(spInstance != nullptr, "spInstance != NULL");
    return spInstance;
}

MemcardManager* MemcardManager::CreateInstance() { return new WiiMemcardManager(); }

void MemcardManager::Shutdown()
{
    delete spInstance;
    spInstance = nullptr;
}

bool MemcardManager::IsMemcardEnabled() { return ::IsMemcardEnabled != 0; }

MemcardManager::MemcardManager() {}

MemcardManager::~MemcardManager()
{
    // The front goes first, so that no callback reaches this object again.
    if (mpIMemcard != nullptr) MemcardInterface::DestroyInstance();
    mpIMemcard = nullptr;
    OnExitFlow();
    DeleteSaveTypeNames();
    DeleteSaveBuffers();
    delete[] mpHeaderBuffer;
    delete[] mpPlenkmcMsgFile;
    delete[] mpGameTitle;
    delete mpGameInfo;
    delete mpISystem;
    if (mpMemcardThread != nullptr) mpMemcardThread->Release();
    if (mpMemcardMutex != nullptr) mpMemcardMutex->Release();
    if (spInstance == this) spInstance = nullptr;
}

unsigned int MemcardManager::GetHeaderSize(eSaveType type)
{
    return IsConcreteType(type) ? MemcardProfileHeader::kSize : 0;
}

unsigned int MemcardManager::GetTotalNbOfFiles()
{
    unsigned int total = 0;
    for (int t = 0; t < NUM_TOTAL_SAVE_TYPES; ++t) total += GetNumSavesPerType(static_cast<eSaveType>(t));
    return total;
}

unsigned int MemcardManager::GetSaveSize(eSaveType type)
{
    if (!IsConcreteType(type)) return 0;
    unsigned int size = BinaryListSize(type, 0) + kMemcardSignatureSize;
    if (type == SAVETYPE_PROFILES && FEManager::mInstance != nullptr) {
        size += FEManager::mInstance->GetGlobalProfile()->GetSizeOfSaveData();
        size += FEManager::mInstance->GetSizeOfSaveData();
    }
    return size;
}

void MemcardManager::CreateSaveBuffers()
{
    const bool racing = gMainServices.IsRacing != nullptr && gMainServices.IsRacing();
    unsigned int size = 0;
    if (racing) {
        size = GetSaveSize(SAVETYPE_PROFILES);
    } else {
        for (int t = 0; t < NUM_TOTAL_SAVE_TYPES; ++t) {
            const unsigned int s = GetSaveSize(static_cast<eSaveType>(t));
            if (s > size) size = s;
        }
    }
    // The sizes follow the registered savables: a buffer made before a
    // registration is made again when it no longer fits.
    if (mpSaveBuffer == nullptr || racing != mUsingIngameBuffer || size > mSaveBufferSize) {
        DeleteSaveBuffers();
        mpSaveBuffer = new (std::align_val_t(16)) char[size]();
        mSaveBufferSize = size;
        mUsingIngameBuffer = racing;
    }
    if (mpHeaderBuffer == nullptr) mpHeaderBuffer = new char[kMemcardHeaderPartSize]();
}

void MemcardManager::DeleteSaveBuffers()
{
    if (mpSaveBuffer != nullptr) operator delete[](mpSaveBuffer, std::align_val_t(16));
    mpSaveBuffer = nullptr;
    mSaveBufferSize = 0;
}

void MemcardManager::FreeNames()
{
    delete[] mpLastName;
    delete[] mpFilename;
    mpLastName = nullptr;
    mpFilename = nullptr;
}

void MemcardManager::InitFilename(const char* name, eSaveType type, bool useName)
{
    FreeNames();
    mpLastName = new char[kNameSize]();
    mpFilename = new char[kNameSize]();
    if (type == SAVETYPE_ALL || type == SAVETYPE_NONE) {
        if (name != nullptr) std::snprintf(mpLastName, kNameSize, "%s", name);
        const bool all = name != nullptr && std::strcmp(name, MemcardInterface::GetFilterForAllEntries()) == 0;
        std::snprintf(mpFilename, kNameSize, "%s", (all || useName) && name != nullptr ? name : kMemcardNameToken);
        return;
    }
    if (name == nullptr) return;
    std::snprintf(mpFilename, kNameSize, "%s%s%s", GetSavePrefix(), GetSaveTypePrefix(type),
                  useName ? name : kMemcardNameToken);
    std::snprintf(mpLastName, kNameSize, "%s", name);
    if (GetNumSavesPerType(type) > 1) {
        char numbered[kNameSize];
        std::snprintf(numbered, sizeof numbered, "%s%u", mpFilename, mCurSaveIdx);
        std::snprintf(mpFilename, kNameSize, "%s", numbered);
    }
}

int MemcardManager::GetFilenamePrefixLength(eSaveType type)
{
    return static_cast<int>(std::strlen(GetSavePrefix()) + std::strlen(GetSaveTypePrefix(type)));
}

const char* MemcardManager::GetNonPrefixFilename(eSaveType type)
{
    if (mpFilename == nullptr) return "";
    const size_t prefix = static_cast<size_t>(GetFilenamePrefixLength(type));
    return std::strlen(mpFilename) >= prefix ? mpFilename + prefix : "";
}

void MemcardManager::InitSaveData(eSaveType type, int slot)
{
    CreateSaveBuffers();
    InitFilename(GetContentName(type, slot), type, false);
    GenerateSaveData(type, slot);
}

void MemcardManager::InitSaveTypeNames()
{
    const int units = GetSizeofSaveTypeName();
    mpSaveTypeNames = new char16_t[static_cast<size_t>(units) * NUM_TOTAL_SAVE_TYPES]();
    for (int t = 0; t < NUM_TOTAL_SAVE_TYPES; ++t) {
        const char* name = GetSaveTypeName(static_cast<eSaveType>(t));
        char16_t* out = mpSaveTypeNames + t * units;
        for (int i = 0; name != nullptr && name[i] != '\0' && i < units - 1; ++i) out[i] = static_cast<char16_t>(name[i]);
    }
}

void MemcardManager::DeleteSaveTypeNames()
{
    delete[] mpSaveTypeNames;
    mpSaveTypeNames = nullptr;
}

const char16_t* MemcardManager::GetUnicodeSaveTypeName(eSaveType type)
{
    if (mpSaveTypeNames == nullptr) InitSaveTypeNames();
    return IsConcreteType(type) ? mpSaveTypeNames + type * GetSizeofSaveTypeName() : u"";
}

void MemcardManager::InitEntryList()
{
    for (MemcardEntry& entry : mEntries) entry = MemcardEntry();
    mNumEntries = 0;
}

int MemcardManager::GetSaveTypeFromEntryName(const char* name)
{
    if (name == nullptr) return SAVETYPE_NONE;
    for (int t = 0; t < NUM_TOTAL_SAVE_TYPES; ++t) {
        const char* prefix = GetSaveTypePrefix(static_cast<eSaveType>(t));
        if (std::strncmp(name, prefix, std::strlen(prefix)) == 0) return t;
    }
    return SAVETYPE_NONE;
}

void MemcardManager::AddMemcardEntry(const EntryInfo* info)
{
    if (info == nullptr || info->mName == nullptr) return;
    const int type = GetSaveTypeFromEntryName(info->mName);
    size_t prefix = std::strlen(GetSavePrefix());
    if (type != SAVETYPE_NONE) prefix += std::strlen(GetSaveTypePrefix(static_cast<eSaveType>(type)));
    if (std::strlen(info->mName) <= prefix) return;
    // The storage holds at most the game's fifteen entries; more found
    // entries than the list holds are not listed.
    if (mNumEntries >= sizeof mEntries / sizeof mEntries[0]) return;
    MemcardEntry& entry = mEntries[mNumEntries++];
    std::snprintf(entry.mFilename, sizeof entry.mFilename, "%s", info->mName);
    entry.mSaveType = type;
    entry.mTimeCreated = 0;
}

unsigned int MemcardManager::GetNumGameEntries() const
{
    unsigned int n = 0;
    for (unsigned int i = 0; i < mNumEntries; ++i) n += mEntries[i].mSaveType != SAVETYPE_NONE;
    return n;
}

bool MemcardManager::SortMemcardEntries(const MemcardEntry& a, const MemcardEntry& b)
{
    return a.mTimeCreated > b.mTimeCreated;
}
