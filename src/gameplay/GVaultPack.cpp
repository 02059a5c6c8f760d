// The gameplay vault table: the pack image read at start-up, one GVault per
// pack entry, the resident core vault and the streaming of transient vaults.
#include "gameplay/GManager.h"

#include <cstring>
#include <new>

#include "attrib/AttribVaultPack.h"
#include "attrib/Class.h"
#include "attrib/Collection.h"
#include "attrib/Database.h"
#include "attrib/gen/AttribGen.h"
#include "core/DataError.h"
#include "core/Korb.hpp"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "gameplay/GObjectBlock.h"
#include "gameplay/GVault.h"
#include "main/AttribVaultLoad.h"

namespace {
// A vault counts as loaded once its attribute vault exists or it was made resident.
bool IsVaultLoaded(const GVault& vault) { return vault.IsLoaded() || vault.IsResident(); }

// The image is read one byte at a time, so the result is the same on a host of either byte order
// and at any alignment. That matters because the rounding check runs before EndianSwap, while the
// fields are still little-endian: the bytes 10 02 00 00 in hex give 0x210, or 528. The caller must
// know that the four bytes at `at` lie inside the image.
u32 ReadLE32(const void* image, u32 at)
{
    const unsigned char* b = static_cast<const unsigned char*>(image) + at;
    return static_cast<u32>(b[0]) | (static_cast<u32>(b[1]) << 8) | (static_cast<u32>(b[2]) << 16) |
           (static_cast<u32>(b[3]) << 24);
}

// Null when every entry's images, rounded up to 16 bytes as the vaults take
// them, lie inside the image (already checked unrounded); else the reason.
const char* CheckRoundedImages(const AttribVaultPackImage* image, u32 bytes)
{
    const u32 count = ReadLE32(image, 4);
    for (u32 i = 0; i < count; ++i) {
        const u32 at = static_cast<u32>(sizeof(AttribVaultPackHeader) + i * sizeof(AttribVaultPackEntry));
        for (u32 field : {4u, 8u}) {
            // An entry keeps its two sizes at bytes 4 and 8 and the matching offsets 8 bytes
            // further on, so one loop serves both. The sum is made in 64 bits, where a large
            // offset can't wrap round to a small end. An image of 20 bytes at offset 100 ends at
            // 120 unrounded but takes 32 bytes here, so a file of 120 bytes is refused.
            const u64 end = static_cast<u64>(ReadLE32(image, at + field + 8)) + ((ReadLE32(image, at + field) + 15u) & ~15u);
            if (end > bytes) return field == 4u ? "data image outside the file" : "transient image outside the file";
        }
    }
    return nullptr;
}
}  // namespace

AttribVaultPackImage* GManagerBase::LoadVaultPackImage(const char*)
{
    mLoadingPackImageSize = 0;
    return nullptr;
}

void GManagerBase::InitializeVaults()
{
    // The vaults later keep a plain pointer to this copy in mSourceFile, so it must stay in place
    // as long as they use it. A null pack name becomes an empty string.
    bSafeStrCpy(mPackImageFileName, mVaultPackFileName != nullptr ? mVaultPackFileName : "", sizeof(mPackImageFileName));
    mLoadingPackImage = LoadVaultPackImage(mVaultPackFileName);
    // The size is tested before the magic, so that memcmp doesn't read past the end of a file
    // shorter than 4 bytes.
    const bool isPack = mLoadingPackImage != nullptr && mLoadingPackImageSize >= 4 &&
                        std::memcmp(mLoadingPackImage->mHeader.mMagic, "VPAK", 4) == 0;
    // The pack comes from the disc: every entry must lie inside the image
    // before any of it is trusted. A refused image is freed at once.
    const char* problem = isPack ? CheckAttribVaultPack(mLoadingPackImage, mLoadingPackImageSize) : "not a pack";
    // Each image is read rounded up to 16 bytes: that much must be there too.
    if (problem == nullptr && isPack) problem = CheckRoundedImages(mLoadingPackImage, mLoadingPackImageSize);
    if (problem != nullptr) ReleasePackImage();
    if (problem != nullptr) bDataError(mPackImageFileName, nullptr, "invalid attribute vault pack: %s", problem);
    // The swap has to follow the checks, since CheckRoundedImages decodes the fields from their
    // raw little-endian bytes. From here on the header and entries are read as plain members.
    mLoadingPackImage->EndianSwap();
    // The gameplay class gathers its collections in a large table of its own
    // while every vault is preloaded; streaming sizes the lasting one.
    if (mGameplayClass != nullptr) {
        const unsigned int bytes = Attrib::Class::GetTableNodeSize() * kTemporaryClassNodes;
        mClassTempBuffer = AllocateTemporaryClassStorage(bytes);
        mGameplayClass->SetTableBuffer(mClassTempBuffer, bytes);
    }
    // The table must exist before the core vault can be found in it. The core vault is loaded
    // ahead of the preload pass, so that the pass finds it loaded and gives it just its user id.
    BuildVaultTable();
    LoadCoreVault();
    PreloadTransientVaults();
    FindKeyReductionShifts();
}

