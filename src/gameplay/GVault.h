// One gameplay vault of the gameplay pack: its place in the pack, the memory
// its attribute data and gameplay objects need, and its load state.
// Interim: the record, its flags and sizes; the load and unload steps enter
// the call log and register no attribute vault, until vault streaming is built.
#pragma once

#include "core/CoreTypes.h"

struct AttribVaultPackEntry;
struct AttribVaultPackImage;
class GObjectBlock;
class GRaceBin;
namespace Attrib {
class Vault;
}

class GVault {
public:
    static constexpr u32 kFlag_Resident = 0x1;
    static constexpr u32 kFlag_RaceBin = 0x2;

    GVault(AttribVaultPackEntry* entry, const char* name);

    void LoadResident(AttribVaultPackImage* image);
    void PreloadTransient(AttribVaultPackImage* image, u64 userId);
    void SetUserID(u64 userId);
    void FinalizePreloading();
    void InitTransient(GRaceBin* bin, bool load);
    void LoadSyncTransient();
    void CreateGameplayObjects();
    void DestroyGameplayObjects();
    void UnloadDereference();
    void UnloadCollections();
    void UnloadDevault();

    const char* GetName() const { return mVaultName; }
    Attrib::Vault* GetAttribVault() const { return mVault; }
    u32 GetObjectCount() const { return mGameObjCount; }
    u32 GetCollectionCount() const { return mCollectionCount; }
    // The slot bytes a transient vault needs (0 for the resident one).
    u32 GetFootprint() const { return IsTransient() ? mGameObjSize + mBinSize + mAttribObjSize : 0; }
    u32 GetDataOffset() const { return mBinOffset; }
    u32 GetDataSize() const { return mBinSize; }
    u32 GetLoadDataOffset() const { return mVltOffset; }
    u32 GetLoadDataSize() const { return mVltSize; }
    bool IsLoaded() const { return mVault != nullptr; }
    bool IsResident() const { return (mFlags & kFlag_Resident) != 0; }
    bool IsTransient() const { return !IsResident(); }
    void AddFlag(u32 bits) { mFlags |= bits; }
    bool IsFlagSet(u32 bits) const { return (mFlags & bits) != 0; }

    Attrib::Vault* mVault = nullptr;
    const char* mVaultName = nullptr;
    u32 mFlags = 0;
    u32 mBinOffset = 0;
    u32 mBinSize = 0;
    u32 mVltOffset = 0;
    u32 mVltSize = 0;
    u32 mAttribObjSize = 0;
    u32 mGameObjSize = 0;
    u32 mGameObjCount = 0;
    u32 mCollectionCount = 0;
    GObjectBlock* mGameObjBlock = nullptr;
};
