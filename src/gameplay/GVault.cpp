// Gameplay vaults (see GVault.h).
#include "gameplay/GVault.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "attrib/AttribAsset.h"
#include "attrib/AttribHash.h"
#include "attrib/AttribSupport.h"
#include "attrib/AttribVaultPack.h"
#include "attrib/Class.h"
#include "attrib/Collection.h"
#include "attrib/Database.h"
#include "attrib/Vault.h"
#include "attrib/gen/AttribGen.h"
#include "core/DataError.h"
#include "core/Korb.hpp"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "gameplay/GManager.h"
#include "gameplay/GObjectBlock.h"

bool GVault::breakWhenVaultUnloaded = false;

namespace {
// Rounds up to a multiple of 16: 0 stays 0, 1 becomes 16, 16 stays 16 and 17 becomes 32.
u32 RoundUp16(u32 size) { return (size + 15u) & ~15u; }

// The manager while it lives; the vaults outlive its singleton pointer only
// while it is being destroyed, when there is no one left to tell.
GManagerBase* Manager() { return GManagerBase::mObj; }

// Space kept for the GObjectBlock at the front of the object storage, rounded so that the data
// behind it starts at a multiple of 16 from the block.
unsigned int HeaderSize() { return RoundUp16(sizeof(GObjectBlock)); }
}  // namespace

const char* GVault::PackFileName() { return Manager() != nullptr ? Manager()->mVaultPackFileName : nullptr; }

// Falls back to the manager's pack name, so the result is null when the vault has no source file
// and no manager exists.
const char* GVault::SourceFileName() const { return mSourceFile != nullptr ? mSourceFile : PackFileName(); }

// Names the file to blame in an error about a collection. A key that no vault contains is put down
// to the pack, and the result is null without a manager.
const char* GVault::SourceFileOf(unsigned int collectionKey)
{
    const GManagerBase* manager = GManagerBase::mObj;
    const GVault* vault = manager != nullptr ? manager->FindVaultContaining(collectionKey) : nullptr;
    const char* file = vault != nullptr ? vault->SourceFileName() : PackFileName();
    // Vaults read from the pack during play resolve against the core vault,
    // which came from the compressed image: what is wrong may lie in either.
    if (manager != nullptr && file != nullptr && file == manager->mVaultPackFileName &&
        manager->mPackImageFileName[0] != '\0' && std::strcmp(file, manager->mPackImageFileName) != 0) {
        // One buffer serves all calls, so a combined name holds only until the next call that
        // builds one.
        static char sEither[272];
        std::snprintf(sEither, sizeof(sEither), "%s or %s", file, manager->mPackImageFileName);
        return sEither;
    }
    return file;
}

// Only records where the two parts lie in the image; nothing is loaded yet. Sizes are rounded here
// once, and all later layout sums rely on that. The name pointer is kept, not copied, so the
// string must outlive the vault.
GVault::GVault(AttribVaultPackEntry* entry, const char* name)
    : mVault(nullptr), mVaultName(name), mFlags(0), mBinResidentData(nullptr), mBinOffset(entry->mBinOffset),
      mBinSize(RoundUp16(entry->mBinSize)), mVltOffset(entry->mVltOffset), mVltSize(RoundUp16(entry->mVltSize)),
      mAttribObjSize(0), mAttribAllocChecksum(0), mAttribTransientData(nullptr), mGameObjSize(0), mGameObjCount(0),
      mCollectionCount(0), mGameObjBlock(nullptr), mGameObjData(nullptr), mAssetID(0)
{
}

GVault::~GVault()
{
    // The order matters: game objects go first, then the collections read from the vault, and last
    // the vault itself, which UnloadDevault refuses to release while its exports are referenced.
    if (IsLoaded()) {
        UnloadDereference();
        UnloadCollections();
        UnloadDevault();
    }
    bAssertMsg(mVault == nullptr, "this->mVault == NULL");
    bAssertMsg(mBinResidentData == nullptr, "this->mBinResidentData == NULL");
}

void GVault::BinName(char (&name)[128]) const { std::snprintf(name, sizeof(name), "%s.bin", mVaultName); }
void GVault::VltName(char (&name)[128]) const { std::snprintf(name, sizeof(name), "%s.vlt", mVaultName); }

