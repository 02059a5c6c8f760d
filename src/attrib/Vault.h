// One loaded attribute vault: the chunk walk of its transient image, pointer
// fix-ups, dependencies and the exports its policies create.
#pragma once

#include "core/CoreTypes.h"

namespace Attrib {

class ExportManager;

// Releases the images of a vault when it no longer needs them.
class IGarbageCollector {
public:
    virtual ~IGarbageCollector() {}
    virtual void ReleaseData(unsigned int kind, unsigned int assetID, void* data, unsigned int bytes) = 0;
};

// Pointer fix-up record of the "PtrN" chunk (12 bytes).
struct PtrRef {
    enum : u16 { kNull = 1, kSetBase = 2, kDepRelative = 3, kVaultExport = 4 };
    unsigned int mFixupOffset;
    u16 mPtrType;
    u16 mIndex;
    unsigned int mOffset;  // mExportID for type 4
};
static_assert(sizeof(PtrRef) == 12);

// Export entry of the "ExpN" chunk (16 bytes).
struct ExportEntry {
    unsigned int mID;
    unsigned int mType;
    unsigned int mDataBytes;
    unsigned int mDataOffset;  // from the start of the transient image
};
static_assert(sizeof(ExportEntry) == 16);

// Chunk ids of the transient image.
constexpr unsigned int kVaultChunk_Vers = 0x56657273;
constexpr unsigned int kVaultChunk_DepN = 0x4465704E;
constexpr unsigned int kVaultChunk_PtrN = 0x5074724E;
constexpr unsigned int kVaultChunk_ExpN = 0x4578704E;

class Vault {
public:
    // An image with its kind (top 8 bits) and size (low 24 bits).
    struct DataBlock {
        void* mData;
        unsigned int mKindSize;
        unsigned int GetKind() const { return mKindSize >> 24; }
        unsigned int GetSize() const { return mKindSize & 0xFFFFFF; }
        void Set(void* data, unsigned int kind, unsigned int size)
        {
            mData = data;
            mKindSize = (kind << 24) | (size & 0xFFFFFF);
        }
        bool IsResolved() const { return mData != nullptr && GetKind() != 0; }
    };

    // A walk that stops at a damaged chunk keeps what it found before it;
    // loaders check the image with CheckImage first.
    Vault(ExportManager& exportManager, unsigned int vaultID, void* data, unsigned int bytes, unsigned int kind,
          IGarbageCollector* gc);
    // A vault never initialised still gives back every image it was handed.
    ~Vault();
    Vault(const Vault&) = delete;
    Vault& operator=(const Vault&) = delete;

    static void* operator new(size_t bytes);
    static void operator delete(void* block, size_t bytes);

    // Asset ids of dependencies 1..n-1; count receives n-1.
    const unsigned int* GetDependencyList(unsigned int& count) const;
    bool IsAssetDependency(unsigned int i) const;
    void ResolveDependency(unsigned int i, void* data, unsigned int bytes, unsigned int kind);
    unsigned int CountExportInstances(unsigned int typeID) const;

    // Null when the transient image of vault vaultID can be loaded: its
    // chunks tile it, "DepN" (entry 0 the image itself) and "ExpN" are there
    // with their counts inside their chunks, every export record lies in the
    // image and the vault's blocks fit the attribute memory; else what is wrong.
    static const char* CheckImage(const void* data, unsigned int bytes, unsigned int vaultID);
    // With the dependencies resolved: applies the pointer fix-ups, each
    // checked against the images first, then checks every export record the
    // policies will use. Null when Initialize may run (the fix-ups are then
    // done), else what is wrong.
    const char* Prepare();
    void Initialize();
    void Deinitialize(bool force);

    void AddRef(unsigned int key = 0);
    // Destroys the vault and returns true when the count reaches 0.
    bool Release(unsigned int key = 0);
    unsigned int GetRefCount() const { return mRefCount; }

    // Called by the export policies.
    void Export(unsigned int type, unsigned int id, void* data, unsigned int bytes);
    void ClearExport(unsigned int id);
    int FindExportID(unsigned int id) const;
    void* GetExportData(unsigned int i) const;
    unsigned int GetNumExports() const { return mNumExports; }
    bool IsExportReferenced(unsigned int i) const;
    bool ExportsReferenced() const;

    unsigned int GetUserID() const { return mUserID; }
    void SetUserID(unsigned int id) { mUserID = id; }
    u64 GetVersion() const { return mVersion; }
    bool IsInitialized() const { return mInited; }
    unsigned int GetAssetID() const { return mDepIDs != nullptr ? mDepIDs[0] : 0; }

    // The loaded vault whose transient image has this asset id, or null.
    static Vault* FindByAssetID(unsigned int assetID);

    alignas(8) u64 mVersion;
    unsigned int mUserID;
    unsigned int mRefCount;
    ExportManager* mExportMgr;
    IGarbageCollector* mGC;
    const unsigned int* mDependencies;  // "DepN" ids, until initialised
    unsigned int mNumDependencies;
    unsigned int* mDepIDs;
    DataBlock* mDepData;
    unsigned int mResolvedCount;
    const unsigned int* mPointers;  // the "PtrN" chunk (header included), until initialised
    void* mTransientData;
    const ExportEntry* mExports;  // "ExpN", until initialised
    unsigned int mNumLoadedExports;
    unsigned int mNumAllocExports;
    unsigned int mNumExports;
    DataBlock* mExportData;
    unsigned int* mExportIDs;
    bool mInited;
    bool mDeinited;

private:
    // Null, or the first fix-up that cannot be applied (the list stops there).
    const char* ApplyFixups();
    // Gives dependencies first to n-1 back through the garbage collector.
    void ReleaseDependencies(unsigned int first);
};
static_assert(sizeof(Vault) == 80);

}  // namespace Attrib
