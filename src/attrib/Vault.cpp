// Attribute vaults: the chunk walk, dependency resolution, pointer fix-ups,
// exports through their policies, and de-initialisation.
#include "attrib/Vault.h"

#include "attrib/AttribAlloc.h"
#include "attrib/Database.h"
#include "attrib/ExportPolicies.h"
#include "core/containers/XVector.h"

#include <algorithm>
#include <cstring>

namespace Attrib {

namespace {
const char kVaultTag[] = "Attrib::Vault";
const char kBlocksTag[] = "Attrib::DataBlocks";
const char kIDsTag[] = "Attrib::AssetIDs";

// Vaults alive, for fix-ups that point at another vault's export.
xcore::xvector<Vault*, _kCategoryIndex_Attrib, 0>& LoadedVaults()
{
    static xcore::xvector<Vault*, _kCategoryIndex_Attrib, 0> sVaults;
    return sVaults;
}

unsigned int ChunkSize(const unsigned int* chunk) { return chunk[1]; }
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
    AddRef(vaultID);
    // Walk the chunks; a chunk whose size does not fit ends the walk.
    const unsigned char* image = static_cast<const unsigned char*>(data);
    unsigned int pos = 0;
    while (image != nullptr && pos + 8 <= bytes) {
        const unsigned int* chunk = reinterpret_cast<const unsigned int*>(image + pos);
        const unsigned int size = ChunkSize(chunk);
        if (size < 8 || size > bytes - pos) break;
        switch (chunk[0]) {
        case kVaultChunk_Vers:
            if (size >= 16) std::memcpy(&mVersion, chunk + 2, 8);
            break;
        case kVaultChunk_DepN:
            if (size >= 12) {
                mDependencies = chunk + 3;
                mNumDependencies = std::min(chunk[2], (size - 12) / 4);
            }
            break;
        case kVaultChunk_PtrN:
            mPointers = chunk;
            break;
        case kVaultChunk_ExpN:
            if (size >= 12) {
                mExports = reinterpret_cast<const ExportEntry*>(chunk + 3);
                mNumLoadedExports = std::min(chunk[2], (size - 12) / static_cast<unsigned int>(sizeof(ExportEntry)));
            }
            break;
        default:
            break;
        }
        pos += size;
    }
    for (unsigned int i = 0; i < mNumLoadedExports; ++i) {
        // An export whose data lies outside the image is dropped.
        const ExportEntry& e = mExports[i];
        if (e.mDataOffset > bytes || e.mDataBytes > bytes - e.mDataOffset) continue;
        IExportPolicy* policy = mExportMgr->GetExportPolicy(e.mType);
        if (policy != nullptr && policy->IsExported(e.mType)) ++mNumAllocExports;
    }
    const unsigned int blocks = mNumDependencies + mNumAllocExports;
    if (blocks != 0) {
        mDepData = static_cast<DataBlock*>(Alloc(blocks * sizeof(DataBlock), kBlocksTag));
        mDepIDs = static_cast<unsigned int*>(Alloc(blocks * sizeof(unsigned int), kIDsTag));
        std::memset(mDepData, 0, blocks * sizeof(DataBlock));
        std::memset(mDepIDs, 0, blocks * sizeof(unsigned int));
        for (unsigned int i = 0; i < mNumDependencies; ++i) mDepIDs[i] = mDependencies[i];
        mExportData = mDepData + mNumDependencies;
        mExportIDs = mDepIDs + mNumDependencies;
    }
    if (mNumDependencies != 0) {
        mDepData[0].Set(data, kind, bytes);
        mResolvedCount = 1;
    }
    LoadedVaults().push_back(this);
}

Vault::~Vault()
{
    if (mInited && !mDeinited) Deinitialize(false);
    auto& loaded = LoadedVaults();
    loaded.erase(std::remove(loaded.begin(), loaded.end(), this), loaded.end());
    const unsigned int blocks = mNumDependencies + mNumAllocExports;
    if (mDepData != nullptr) Free(mDepData, blocks * sizeof(DataBlock), kBlocksTag);
    if (mDepIDs != nullptr) Free(mDepIDs, blocks * sizeof(unsigned int), kIDsTag);
}

Vault* Vault::FindByAssetID(unsigned int assetID)
{
    if (assetID == 0) return nullptr;
    for (Vault* v : LoadedVaults())
        if (v->GetAssetID() == assetID) return v;
    return nullptr;
}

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
    const bool was = block.IsResolved();
    block.Set(data, kind, bytes);
    if (!was && block.IsResolved()) ++mResolvedCount;
}

unsigned int Vault::CountExportInstances(unsigned int typeID) const
{
    unsigned int n = 0;
    for (unsigned int i = 0; i < mNumLoadedExports; ++i)
        if (mExports[i].mType == typeID) ++n;
    return n;
}