// Registers the bin data under its name before the vlt data is added as a vault. UnloadDevault
// rebuilds both names from mVaultName to take them out again, so that name must not change while
// the vault is loaded. The count of collections comes back through the reference.
bool GVault::Register(unsigned char* bin, unsigned char* vlt, unsigned int& collections, const char* dataFailure,
                      const char* vaultFailure)
{
    char binName[128];
    char vltName[128];
    BinName(binName);
    VltName(vltName);
    if (!AddDepFile(binName, bin, mBinSize)) bDataError(SourceFileName(), binName, "%s", dataFailure);
    const char* problem = nullptr;
    mVault = AddVault(vltName, vlt, mVltSize, collections, &problem);
    if (mVault != nullptr) return true;
    // A vault that did not load leaves its data image unregistered again.
    RemoveDepFile(binName);
    bDataError(SourceFileName(), vltName, "%s: %s", vaultFailure, problem != nullptr ? problem : "not loaded");
}

void GVault::LoadResident(AttribVaultPackImage* image)
{
    char binName[128];
    BinName(binName);
    char tag[160];
    std::snprintf(tag, sizeof(tag), "Gameplay resident data: %s", binName);
    // An empty bin still asks for one byte, so a null result can only mean that the allocation
    // failed.
    mBinResidentData = static_cast<unsigned char*>(
        operator new[](mBinSize > 0 ? mBinSize : 1, kMemCategory_Attrib, tag, 0, 16, 0));
    bAssertMsg(mBinResidentData != nullptr, "Unable to allocate space for gameplay resident vault");
    if (mBinResidentData == nullptr) return;
    unsigned char* base = reinterpret_cast<unsigned char*>(image);
    // Only the bin part is copied into memory the vault owns; the vlt part is passed on where it
    // lies in the image. The copy takes the rounded size, so a 20-byte bin reads 32 bytes and the
    // image must extend that far.
    std::memcpy(mBinResidentData, base + mBinOffset, mBinSize);
    if (!Register(mBinResidentData, base + mVltOffset, mCollectionCount,
                  "Unable to register resident vault with attribute system",
                  "Unable to initialize gameplay resident vault")) {
        delete[] mBinResidentData;
        mBinResidentData = nullptr;
        return;
    }
    char vltName[128];
    VltName(vltName);
    mAssetID = Attrib::StringToAssetID(vltName);
    mFlags |= kFlag_Resident;
}

// Registers the vault straight from the image to learn its collection count and sizes before it
// gets a slot. A nonzero mAttribObjSize then marks it as preloaded, which InitTransient and
// GetFootprint require.
void GVault::PreloadTransient(AttribVaultPackImage* image, u64 userId)
{
    bAssertMsg(IsTransient(), "Only transient vaults can be preloaded");
    bAssertMsg(mAttribObjSize == 0, "Transient vaults can only be preloaded once");
    if (!IsTransient() || mAttribObjSize != 0) return;
    unsigned char* base = reinterpret_cast<unsigned char*>(image);
    if (!Register(base + mBinOffset, base + mVltOffset, mCollectionCount,
                  "Unable to register transient vault with attribute system during preloading",
                  "Unable to initialize gameplay transient vault during preloading"))
        return;
    // Just the low 32 bits of the id are kept: 0x100000002 arrives as 2.
    mVault->SetUserID(static_cast<unsigned int>(userId));
    mAttribObjSize = mVltSize;
    mGameObjSize = 0;
}

void GVault::SetUserID(u64 userId)
{
    if (mVault != nullptr) mVault->SetUserID(static_cast<unsigned int>(userId));
}

// Turns the object data size into the full block size: 100 bytes become 112 plus the header. Call
// it once, as a second call would add the header again. Resident vaults get their storage here,
// while transient ones get theirs from the slot in InitTransient.
void GVault::FinalizePreloading()
{
    mGameObjSize = RoundUp16(mGameObjSize) + HeaderSize();
    if (IsResident() && Manager() != nullptr) {
        mGameObjData = static_cast<unsigned char*>(Manager()->AllocateResidentVaultStorage(mGameObjSize));
    }
}

// Lays the vault out in the slot as bin, attribute data, then game objects. With a bin of 32 and a
// vlt of 64 bytes, attributes start at 32 and objects at 96. The bin bytes must already be at the
// start of the slot. Returns the bytes the vault takes up, or 0 on failure.
unsigned int GVault::InitTransient(unsigned char* slot, unsigned char* loadData)
{
    bAssertMsg(IsTransient(), "Resident vaults can not be initialized as transient");
    bAssertMsg(mAttribObjSize != 0, "Transient vaults has not been preloaded");
    if (!IsTransient() || mAttribObjSize == 0 || slot == nullptr || loadData == nullptr) return 0;
    mAttribTransientData = slot + mBinSize;
    mGameObjData = mAttribTransientData + mAttribObjSize;
    // The collection count was taken when the vault was preloaded.
    unsigned int unused = 0;
    if (!Register(slot, loadData, unused,
                  "Unable to register transient vault with attribute system during initialization",
                  "Unable to initialize gameplay transient vault during initialization"))
        return 0;
    GManagerBase* manager = Manager();
    // Outside gameplay the objects are left for a later CreateGameplayObjects call. The manager is
    // notified after this step, so any objects made here already exist by then.
    if (manager != nullptr && manager->GetInGameplay()) CreateGameplayObjects();
    if (manager != nullptr) manager->NotifyVaultLoaded(this);
    return GetFootprint();
}

