// Race bins: their vault, world races, barriers and progress.
#include "gameplay/GRaceBin.h"

#include "core/DataError.h"
#include "core/Korb.hpp"
#include "gameplay/GManager.h"
#include "gameplay/GRaceDatabase.h"
#include "gameplay/GVault.h"
#include "main/GameFlow.h"
#include "world/WCollisionAssets.h"
#include "world/WRoadNetwork.h"

namespace {
// Ties a bin's attribute record to its vault, its world races and its progress. The constructor
// looks up the vault the record names and marks it as a race bin's. Progress is a single count of
// races won, either recounted from the career's scores or carried through a save as two bytes.
// Texts absent from the record come back empty instead of null, so they can be read without a
// check.
const char* Text(const Attrib::StringKey& key) { return key.GetString() != nullptr ? key.GetString() : ""; }
}

GRaceBin::GRaceBin(unsigned int key) : mBinRecord(key, 0), mChildVault(nullptr), mStats{0}
{
    const char* child = Text(mBinRecord.gameplayvault());
    // A bin may name no vault; it then keeps a null child vault, which users of GetChildVault must
    // allow for.
    if (child[0] == '\0') return;
    mChildVault = GManagerBase::Get()->FindVault(child);
    // The bin's record names a vault the gameplay pack does not hold: the pack is damaged.
    if (mChildVault == nullptr) {
        bDataError(GVault::SourceFileOf(key), "race bin", "its gameplay vault \"%s\" is not in the pack", child);
    }
    SetRaceBinFlag(mChildVault);
}

unsigned int GRaceBin::GetWorldRaceHash(unsigned int index) const
{
    bAssert(index < this->mBinRecord.Num_WorldRaces());
    GRaceParameters* race = GRaceDatabase::Get().GetRaceFromKey(mBinRecord.WorldRaces(index).mCollectionKey);
    return race != nullptr ? race->GetEventHash() : 0;
}

const char* GRaceBin::GetCup() const { return Text(mBinRecord.CupName()); }
const char* GRaceBin::GetCity() const { return Text(mBinRecord.CityName()); }

// The collision assets take the scenery groups' exclusion flags, then the
// road network its barriers.
void GRaceBin::EnableBarriers()
{
    // Without collision assets this step is skipped, and the road network still resolves its
    // barriers.
    if (WCollisionAssets::sWCollisionAssets != nullptr) WCollisionAssets::sWCollisionAssets->SetExclusionFlags();
    WRoadNetwork::ResolveBarriers();
}

void GRaceBin::DisableBarriers()
{
    RedoTopologyAndSceneryGroups();
    WRoadNetwork::ResetBarriers();
    WRoadNetwork::ResetRaceSegments();
}

// Saved most significant byte first, as the console keeps it.
unsigned int GRaceBin::Serialize(unsigned char* out) const
{
    // 300 wins are written as the bytes 1 and 44, and Deserialize puts them together as 1 * 256 +
    // 44. The caller's buffer needs room for kSerializedBytes.
    out[0] = static_cast<unsigned char>(mStats.mRacesWon >> 8);
    out[1] = static_cast<unsigned char>(mStats.mRacesWon);
    return kSerializedBytes;
}

unsigned int GRaceBin::Deserialize(const unsigned char* in)
{
    mStats.mRacesWon = static_cast<unsigned short>((in[0] << 8) | in[1]);
    return kSerializedBytes;
}

void GRaceBin::RefreshProgress()
{
    GRaceDatabase& db = GRaceDatabase::Get();
    unsigned int won = 0;
    for (unsigned int i = 0; i < GetWorldRaceCount(); ++i) {
        const unsigned int hash = GetWorldRaceHash(i);
        // A hash of 0 means that the database lacks the race, so there is no score to look up.
        if (hash == 0) continue;
        const GRaceSaveInfo* info = db.GetScoreInfo(hash);
        const unsigned int owned = GRaceDatabase::kCompleted_ContextCareer_Owned |
                                   GRaceDatabase::kCompleted_ContextCareer_Dominated;
        // Either flag is enough, and a race with both still counts once.
        if (info != nullptr && (info->mFlags & owned) != 0) ++won;
    }
    mStats.mRacesWon = static_cast<unsigned short>(won);
}