void Vault::ApplyFixups()
{
    if (mPointers == nullptr) return;
    const unsigned int count = (ChunkSize(mPointers) - 8) / static_cast<unsigned int>(sizeof(PtrRef));
    const PtrRef* refs = reinterpret_cast<const PtrRef*>(mPointers + 2);
    unsigned char* base = nullptr;
    unsigned int baseSize = 0;
    for (unsigned int i = 0; i < count; ++i) {
        const PtrRef& ref = refs[i];
        if (ref.mPtrType < PtrRef::kNull || ref.mPtrType > PtrRef::kVaultExport) break;
        if (ref.mPtrType == PtrRef::kSetBase) {
            base = nullptr;
            baseSize = 0;
            if (ref.mIndex < mNumDependencies) {
                base = static_cast<unsigned char*>(mDepData[ref.mIndex].mData);
                baseSize = mDepData[ref.mIndex].GetSize();
            }
            continue;
        }
        // No base yet, or a slot outside the base image: nothing is written.
        if (base == nullptr || ref.mFixupOffset > baseSize || baseSize - ref.mFixupOffset < 4) continue;
        unsigned int value = 0;
        if (ref.mPtrType == PtrRef::kDepRelative) {
            const void* target = ref.mIndex < mNumDependencies ? mDepData[ref.mIndex].mData : nullptr;
            value = static_cast<unsigned int>(reinterpret_cast<uintptr_t>(target)) + ref.mOffset;
        } else if (ref.mPtrType == PtrRef::kVaultExport) {
            Vault* other = nullptr;
            if (ref.mIndex == 0) other = this;
            else if (ref.mIndex < mNumDependencies) other = FindByAssetID(mDepIDs[ref.mIndex]);
            if (other != nullptr) {
                const int slot = other->FindExportID(ref.mOffset);
                if (slot >= 0) value = static_cast<unsigned int>(reinterpret_cast<uintptr_t>(other->GetExportData(slot)));
            }
        }
        std::memcpy(base + ref.mFixupOffset, &value, 4);
    }
}

void Vault::Initialize()
{
    ApplyFixups();
    const DataBlock transient = mNumDependencies != 0 ? mDepData[0] : DataBlock{mTransientData, 0};
    const unsigned int bytes = transient.GetSize();
    for (unsigned int i = 0; i < mNumLoadedExports; ++i) {
        const ExportEntry& e = mExports[i];
        if (mNumDependencies != 0 && (e.mDataOffset > bytes || e.mDataBytes > bytes - e.mDataOffset)) continue;
        IExportPolicy* policy = mExportMgr->GetExportPolicy(e.mType);
        if (policy == nullptr) continue;
        policy->Initialize(this, e.mType, e.mID, static_cast<unsigned char*>(mTransientData) + e.mDataOffset,
                           e.mDataBytes);
    }
    if (mNumDependencies != 0) {
        if (mGC != nullptr) mGC->ReleaseData(transient.GetKind(), mDepIDs[0], transient.mData, bytes);
        mDepData[0].Set(nullptr, 0, 0);
    }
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
        for (unsigned int i = mNumExports; i-- > 0;) {
            const DataBlock& block = mExportData[i];
            IExportPolicy* policy = mExportMgr->GetExportPolicyByIndex(block.GetKind());
            if (policy != nullptr && block.mData != nullptr) {
                policy->Deinitialize(this, mExportMgr->GetExportPolicyTypeByIndex(block.GetKind()), mExportIDs[i],
                                     force);
            }
        }
    }
    if (Database::sThis != nullptr) Database::sThis->CollectGarbage();
    mDeinited = true;
    for (unsigned int i = 1; i < mNumDependencies; ++i) {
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

bool Vault::Release(unsigned int key)
{
    (void)key;
    if (mRefCount == 0) return false;
    if (--mRefCount != 0) return false;
    delete this;
    return true;
}

void Vault::Export(unsigned int type, unsigned int id, void* data, unsigned int bytes)
{
    if (mNumExports >= mNumAllocExports) return;
    const int index = mExportMgr->GetExportPolicyIndex(type);
    mExportIDs[mNumExports] = id;
    mExportData[mNumExports].Set(data, index < 0 ? 0 : static_cast<unsigned int>(index), bytes);
    ++mNumExports;
}

void Vault::ClearExport(unsigned int id)
{
    const int i = FindExportID(id);
    if (i >= 0) mExportData[i].mData = nullptr;
}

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
    return policy != nullptr &&
           policy->IsReferenced(const_cast<Vault*>(this), mExportMgr->GetExportPolicyTypeByIndex(kind), mExportIDs[i]);
}

bool Vault::ExportsReferenced() const
{
    if (mExportMgr->AnyReferences(const_cast<Vault*>(this))) return true;
    for (unsigned int i = 0; i < mNumExports; ++i)
        if (mExportData[i].mData != nullptr && IsExportReferenced(i)) return true;
    return false;
}

}  // namespace Attrib