void GVault::LoadSyncTransient()
{
    if (Manager() != nullptr) Manager()->LoadVaultSync(this);
}

void GVault::CreateGameplayObjects()
{
    bAssertMsg(mGameObjBlock == nullptr, "Gameplay objects for this vault have already been created");
    if (mGameObjBlock != nullptr || mGameObjData == nullptr) return;
    // The block is built in place at the front of storage that already exists, which is why
    // DestroyGameplayObjects calls the destructor directly and frees no memory.
    mGameObjBlock = new (mGameObjData) GObjectBlock(this, mGameObjData + HeaderSize());
    mGameObjBlock->Initialize(mGameObjSize);
}

void GVault::DestroyGameplayObjects()
{
    bAssertMsg(mGameObjBlock != nullptr, "Gameplay objects for this vault do not exist");
    if (mGameObjBlock == nullptr) return;
    mGameObjBlock->~GObjectBlock();
    mGameObjBlock = nullptr;
}

void GVault::UnloadDereference()
{
    if (breakWhenVaultUnloaded) bAssertMsg(false, "false");
    // The manager hears of the unloading while the game objects still exist.
    if (Manager() != nullptr) Manager()->NotifyVaultUnloading(this);
    if (mGameObjBlock != nullptr) DestroyGameplayObjects();
    // Only resident storage is freed here; a transient vault's objects lie inside the slot its
    // caller supplied.
    if (IsResident()) delete[] mGameObjData;
    mGameObjData = nullptr;
}

void GVault::UnloadCollections()
{
    Attrib::Database* db = Attrib::Database::sThis;
    Attrib::Class* gameplay = db != nullptr ? db->GetClass(Attrib::Gen::gameplay::ClassKey()) : nullptr;
    if (gameplay == nullptr || mVault == nullptr || mCollectionCount == 0) return;
    // Gathered first: releasing a collection changes the table being walked.
    const unsigned int capacity = (mCollectionCount + 15u) & ~15u;
    Attrib::Collection** list = static_cast<Attrib::Collection**>(
        operator new[](capacity * sizeof(Attrib::Collection*), kMemCategory_Attrib, "GVault collections", 0));
    unsigned int collectionIndex = 0;
    for (unsigned int key = gameplay->GetFirstCollection(); key != 0; key = gameplay->GetNextCollection(key)) {
        Attrib::Collection* collection = gameplay->GetCollection(key);
        // The gameplay class holds collections from other vaults too, so only those that came from
        // this one are gathered.
        if (!Attrib::IsSourceVault(collection, mVault)) continue;
        bAssertMsg(collectionIndex < mCollectionCount, "collectionIndex <= mCollectionCount");
        if (collectionIndex >= mCollectionCount) break;
        list[collectionIndex++] = collection;
    }
    for (unsigned int i = 0; i < collectionIndex; ++i) {
        Attrib::ReleaseCollection(list[i], 0);
        db->CollectGarbage();
    }
    delete[] list;
}

void GVault::UnloadDevault()
{
    if (mVault == nullptr) return;
    bAssertMsg(!mVault->ExportsReferenced(), "Attempting to unload a transient vault with open references");
    // With references still open the vault stays registered and mVault stays set.
    if (mVault->ExportsReferenced()) return;
    const bool destroyed = mVault->Release(mAssetID);
    bAssertMsg(destroyed, "Failed to release vault");
    mVault = nullptr;
    char binName[128];
    char vltName[128];
    BinName(binName);
    VltName(vltName);
    RemoveDepFile(binName);
    RemoveVault(vltName);
    if (IsResident()) {
        // The resident bin is freed only after the vault is released and the bin unregistered,
        // because the registration pointed into this memory.
        delete[] mBinResidentData;
        mBinResidentData = nullptr;
        mFlags &= ~kFlag_Resident;
    }
}

// Bytes a transient vault needs in a slot, matching the layout in InitTransient. The object part
// is complete only after FinalizePreloading has added the header.
u32 GVault::GetFootprint() const
{
    bAssertMsg(IsTransient(), "Can't determine the footprint of a resident vault");
    bAssertMsg(mAttribObjSize != 0, "Footprint unknown: transient vault has not been preloaded");
    if (!IsTransient() || mAttribObjSize == 0) return 0;
    return mGameObjSize + mBinSize + mAttribObjSize;
}