void GManagerBase::BuildVaultTable()
{
    const AttribVaultPackHeader& header = mLoadingPackImage->mHeader;
    const char* strings = reinterpret_cast<const char*>(mLoadingPackImage) + header.mStringBlockOffset;
    // The names are copied out because InitializeVaultStreaming frees the pack image while the
    // vaults go on using their names. An empty string block still gets one byte.
    mVaultNameStrings = static_cast<char*>(operator new[](header.mStringBlockSize > 0 ? header.mStringBlockSize : 1,
                                                          kMemCategory_Attrib, "Gameplay vault name strings", 0));
    std::memcpy(mVaultNameStrings, strings, header.mStringBlockSize);
    mVaultCount = static_cast<unsigned int>(header.mNumEntries);
    // This is raw memory, with room for one vault even when the pack is empty. The vaults are
    // built in place below, which is why ReleaseVaultTable has to call their destructors by hand
    // and then free plain bytes.
    mVaults = static_cast<GVault*>(AllocateVaultBuffer((mVaultCount > 0 ? mVaultCount : 1) * sizeof(GVault)));
    bAssertMsg(mVaults != nullptr, "this->mVaults != NULL");
    for (unsigned int i = 0; i < mVaultCount; ++i) {
        AttribVaultPackEntry* entry = &mLoadingPackImage->mEntry[i];
        new (&mVaults[i]) GVault(entry, mVaultNameStrings + entry->mVaultNameOffset);
    }
}

void GManagerBase::LoadCoreVault()
{
    GVault* core = FindVault("gpcore");
    bAssertMsg(core != nullptr, "Gameplay core vault not found");
    if (core == nullptr) return;
    core->mSourceFile = mPackImageFileName;
    core->LoadResident(mLoadingPackImage);
}

// Works in three passes. The first registers the vaults that aren't loaded yet, with the table
// index as user id. The second adds up object storage from the gameplay collections, which needs
// the vaults' collections to be registered already. The last lets each vault complete its size
// from that sum, so finalizing inside the first loop would come too early.
void GManagerBase::PreloadTransientVaults()
{
    for (unsigned int i = 0; i < mVaultCount; ++i) {
        BeforeLoadVault(mVaults[i]);
        if (!IsVaultLoaded(mVaults[i])) {
            mVaults[i].mSourceFile = mPackImageFileName;
            mVaults[i].PreloadTransient(mLoadingPackImage, i);
        } else {
            mVaults[i].SetUserID(i);
        }
    }
    EstimateVaultStorage();
    for (unsigned int i = 0; i < mVaultCount; ++i) mVaults[i].FinalizePreloading();
}

void GManagerBase::EstimateVaultStorage()
{
    // The class may have come with the core vault itself.
    Attrib::Database* db = Attrib::Database::sThis;
    Attrib::Class* gameplay = db != nullptr ? db->GetClass(Attrib::Gen::gameplay::ClassKey()) : nullptr;
    if (gameplay == nullptr) return;
    // Every runtime-object collection counts in the vault it came from.
    for (unsigned int key = gameplay->GetFirstCollection(); key != 0; key = gameplay->GetNextCollection(key)) {
        const Attrib::Gen::gameplay collection(key, 0);
        const unsigned int binding = collection.TemplateBinding();
        // A collection takes storage only when it has no template and a binding other than zero.
        // The binding is one-based, with zero for none, so a binding of 3 passes 2 to
        // GetPaddedSize.
        if (collection.Template() != 0 || binding == 0) continue;
        const Attrib::Collection* c = collection.GetConstCollection();
        for (unsigned int i = 0; c != nullptr && i < mVaultCount; ++i) {
            // The null test keeps a collection without a source from being counted in a vault that
            // has no attribute vault.
            if (mVaults[i].GetAttribVault() != nullptr && mVaults[i].GetAttribVault() == c->GetSource())
                CalculateVaultStorage(mVaults[i], key, GObjectBlock::GetPaddedSize(static_cast<int>(binding) - 1));
        }
    }
}

