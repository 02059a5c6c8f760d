// Gameplay vaults (interim; see GVault.h).
#include "gameplay/GVault.h"

#include "attrib/AttribVaultPack.h"
#include "core/CallLog.h"

namespace {
u32 RoundUp16(u32 size) { return (size + 15u) & ~15u; }
}

GVault::GVault(AttribVaultPackEntry* entry, const char* name)
    : mVaultName(name), mBinOffset(entry->mBinOffset), mBinSize(RoundUp16(entry->mBinSize)),
      mVltOffset(entry->mVltOffset), mVltSize(RoundUp16(entry->mVltSize))
{
}

void GVault::LoadResident(AttribVaultPackImage* image)
{
    (void)image;
    mFlags |= kFlag_Resident;
    CallLog::Record("GVault::LoadResident %s", mVaultName);
}

void GVault::PreloadTransient(AttribVaultPackImage* image, u64 userId)
{
    (void)image;
    (void)userId;
    mAttribObjSize = mVltSize;
    mGameObjSize = 0;
    mGameObjCount = 0;
    CallLog::Record("GVault::PreloadTransient %s", mVaultName);
}

void GVault::SetUserID(u64 userId) { (void)userId; }
void GVault::FinalizePreloading() { mGameObjSize = RoundUp16(mGameObjSize); }

void GVault::InitTransient(GRaceBin* bin, bool load)
{
    (void)bin;
    CallLog::Record("GVault::InitTransient %s %d", mVaultName, load ? 1 : 0);
}

void GVault::LoadSyncTransient() { CallLog::Record("GVault::LoadSyncTransient %s", mVaultName); }
void GVault::CreateGameplayObjects() { CallLog::Record("GVault::CreateGameplayObjects %s", mVaultName); }
void GVault::DestroyGameplayObjects() { CallLog::Record("GVault::DestroyGameplayObjects %s", mVaultName); }
void GVault::UnloadDereference() { CallLog::Record("GVault::UnloadDereference %s", mVaultName); }
void GVault::UnloadCollections() { CallLog::Record("GVault::UnloadCollections %s", mVaultName); }

void GVault::UnloadDevault()
{
    mFlags &= ~kFlag_Resident;
    CallLog::Record("GVault::UnloadDevault %s", mVaultName);
}
