// One gameplay vault of the gameplay pack: its registration with the
// attribute database, the memory its attribute data and gameplay objects
// need, the making and unmaking of its object block, and its release.
// The resident vault ("gpcore") stays loaded for the whole run; transient
// vaults are measured once from the pack image, then streamed into a slot.
#pragma once

#include "core/CoreTypes.h"

struct AttribVaultPackEntry;
struct AttribVaultPackImage;
class GObjectBlock;
namespace Attrib {
class Vault;
}

class GVault {
public:
    static constexpr u32 kFlag_Resident = 0x1;
    static constexpr u32 kFlag_RaceBin = 0x2;

    GVault(AttribVaultPackEntry* entry, const char* name);
    ~GVault();
    GVault(const GVault&) = delete;
    GVault& operator=(const GVault&) = delete;

    void LoadResident(AttribVaultPackImage* image);
    // Registers a transient vault from the pack image to measure it.
    void PreloadTransient(AttribVaultPackImage* image, u64 userId);
    void SetUserID(u64 userId);
    // Completes the object storage size; the resident vault gets its storage.
    void FinalizePreloading();
    // Registers a streamed transient vault from its slot; its footprint.
    unsigned int InitTransient(unsigned char* slot, unsigned char* loadData);
    // Streams this vault in now through the gameplay manager.
    void LoadSyncTransient();
    void CreateGameplayObjects();
    void DestroyGameplayObjects();
    // The three steps of unloading, always in this order.
    void UnloadDereference();
    void UnloadCollections();
    void UnloadDevault();

    const char* GetName() const { return mVaultName; }
    // The gameplay pack the vaults are streamed from, as data errors name it
    // (null without a manager).
    static const char* PackFileName();
    // The file the vault holding the collection was read from, else the pack's.
    static const char* SourceFileOf(unsigned int collectionKey);
    // The file this vault's loaded images were read from: the pack image read
    // at start-up (the compressed twin) or, for a streamed vault, the plain pack.
    const char* SourceFileName() const;
    Attrib::Vault* GetAttribVault() const { return mVault; }
    u32 GetObjectCount() const { return mGameObjCount; }
    u32 GetCollectionCount() const { return mCollectionCount; }
    // The slot bytes a transient vault needs: objects, data and attributes.
    u32 GetFootprint() const;
    u32 GetDataOffset() const { return mBinOffset; }
    u32 GetDataSize() const { return mBinSize; }
    u32 GetLoadDataOffset() const { return mVltOffset; }
    u32 GetLoadDataSize() const { return mVltSize; }
    GObjectBlock* GetObjectBlock() const { return mGameObjBlock; }
    bool IsLoaded() const { return mVault != nullptr; }
    bool IsResident() const { return (mFlags & kFlag_Resident) != 0; }
    bool IsTransient() const { return !IsResident(); }
    void AddFlag(u32 bits) { mFlags |= bits; }
    bool IsFlagSet(u32 bits) const { return (mFlags & bits) != 0; }

    // Stops at the first unload (a developer's break point).
    static bool breakWhenVaultUnloaded;

    Attrib::Vault* mVault;
    const char* mVaultName;
    u32 mFlags;
    unsigned char* mBinResidentData;
    u32 mBinOffset;
    u32 mBinSize;
    u32 mVltOffset;
    u32 mVltSize;
    u32 mAttribObjSize;
    u32 mAttribAllocChecksum;
    unsigned char* mAttribTransientData;
    u32 mGameObjSize;
    u32 mGameObjCount;
    u32 mCollectionCount;
    GObjectBlock* mGameObjBlock;
    unsigned char* mGameObjData;
    u32 mAssetID;
    // The file the manager read the loaded images from (its own storage).
    const char* mSourceFile = nullptr;

private:
    // The ".bin" and ".vlt" names of the vault.
    void BinName(char (&name)[128]) const;
    void VltName(char (&name)[128]) const;
    // Registers the data image and the vault (its collection count to
    // `collections`); false, with the failure's message, when either fails.
    bool Register(unsigned char* bin, unsigned char* vlt, unsigned int& collections, const char* dataFailure,
                  const char* vaultFailure);
};