// A binary search, so the pack must list its entries in the order bStrCmp gives their names; an
// entry out of order may not be found. With five vaults the first probe is index 2, then the
// search goes on in 0 to 1 or 3 to 4. An empty table starts with high at -1 and gives null at
// once.
GVault* GManagerBase::FindVault(const char* name) const
{
    int low = 0;
    int high = static_cast<int>(mVaultCount) - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const int order = bStrCmp(name, mVaults[middle].GetName());
        if (order == 0) return &mVaults[middle];
        if (order < 0)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return nullptr;
}

// Goes from the collection to the attribute vault it came from, then to the table entry holding
// that vault. Null covers a missing database, class or collection as well as a source outside the
// table, and the caller can't tell these apart.
GVault* GManagerBase::FindVaultContaining(unsigned int collectionKey) const
{
    Attrib::Database* db = Attrib::Database::sThis;
    Attrib::Class* gameplay = db != nullptr ? db->GetClass(Attrib::Gen::gameplay::ClassKey()) : nullptr;
    const Attrib::Collection* collection = gameplay != nullptr ? gameplay->GetCollection(collectionKey) : nullptr;
    if (collection == nullptr) return nullptr;
    for (unsigned int i = 0; i < mVaultCount; ++i) {
        if (mVaults[i].IsLoaded() && mVaults[i].GetAttribVault() == collection->GetSource()) return &mVaults[i];
    }
    return nullptr;
}

void GManagerBase::InitializeVaultStreaming()
{
    if (mVaults == nullptr) return;
    AllocateStreamingBuffers();

    // Room for the resident objects and for the largest transient vaults the
    // game keeps at once.
    unsigned int objects = 0;
    unsigned int collections = 0;
    unsigned int transientObjects = 0;
    unsigned int transientCollections = 0;
    for (unsigned int i = 0; i < mVaultCount; ++i) {
        const GVault& vault = mVaults[i];
        if (vault.IsResident()) {
            objects += vault.GetObjectCount();
            collections += vault.GetCollectionCount();
        } else {
            // The two maxima are taken separately and may come from different vaults, so the room
            // suits any mix of transient vaults up to the limit. With 40 resident objects, a
            // largest transient count of 12 and two transient vaults at once, mMaxObjects becomes
            // 40 + 12 * 2 = 64.
            if (vault.GetObjectCount() > transientObjects) transientObjects = vault.GetObjectCount();
            if (vault.GetCollectionCount() > transientCollections) transientCollections = vault.GetCollectionCount();
        }
    }
    mMaxObjects = objects + transientObjects * GetMaxTransientVaults();
    mMaxCollections = collections + transientCollections * GetMaxTransientVaults();
    ReleaseInstanceMap();
    AllocateInstanceMap();

    // The order matters. The transient vaults are unloaded while the image they were preloaded
    // from still exists, and the class table shrinks only after their collections have left it.
    // The new table size comes from mMaxCollections, which must be set by now.
    UnloadTransientVaults();
    ReleaseTemporaryClassStorage();
    ReleasePackImage();
}

void GManagerBase::ResizeClassTable(unsigned int nodes)
{
    if (mGameplayClass == nullptr) return;
    // A table smaller than what the class holds would lose collections.
    if (nodes <= mGameplayClass->GetNumCollections()) nodes = mGameplayClass->GetNumCollections() + 1;
    mGameplayClass->SetTableBuffer(nullptr, nodes * Attrib::Class::GetTableNodeSize());
}

void* GManagerBase::AllocateTemporaryClassStorage(unsigned int size)
{
    return operator new[](size, kMemCategory_System, "Gameplay collection table (temporary)", 0);
}

void GManagerBase::ReleaseTemporaryClassStorage()
{
    if (mClassTempBuffer == nullptr) return;
    // The class moves to its lasting table before the storage goes.
    ResizeClassTable(static_cast<unsigned int>(1.5f * static_cast<float>(mMaxCollections)));
    delete[] static_cast<unsigned char*>(mClassTempBuffer);
    mClassTempBuffer = nullptr;
}

// One buffer, sized for the largest load data of the transient vaults, serves them all. Its
// contents therefore last only until the next vault is read into it.
void GManagerBase::AllocateStreamingBuffers()
{
    mTempLoadDataSize = 0;
    for (unsigned int i = 0; i < mVaultCount; ++i) {
        if (mVaults[i].IsTransient() && mVaults[i].GetLoadDataSize() > mTempLoadDataSize)
            mTempLoadDataSize = mVaults[i].GetLoadDataSize();
    }
    mTempLoadData = static_cast<unsigned char*>(operator new[](
        mTempLoadDataSize > 0 ? mTempLoadDataSize : 1, kMemCategory_Attrib, "Gameplay vault loading buffer", 0));
}

