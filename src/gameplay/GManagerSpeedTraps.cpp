// The gameplay manager's speed traps: one record for each speed trap of the
// world, gathered from the core vault's "speedtraps" tree.
#include "gameplay/GManager.h"

#include <new>

#include "attrib/AttribHash.h"
#include "attrib/gen/AttribGen.h"
#include "core/DataError.h"
#include "core/Korb.hpp"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "gameplay/GRuntimeInstance.h"
#include "gameplay/GSpeedTrap.h"
#include "gameplay/GVault.h"

namespace {
// The keys of every descendant of "speedtraps" made from "speedtrap".
bool GatherSpeedTrapKeys(GManagerBase& manager, const char* coreFile, GManagerBase::AttribKeyList& keys)
{
    // The file name serves only the error message. The keys themselves come from the tree below
    // this root.
    Attrib::Gen::gameplay root(Attrib::StringToKey("speedtraps"), 0);
    // Every core vault holds the tree: without it the vault was damaged.
    if (!root.IsValid()) bDataError(coreFile, "speedtraps", "speedTrapRoot.IsValid(): the core vault has no speed-trap tree");
    manager.GatherInstanceKeys(root, keys, Attrib::StringToKey("speedtrap"));
    return true;
}
}  // namespace

// Runs only while no records exist, so a second call needs ReleaseSpeedTraps first. With no loaded
// vault or no keys, it leaves the count at 0 and the pointer null, which the other methods take as
// a world without traps.
void GManager::AllocateSpeedTraps()
{
    bAssertMsg(mNumSpeedTraps == 0, "this->mNumSpeedTraps == 0");
    bAssertMsg(mSpeedTraps == nullptr, "this->mSpeedTraps == NULL");
    // The traps are collections of the core vault: none before it is loaded.
    GVault* core = FindVault("gpcore");
    if (core == nullptr || !core->IsLoaded()) return;
    AttribKeyList keys;
    if (!GatherSpeedTrapKeys(*this, core->SourceFileName(), keys) || keys.empty()) return;
    mNumSpeedTraps = static_cast<unsigned int>(keys.size());
    // This is raw storage: no record exists until the loop below constructs it in place and then
    // fills it from its key.
    mSpeedTraps = static_cast<GSpeedTrap*>(
        operator new[](mNumSpeedTraps * sizeof(GSpeedTrap), kMemCategory_Gameplay, "Gameplay speed traps", 0));
    for (unsigned int i = 0; i < mNumSpeedTraps; ++i) new (&mSpeedTraps[i]) GSpeedTrap{}, mSpeedTraps[i].Init(keys[i]);
}

void GManager::ReleaseSpeedTraps()
{
    if (mSpeedTraps == nullptr && mNumSpeedTraps == 0) return;  // a world without traps
    bAssertMsg(mSpeedTraps != nullptr, "this->mSpeedTraps != NULL");
    bAssertMsg(mNumSpeedTraps > 0, "this->mNumSpeedTraps > 0");
    // The array was allocated as plain bytes, so it is released as bytes and no record destructor
    // runs.
    delete[] reinterpret_cast<unsigned char*>(mSpeedTraps);
    mSpeedTraps = nullptr;
    mNumSpeedTraps = 0;
}

// Refills the records in place without reallocating, so pointers to them stay valid.
void GManager::ResetSpeedTraps()
{
    if (mNumSpeedTraps == 0) return;
    AttribKeyList keys;
    const GVault* core = FindVault("gpcore");
    if (!GatherSpeedTrapKeys(*this, core != nullptr ? core->SourceFileName() : GVault::PackFileName(), keys)) return;
    bAssertMsg(keys.size() == mNumSpeedTraps, "keys.size() == this->mNumSpeedTraps");
    // Records past the traps the data still has keep their state.
    const unsigned int count = keys.size() < mNumSpeedTraps ? static_cast<unsigned int>(keys.size()) : mNumSpeedTraps;
    // With 10 records and 8 keys, records 0 to 7 are filled again while 8 and 9 stay as they were.
    for (unsigned int i = 0; i < count; ++i) mSpeedTraps[i].Init(keys[i]);
}

// Walks the traps one call at a time: pass null first, then the previous result, until null comes
// back. `after` must point into mSpeedTraps, since its index comes from pointer subtraction:
// record 4 resumes at 5. A binNumber of 0 accepts every bin.
GSpeedTrap* GManager::GetNextSpeedTrap(GSpeedTrap* after, bool activeOnly, unsigned int binNumber)
{
    unsigned int i = after == nullptr ? 0 : static_cast<unsigned int>(after - mSpeedTraps) + 1;
    for (; i < mNumSpeedTraps; ++i) {
        const GSpeedTrap& trap = mSpeedTraps[i];
        if (activeOnly && (trap.mFlags & GSpeedTrap::kFlag_Armed) == 0) continue;
        if (binNumber != 0 && trap.mBinNumber != binNumber) continue;
        return &mSpeedTraps[i];
    }
    return nullptr;
}

// `dest` must have room for mNumSpeedTraps records.
unsigned int GManager::SaveSpeedTraps(GSpeedTrap* dest) const
{
    for (unsigned int i = 0; i < mNumSpeedTraps; ++i) dest[i] = mSpeedTraps[i];
    return mNumSpeedTraps;
}

// Matches by trap key, not by position, so saved records may come in another order. A record whose
// key no trap has is dropped, and a trap without a saved record keeps its state.
void GManager::LoadSpeedTraps(GSpeedTrap* src, unsigned int count)
{
    for (unsigned int s = 0; s < count; ++s) {
        for (unsigned int i = 0; i < mNumSpeedTraps; ++i) {
            if (mSpeedTraps[i].mSpeedTrapKey != src[s].mSpeedTrapKey) continue;
            mSpeedTraps[i] = src[s];
            break;
        }
    }
}


void GManager::RefreshSpeedTrapIcons()
{
    for (unsigned int i = 0; i < mNumSpeedTraps; ++i)
        if (GTrigger* trigger = mSpeedTraps[i].GetTrapTrigger()) {
            if (mSpeedTraps[i].IsIconShown())
                trigger->ShowIcon();
            else
                trigger->HideIcon();
        }
}
