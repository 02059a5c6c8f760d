// Attribute vaults: the chunk walk, dependency resolution, pointer fix-ups,
// exports through their policies, and de-initialisation.
#include "attrib/Vault.h"

#include "attrib/AttribAlloc.h"
#include "attrib/Database.h"
#include "attrib/ExportPolicies.h"
#include "attrib/VaultCheck.h"
#include "core/containers/XVector.h"

#include <algorithm>
#include <cstring>

namespace Attrib {

namespace {
// Turns a chunked transient image into live exports and later takes them down again. The
// constructor walks the chunks and sizes the block arrays, ResolveDependency fills in the data
// images, Prepare applies the fix-ups and checks the exports, and Initialize hands the records to
// their policies and lets the transient image go. Dependencies and exports share the block arrays,
// dependencies first, with the transient image as block 0. Deinitialize works through the exports
// backwards before it releases the data images. A static list of live vaults lets fix-ups find
// exports of vaults initialised earlier.
const char kVaultTag[] = "Attrib::Vault";
const char kBlocksTag[] = "Attrib::DataBlocks";
const char kIDsTag[] = "Attrib::AssetIDs";

// Vaults alive, for fix-ups that point at another vault's export.
xcore::xvector<Vault*, _kCategoryIndex_Attrib, 0>& LoadedVaults()
{
    // Built on first use, so it is ready even for a vault created during static initialisation.
    static xcore::xvector<Vault*, _kCategoryIndex_Attrib, 0> sVaults;
    return sVaults;
}

// A chunk starts with its id and its size in bytes, and the size includes these 8 header bytes.
unsigned int ChunkSize(const unsigned int* chunk) { return chunk[1]; }

// Bytes of one data block and one asset id, per dependency and export.
constexpr unsigned int kBlockBytes = sizeof(Vault::DataBlock) + sizeof(unsigned int);

// What the chunk walk of a transient image finds.
struct TransientChunks {
    // Stays 0 when the image has no version chunk.
    u64 mVersion = 0;
    const unsigned int* mDependencies = nullptr;  // "DepN" ids
    unsigned int mNumDependencies = 0;
    const unsigned int* mPointers = nullptr;  // the "PtrN" chunk
    const ExportEntry* mExports = nullptr;
    unsigned int mNumExports = 0;
};

// Walks the chunks of a transient image. Null when they tile it and each
// known chunk holds what its counts say, else why the walk stopped (what it
// found before that is kept).
const char* WalkChunks(const void* data, unsigned int bytes, TransientChunks& found)
{
    if (data == nullptr || bytes == 0) return "no transient image";
    const unsigned char* image = static_cast<const unsigned char*>(data);
    for (unsigned int pos = 0; pos < bytes;) {
        if (bytes - pos < 8) return VaultProblem("a chunk header cut short at offset 0x%X", pos);
        const unsigned int* chunk = reinterpret_cast<const unsigned int*>(image + pos);
        const unsigned int id = chunk[0], size = ChunkSize(chunk);
        // The minimum of 8 also keeps the walk moving, since a size of 0 would loop forever. The
        // upper bound is a subtraction so that it cannot wrap: at offset 0x10 of a 0x40-byte image
        // a chunk may have up to 0x30 bytes. Multiples of 4 keep the next header at a word
        // boundary.
        if (size < 8 || size > bytes - pos || size % 4 != 0)
            return VaultProblem("chunk 0x%08X at offset 0x%X has size 0x%X, which does not fit the 0x%X-byte image",
                                id, pos, size, bytes);
        const unsigned int room = size - 8;
        switch (id) {
        case kVaultChunk_Vers:
            if (room < 8) return VaultProblem("version chunk of 0x%X bytes", size);
            // Chunks are only word aligned, so the 8-byte version is copied rather than read in
            // place.
            std::memcpy(&found.mVersion, chunk + 2, 8);
            break;
        case kVaultChunk_DepN:
            if (found.mDependencies != nullptr) return "two dependency lists (DepN)";
            // Dividing the room avoids the overflow that multiplying an untested count could
            // cause. A chunk of 0x14 bytes has room for 12: the count and (12 - 4) / 4 = 2 ids.
            if (room < 4 || chunk[2] > (room - 4) / 4)
                return VaultProblem("dependency list (DepN) of 0x%X bytes counts %u entries", size, room < 4 ? 0 : chunk[2]);
            found.mDependencies = chunk + 3;
            found.mNumDependencies = chunk[2];
            break;
        case kVaultChunk_PtrN:
            if (found.mPointers != nullptr) return "two pointer fix-up lists (PtrN)";
            // This chunk stores no count; ApplyFixups works it out from the size, so the size must
            // be a whole number of entries.
            if (room % sizeof(PtrRef) != 0) return VaultProblem("pointer fix-up list (PtrN) of 0x%X bytes", size);
            found.mPointers = chunk;
            break;
        case kVaultChunk_ExpN:
            if (found.mExports != nullptr) return "two export lists (ExpN)";
            if (room < 4 || chunk[2] > (room - 4) / sizeof(ExportEntry))
                return VaultProblem("export list (ExpN) of 0x%X bytes counts %u entries", size, room < 4 ? 0 : chunk[2]);
            found.mExports = reinterpret_cast<const ExportEntry*>(chunk + 3);
            found.mNumExports = chunk[2];
            break;
        default:
            // Chunks with other ids are skipped by their size.
            break;
        }
        pos += size;
    }
    return nullptr;
}

// True when an export's record lies inside an image of `bytes` bytes, at a word boundary.
bool RecordInImage(const ExportEntry& e, unsigned int bytes)
{
    // The first test keeps the subtraction from wrapping. In a 0x100-byte image a record at 0xF0
    // may have up to 0x10 bytes.
    return e.mDataOffset <= bytes && e.mDataBytes <= bytes - e.mDataOffset && e.mDataOffset % 4 == 0;
}

// True when [a, a + n) and [b, b + m) share a byte.
bool Overlap(const void* a, unsigned int n, const void* b, unsigned int m)
{
    const uintptr_t x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
    // The ends are exclusive, so ranges that merely touch do not overlap: 0x100 to 0x110 and 0x110
    // to 0x120 give false.
    return x < y + m && y < x + n;
}
}  // namespace

void* Vault::operator new(size_t bytes) { return Alloc(static_cast<unsigned int>(bytes), kVaultTag); }
void Vault::operator delete(void* block, size_t bytes) { Free(block, static_cast<unsigned int>(bytes), kVaultTag); }

Vault::Vault(ExportManager& exportManager, unsigned int vaultID, void* data, unsigned int bytes, unsigned int kind,
             IGarbageCollector* gc)
    : mVersion(0), mUserID(0), mRefCount(0), mExportMgr(&exportManager), mGC(gc), mDependencies(nullptr),
      mNumDependencies(0), mDepIDs(nullptr), mDepData(nullptr), mResolvedCount(0), mPointers(nullptr),
      mTransientData(data), mExports(nullptr), mNumLoadedExports(0), mNumAllocExports(0), mNumExports(0),
      mExportData(nullptr), mExportIDs(nullptr), mInited(false), mDeinited(false)
{
    // The creator's reference: the count starts at 1, and the matching Release deletes the vault.
    AddRef(vaultID);
    TransientChunks found;
    WalkChunks(data, bytes, found);
    mVersion = found.mVersion;
    mDependencies = found.mDependencies;
    mNumDependencies = found.mNumDependencies;
    mPointers = found.mPointers;
    // Without "DepN" there is no block that knows the image's size, so its
    // exports are not used.
    if (mNumDependencies != 0) {
        mExports = found.mExports;
        mNumLoadedExports = found.mNumExports;
    }
    for (unsigned int i = 0; i < mNumLoadedExports; ++i) {
        // An export whose data lies outside the image is dropped.
        const ExportEntry& e = mExports[i];
        if (!RecordInImage(e, bytes)) continue;
        IExportPolicy* policy = mExportMgr->GetExportPolicy(e.mType);
        // Sets how many exports Export will accept. Records outside the image and types whose
        // policy does not export get no slot.
        if (policy != nullptr && policy->IsExported(e.mType)) ++mNumAllocExports;
    }
    // With 3 dependencies and 5 exports there are 8 blocks, and mExportData starts at block 3.
    const unsigned int blocks = mNumDependencies + mNumAllocExports;
    if (blocks != 0) {
        mDepData = static_cast<DataBlock*>(Alloc(blocks * sizeof(DataBlock), kBlocksTag));
        mDepIDs = static_cast<unsigned int*>(Alloc(blocks * sizeof(unsigned int), kIDsTag));
        std::memset(mDepData, 0, blocks * sizeof(DataBlock));
        std::memset(mDepIDs, 0, blocks * sizeof(unsigned int));
        // The ids are copied because the list lies in the transient image, while releases and
        // look-ups by asset id need them after that is gone.
        for (unsigned int i = 0; i < mNumDependencies; ++i) mDepIDs[i] = mDependencies[i];
        mExportData = mDepData + mNumDependencies;
        mExportIDs = mDepIDs + mNumDependencies;
    }
    if (mNumDependencies != 0) {
        // The transient image is dependency 0 and is at hand already, so it counts as resolved
        // from the start.
        mDepData[0].Set(data, kind, bytes);
        mResolvedCount = 1;
    }
    LoadedVaults().push_back(this);
}

Vault::~Vault()
{
    // An initialised vault has already let go of block 0 and takes the full way down, unless that
    // has been done. One that was never initialised still holds the transient image, so its
    // release starts at block 0.
    if (mInited && !mDeinited) Deinitialize(false);
    if (!mInited) ReleaseDependencies(0);
    auto& loaded = LoadedVaults();
    loaded.erase(std::remove(loaded.begin(), loaded.end(), this), loaded.end());
    // Must give the same sum as in the constructor, because Free is told the size of each array.
    const unsigned int blocks = mNumDependencies + mNumAllocExports;
    if (mDepData != nullptr) Free(mDepData, blocks * sizeof(DataBlock), kBlocksTag);
    if (mDepIDs != nullptr) Free(mDepIDs, blocks * sizeof(unsigned int), kIDsTag);
}

Vault* Vault::FindByAssetID(unsigned int assetID)
{
    // An id of 0 names no asset, so it must not match a vault whose own id is 0.
    if (assetID == 0) return nullptr;
    for (Vault* v : LoadedVaults())
        if (v->GetAssetID() == assetID) return v;
    return nullptr;
}

// Tests an image without changing it and before a vault is built on it. Returns null when it is
// usable, else the first problem found.
const char* Vault::CheckImage(const void* data, unsigned int bytes, unsigned int vaultID)
{
    if (reinterpret_cast<uintptr_t>(data) % 4 != 0) return "transient image not at a word boundary";
    TransientChunks found;
    if (const char* problem = WalkChunks(data, bytes, found)) return problem;
    if (found.mDependencies == nullptr) return "no dependency list (DepN)";
    if (found.mExports == nullptr) return "no export list (ExpN)";
    if (found.mNumDependencies == 0 || found.mDependencies[0] != vaultID)
        return VaultProblem("dependency 0 is 0x%08X, not the vault's own image 0x%08X",
                            found.mNumDependencies == 0 ? 0 : found.mDependencies[0], vaultID);
    // The transient image goes away after loading: nothing may depend on it.
    for (unsigned int i = 1; i < found.mNumDependencies; ++i)
        if (found.mDependencies[i] == vaultID) return VaultProblem("dependency %u is the vault's own transient image", i);
    for (unsigned int i = 0; i < found.mNumExports; ++i) {
        const ExportEntry& e = found.mExports[i];
        if (!RecordInImage(e, bytes))
            return VaultProblem("export %u: its record (0x%X bytes at 0x%X) lies outside the image", i, e.mDataBytes,
                                e.mDataOffset);
    }
    // The cast widens the sum before the multiplication, so large counts cannot wrap to a small
    // byte total.
    const u64 blockBytes = static_cast<u64>(found.mNumDependencies + found.mNumExports) * kBlockBytes;
    if (blockBytes > VaultMemoryLimit())
        return VaultProblem("%u dependencies and %u exports need more than the attribute memory",
                            found.mNumDependencies, found.mNumExports);
    return nullptr;
}

// Call it once the dependencies are resolved and before Initialize. A problem found midway leaves
// the fix-ups before it written.
const char* Vault::Prepare()
{
    // Loading writes into the data images (fix-ups, array types), so an
    // image another vault holds is no dependency of this one.
    for (unsigned int i = 1; i < mNumDependencies; ++i) {
        // Block 0 is left out on both sides: only data images are compared, and unresolved ones
        // are skipped.
        const DataBlock& mine = mDepData[i];
        if (mine.mData == nullptr) continue;
        for (const Vault* other : LoadedVaults()) {
            for (unsigned int j = 1; other != this && j < other->mNumDependencies; ++j) {
                const DataBlock& theirs = other->mDepData[j];
                if (theirs.mData != nullptr && Overlap(mine.mData, mine.GetSize(), theirs.mData, theirs.GetSize()))
                    return VaultProblem("dependency %u is a data image of another vault", i);
            }
        }
    }
    // Comes before the export check, so that the check sees the images with their pointers filled
    // in.
    if (const char* problem = ApplyFixups()) return problem;
    return CheckVaultExports(*this);
}

// Callers do not see the transient image: with 3 dependencies the count is 2, and index 0 here is
// block 1. IsAssetDependency and ResolveDependency number them the same way.
const unsigned int* Vault::GetDependencyList(unsigned int& count) const
{
    count = mNumDependencies > 0 ? mNumDependencies - 1 : 0;
    return mDepIDs != nullptr ? mDepIDs + 1 : nullptr;
}

bool Vault::IsAssetDependency(unsigned int i) const { return i + 1 < mNumDependencies && mDepIDs[i + 1] != 0; }

void Vault::ResolveDependency(unsigned int i, void* data, unsigned int bytes, unsigned int kind)
{
    if (i + 1 >= mNumDependencies) return;
    DataBlock& block = mDepData[i + 1];
    // Resolving a dependency a second time replaces its block but must not be counted again.
    const bool was = block.IsResolved();
    block.Set(data, kind, bytes);
    if (!was && block.IsResolved()) ++mResolvedCount;
}

// Reads the export list inside the transient image, so it must be called before Initialize drops
// that list.
unsigned int Vault::CountExportInstances(unsigned int typeID) const
{
    unsigned int n = 0;
    for (unsigned int i = 0; i < mNumLoadedExports; ++i)
        if (mExports[i].mType == typeID) ++n;
    return n;
}

const char* Vault::ApplyFixups()
{
    if (mPointers == nullptr) return nullptr;
    const unsigned int count = (ChunkSize(mPointers) - 8) / static_cast<unsigned int>(sizeof(PtrRef));
    const PtrRef* refs = reinterpret_cast<const PtrRef*>(mPointers + 2);
    // The lists the load still reads stay as the walk found them.
    const unsigned int* tables[3] = {mPointers, mDependencies != nullptr ? mDependencies - 3 : nullptr,
                                     mExports != nullptr ? reinterpret_cast<const unsigned int*>(mExports) - 3 : nullptr};
    // The image now being patched. It stays in force until the next kSetBase entry.
    unsigned char* base = nullptr;
    unsigned int baseSize = 0;
    const char* problem = nullptr;
    for (unsigned int i = 0; i < count && problem == nullptr; ++i) {
        const PtrRef ref = refs[i];
        // A type outside the known range ends the list without a problem. Entries behind it are
        // not applied.
        if (ref.mPtrType < PtrRef::kNull || ref.mPtrType > PtrRef::kVaultExport) break;
        if (ref.mIndex >= mNumDependencies) {
            problem = VaultProblem("fix-up %u names dependency %u of %u", i, ref.mIndex, mNumDependencies);
            break;
        }
        // Picks the image that later entries write into and writes nothing itself. After kSetBase
        // with index 1, a kDepRelative entry with index 2, mFixupOffset 0x10 and mOffset 0x40
        // stores the address of dependency 2 plus 0x40 at byte 0x10 of dependency 1.
        if (ref.mPtrType == PtrRef::kSetBase) {
            base = static_cast<unsigned char*>(mDepData[ref.mIndex].mData);
            baseSize = mDepData[ref.mIndex].GetSize();
            continue;
        }
        // No base yet (or an unresolved one): nothing is written.
        if (base == nullptr) continue;
        // All 4 bytes of the pointer must fit: in a 0x20-byte image the last valid offset is 0x1C.
        if (ref.mFixupOffset > baseSize || baseSize - ref.mFixupOffset < 4) {
            problem = VaultProblem("fix-up %u writes at 0x%X, outside its 0x%X-byte image", i, ref.mFixupOffset, baseSize);
            break;
        }
        for (const unsigned int* table : tables)
            if (table != nullptr && Overlap(base + ref.mFixupOffset, 4, table, ChunkSize(table)))
                problem = VaultProblem("fix-up %u writes into the vault's own chunk lists", i);
        // Stays null for kNull and for an export that cannot be found.
        unsigned int value = 0;
        if (ref.mPtrType == PtrRef::kDepRelative) {
            // An unresolved dependency gives a pointer relative to null.
            const DataBlock& target = mDepData[ref.mIndex];
            // An offset equal to the size is allowed, as a pointer just past the end.
            if (target.mData != nullptr && ref.mOffset > target.GetSize())
                problem = VaultProblem("fix-up %u points 0x%X into dependency %u of 0x%X bytes", i, ref.mOffset,
                                       ref.mIndex, target.GetSize());
            value = static_cast<unsigned int>(reinterpret_cast<uintptr_t>(target.mData)) + ref.mOffset;
        } else if (ref.mPtrType == PtrRef::kVaultExport) {
            // Here mOffset is an export id, not a byte offset. The other vault must be initialised
            // by now, since it has no exports before that and the pointer would be written as
            // null.
            Vault* other = ref.mIndex == 0 ? this : FindByAssetID(mDepIDs[ref.mIndex]);
            if (other != nullptr) {
                const int slot = other->FindExportID(ref.mOffset);
                if (slot >= 0) value = static_cast<unsigned int>(reinterpret_cast<uintptr_t>(other->GetExportData(slot)));
            }
        }
        if (problem == nullptr) std::memcpy(base + ref.mFixupOffset, &value, 4);
    }
    // Makes a second call return at once, so Initialize can call this again after Prepare.
    mPointers = nullptr;
    return problem;
}

void Vault::Initialize()
{
    // After Prepare the fix-ups are done and this does nothing.
    ApplyFixups();
    // Copied by value because block 0 is cleared below, while its address, size and kind are still
    // needed.
    const DataBlock transient = mNumDependencies != 0 ? mDepData[0] : DataBlock{mTransientData, 0};
    const unsigned int bytes = transient.GetSize();
    for (unsigned int i = 0; i < mNumLoadedExports; ++i) {
        const ExportEntry& e = mExports[i];
        // The same test as in the constructor, so a record that got no slot there is not handed to
        // a policy here.
        if (!RecordInImage(e, bytes)) continue;
        IExportPolicy* policy = mExportMgr->GetExportPolicy(e.mType);
        if (policy == nullptr) continue;
        policy->Initialize(this, e.mType, e.mID, static_cast<unsigned char*>(mTransientData) + e.mDataOffset,
                           e.mDataBytes);
    }
    if (mNumDependencies != 0) {
        // Only after the loop, because the records handed to the policies lie inside this image.
        if (mGC != nullptr) mGC->ReleaseData(transient.GetKind(), mDepIDs[0], transient.mData, bytes);
        mDepData[0].Set(nullptr, 0, 0);
    }
    // These pointed into the transient image and must not outlive it.
    mDependencies = nullptr;
    mPointers = nullptr;
    mExports = nullptr;
    mTransientData = nullptr;
    mInited = true;
}

void Vault::Deinitialize(bool force)
{
    if (mRefCount > 0) {
        mExportMgr->PrepareToDeinitialize(this, force);
        // Runs backwards, so later exports go before the ones they may build on. With 3 exports it
        // visits 2, 1, 0, and with none it does not run.
        for (unsigned int i = mNumExports; i-- > 0;) {
            const DataBlock& block = mExportData[i];
            // For an export the block's kind holds the policy index that Export stored.
            IExportPolicy* policy = mExportMgr->GetExportPolicyByIndex(block.GetKind());
            // An export dropped through ClearExport has null data and is not taken down twice.
            if (policy != nullptr && block.mData != nullptr) {
                policy->Deinitialize(this, mExportMgr->GetExportPolicyTypeByIndex(block.GetKind()), mExportIDs[i],
                                     force);
            }
        }
    }
    // Collects while the data images are still there; they are released below.
    if (Database::sThis != nullptr) Database::sThis->CollectGarbage();
    mDeinited = true;
    // Block 0 is left out, since Initialize has already released it.
    ReleaseDependencies(1);
}

// Without a garbage collector the blocks are only forgotten and their memory stays with its owner.
// Blocks are nulled as they go, so a second call releases nothing.
void Vault::ReleaseDependencies(unsigned int first)
{
    for (unsigned int i = first; i < mNumDependencies; ++i) {
        DataBlock& block = mDepData[i];
        if (block.mData != nullptr && mGC != nullptr)
            mGC->ReleaseData(block.GetKind(), mDepIDs[i], block.mData, block.GetSize());
        block.Set(nullptr, 0, 0);
    }
}

void Vault::AddRef(unsigned int key)
{
    (void)key;
    ++mRefCount;
}

// True means the vault has just been deleted and must not be touched again.
bool Vault::Release(unsigned int key)
{
    (void)key;
    // Keeps an unmatched release from wrapping the count.
    if (mRefCount == 0) return false;
    if (--mRefCount != 0) return false;
    delete this;
    return true;
}

void Vault::Export(unsigned int type, unsigned int id, void* data, unsigned int bytes)
{
    // Keeps writes inside the slots counted by the constructor. It also covers a vault without any
    // slots, whose arrays may be null.
    if (mNumExports >= mNumAllocExports) return;
    const int index = mExportMgr->GetExportPolicyIndex(type);
    mExportIDs[mNumExports] = id;
    mExportData[mNumExports].Set(data, index < 0 ? 0 : static_cast<unsigned int>(index), bytes);
    ++mNumExports;
}

void Vault::ClearExport(unsigned int id)
{
    const int i = FindExportID(id);
    // The slot and its id stay, so the indices of the other exports do not shift.
    if (i >= 0) mExportData[i].mData = nullptr;
}

// Returns the first match if an id occurs twice, and finds cleared exports too; their data then
// reads as null.
int Vault::FindExportID(unsigned int id) const
{
    for (unsigned int i = 0; i < mNumExports; ++i)
        if (mExportIDs[i] == id) return static_cast<int>(i);
    return -1;
}

void* Vault::GetExportData(unsigned int i) const { return i < mNumExports ? mExportData[i].mData : nullptr; }

bool Vault::IsExportReferenced(unsigned int i) const
{
    if (i >= mNumExports) return false;
    const unsigned int kind = mExportData[i].GetKind();
    IExportPolicy* policy = mExportMgr->GetExportPolicyByIndex(kind);
    // The policy takes a non-const vault, hence the cast in this const method.
    return policy != nullptr &&
           policy->IsReferenced(const_cast<Vault*>(this), mExportMgr->GetExportPolicyTypeByIndex(kind), mExportIDs[i]);
}

bool Vault::ExportsReferenced() const
{
    // The policies are asked about the vault as a whole first; only if none reports a reference
    // are the uncleared exports tested one by one.
    if (mExportMgr->AnyReferences(const_cast<Vault*>(this))) return true;
    for (unsigned int i = 0; i < mNumExports; ++i)
        if (mExportData[i].mData != nullptr && IsExportReferenced(i)) return true;
    return false;
}

}  // namespace Attrib