void GManagerBase::ReleaseStreamingBuffers()
{
    delete[] mTempLoadData;
    mTempLoadData = nullptr;
    mTempLoadDataSize = 0;
}

// Unloads the transient vaults together, one step at a time across the table, instead of finishing
// one vault before the next. The collections are released in a single walk of the gameplay class
// between the dereferencing and the devaulting. The resident vault is left alone.
void GManagerBase::UnloadTransientVaults()
{
    GVault* resident = nullptr;
    for (unsigned int i = 0; i < mVaultCount; ++i) {
        if (mVaults[i].IsTransient()) continue;
        bAssertMsg(resident == nullptr,
                   "Invalid assumption in code:  there is only one resident gameplay vault");
        resident = &mVaults[i];
    }
    unsigned int numCollections = 0;
    for (unsigned int i = 0; i < mVaultCount; ++i) {
        if (!mVaults[i].IsTransient()) continue;
        // The count is taken before the vault is dereferenced, and the sum becomes the capacity of
        // the list in ReleaseTransientCollections.
        numCollections += mVaults[i].GetCollectionCount();
        mVaults[i].UnloadDereference();
    }
    ReleaseTransientCollections(numCollections);
    for (unsigned int i = 0; i < mVaultCount; ++i) {
        if (mVaults[i].IsTransient()) mVaults[i].UnloadDevault();
    }
    AfterUnloadTransientVaults();
}

bool GManagerBase::IsTransientSource(const Attrib::Vault* source) const
{
    for (unsigned int i = 0; i < mVaultCount; ++i) {
        if (mVaults[i].IsTransient() && mVaults[i].GetAttribVault() != nullptr && mVaults[i].GetAttribVault() == source)
            return true;
    }
    return false;
}

// Must run before UnloadDevault, because IsTransientSource recognises a collection by comparing
// its source with the attribute vaults still held in the table.
void GManagerBase::ReleaseTransientCollections(unsigned int numCollections)
{
    // The class may have come with the core vault, after the manager looked.
    Attrib::Database* db = Attrib::Database::sThis;
    Attrib::Class* gameplay = mGameplayClass != nullptr ? mGameplayClass
                              : db != nullptr          ? db->GetClass(Attrib::Gen::gameplay::ClassKey())
                                                       : nullptr;
    if (gameplay == nullptr || numCollections == 0) return;
    // Gathered first: releasing a collection changes the table being walked.
    Attrib::Collection** list = static_cast<Attrib::Collection**>(
        operator new[](numCollections * sizeof(Attrib::Collection*), kMemCategory_Attrib, "CollectionPtr", 0));
    unsigned int collectionIndex = 0;
    for (unsigned int key = gameplay->GetFirstCollection(); key != 0; key = gameplay->GetNextCollection(key)) {
        Attrib::Collection* collection = gameplay->GetCollection(key);
        if (collection == nullptr || !IsTransientSource(collection->GetSource())) continue;
        bAssertMsg(collectionIndex < numCollections, "collectionIndex <= numCollections");
        // The list has room for numCollections pointers and no more, so this stops the walk where
        // the assert doesn't.
        if (collectionIndex >= numCollections) break;
        list[collectionIndex++] = collection;
    }
    for (unsigned int i = 0; i < collectionIndex; ++i) {
        list[i]->Release();
        Attrib::Database::sThis->CollectGarbage();
    }
    delete[] list;
}

// Reads the vault's data into a slot and its load data into the shared buffer, then registers it
// from both. A failed read returns before the vault is changed. During gameplay the runtime
// instances are connected again afterwards, since the new vault may bring collections they refer
// to.
void GManagerBase::LoadVaultSync(GVault* vault)
{
    unsigned char* buffer = GetAvailableVaultBuffer(vault);
    if (!ReadVaultData(vault, buffer, mTempLoadData)) return;
    vault->mSourceFile = mVaultPackFileName;
    vault->InitTransient(buffer, mTempLoadData);
    if (mInGameplay) ConnectRuntimeInstances();
}

void GManagerBase::ReleasePackImage()
{
    delete[] reinterpret_cast<unsigned char*>(mLoadingPackImage);
    mLoadingPackImage = nullptr;
    mLoadingPackImageSize = 0;
}

// The vaults hold pointers into the name strings, so they are destroyed before the strings are
// freed. Clearing the count as well makes a second call harmless.
void GManagerBase::ReleaseVaultTable()
{
    for (unsigned int i = 0; i < mVaultCount; ++i) mVaults[i].~GVault();
    delete[] reinterpret_cast<unsigned char*>(mVaults);
    delete[] mVaultNameStrings;
    mVaults = nullptr;
    mVaultNameStrings = nullptr;
    mVaultCount = 0;
}
