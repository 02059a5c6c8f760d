// The world map data interface: the one instance, walks over the career's
// tracks, the race-type table and the lock rules.
#include "database/DALWorldMap.h"

#include "core/Korb.hpp"
#include "frontend/FEManagerServices.h"
#include "gameplay/GCareer.h"
#include "gameplay/GRaceDatabase.h"
#include "main/Startup.h"

namespace {

// The front end's quick-race modes.
bool WorldMapInQuickRaceMode()
{
    FEManager* fe = FEManager::mInstance;
    // Without a front end this is false, and GetIsTrackLocked then follows its career rules.
    return fe != nullptr && (fe->IsGameMode(3) || fe->IsGameMode(9));
}

GCareerElementSet<GCareerTrack>* WorldMapCareerTracks()
{
    GCareer* career = GCareer::Get();
    // Points into the career object, not at a copy, so a handle that keeps it depends on the
    // career staying alive.
    return career != nullptr ? &career->mTracks : nullptr;
}

}  // namespace

// Each row's position equals its mRaceType. TableType hands out a type that callers use directly
// as an index, so rows must stay in this order. Types 0, 7, 8 and 9 carry the same values, and so
// do 1 and 6.
const WorldMapRaceIconInfo DALWorldMap::sWorldMapRaceIconInfo[kNumRaceTypes] = {
    {0, 0x400, "MMICON_SPRINT_%d", 0, static_cast<int>(0x2521E5EBu)},
    {1, 0x80, "MMICON_CIRCUIT_%d", static_cast<int>(0x3CA2DDB6u), static_cast<int>(0xE9638D3Eu)},
    {2, 0x1000, "MMICON_DRAG_%d", 0, static_cast<int>(0xAAAB31E9u)},
    {3, 0x2000, "MMICON_SPEEDTRAP_%d", static_cast<int>(0xB9544C5Cu), static_cast<int>(0xA8D75A33u)},
    {4, 0x40, "MMICON_CHECKPOINT_%d", 0, 0},
    {5, 0x80, "MMICON_TIMED_CIRCUIT_%d", 0, 0},
    {6, 0x80, "MMICON_CIRCUIT_%d", static_cast<int>(0x3CA2DDB6u), static_cast<int>(0xE9638D3Eu)},
    {7, 0x400, "MMICON_SPRINT_%d", 0, static_cast<int>(0x2521E5EBu)},
    {8, 0x400, "MMICON_SPRINT_%d", 0, static_cast<int>(0x2521E5EBu)},
    {9, 0x400, "MMICON_SPRINT_%d", 0, static_cast<int>(0x2521E5EBu)},
};

// The instance made last is the one that Get returns.
DALWorldMap::DALWorldMap(int interfaceIndex) : DALInterface(interfaceIndex) { sInstance = this; }

DALWorldMap::~DALWorldMap()
{
    // Cleared only while it still names this object, so destroying an older instance leaves a
    // newer one reachable.
    if (sInstance == this) sInstance = nullptr;
}

DALWorldMap* DALWorldMap::Get()
{
    // The message doesn't stop the call: null is still returned, and callers must test for it.
    if (sInstance == nullptr) bReleasePrintf("\nERROR! DALWorldMap should be instantiated from the DALManager.");
    return sInstance;
}

// Shared answer of the inherited operations that have no handle to work with: it logs and refuses.
bool DALWorldMap::KeepsState()
{
    bReleasePrintf("\nDALWorldMap does not use this method as state needs to be kept between calls");
    return false;
}

bool DALWorldMap::GetInt(int valueType, int& out, int param1, int, int)
{
    if (!IsInterfaceValid(valueType, -1, -1, -1)) return false;
    if (valueType != 9022 && valueType != 9023)
        return ReportInvalidValueType("DAL_WORLDMAP", "GetInt", valueType);
    // Here param1 is a race type, not a race hash. A type outside 0 to 9 matches no row, so the
    // call returns false and out stays as it was.
    for (const WorldMapRaceIconInfo& info : sWorldMapRaceIconInfo) {
        if (info.mRaceType != param1) continue;
        out = valueType == 9022 ? info.mNameKey : info.mModeIconKey;
        return true;
    }
    return false;
}

// ---- walking -----------------------------------------------------------------

bool DALWorldMap::GetFirstTrack(DALWorldMapHandle& handle, bool keepSet)
{
    // With keepSet the caller must already have put a set into the handle; a null set ends the
    // walk at once.
    if (!keepSet) handle.mPtrTrackSet = WorldMapCareerTracks();
    if (handle.mPtrTrackSet == nullptr) return false;
    handle.mTrackIterator = GCareerElementIterator<GCareerTrack>(handle.mPtrTrackSet->mMap);
    // An empty set fails here before mPtrTrack is written, so the result must be tested before the
    // track is used.
    if (!handle.mTrackIterator.IsValid()) return false;
    handle.mPtrTrack = *handle.mTrackIterator;
    return true;
}

bool DALWorldMap::GetNextTrack(DALWorldMapHandle& handle)
{
    // A walk has to be started by GetFirstTrack and still be on a track; calling again after the
    // end trips this assertion.
    bAssertMsg(handle.mTrackIterator.IsValid(), "wmHandle.mTrackIterator.IsValid()");
    if (!handle.mTrackIterator.IsValid()) return false;
    handle.mTrackIterator.Advance();
    // Stepping past the last track sets the pointer to null, so the handle stands on none.
    handle.mPtrTrack = handle.mTrackIterator.IsValid() ? *handle.mTrackIterator : nullptr;
    return handle.mPtrTrack != nullptr;
}

bool DALWorldMap::GetTrack(DALWorldMapHandle& handle, unsigned long key)
{
    handle.mPtrTrackSet = WorldMapCareerTracks();
    // The key is looked up directly, so any walk in progress is dropped. The handle can then be
    // asked for values but not advanced with GetNextTrack.
    handle.mTrackIterator = GCareerElementIterator<GCareerTrack>();
    handle.mPtrTrack = handle.mPtrTrackSet != nullptr ? handle.mPtrTrackSet->Find(key) : nullptr;
    return handle.mPtrTrack != nullptr;
}

// Compares the key of each track's race, where GetTrackFromKey compares the track's own. On a
// match the walk stops there, so GetNextTrack can carry on from it. Tracks without a race are
// passed over.
bool DALWorldMap::GetTrackFromGRaceParameterKey(DALWorldMapHandle& handle, unsigned long key)
{
    for (bool more = GetFirstTrack(handle, false); more; more = GetNextTrack(handle)) {
        const GRaceParameters* race = handle.mPtrTrack->GetRaceParameters();
        if (race != nullptr && race->GetCollectionKey() == key) return true;
    }
    return false;
}

bool DALWorldMap::GetTrackFromKey(DALWorldMapHandle& handle, unsigned long key)
{
    for (bool more = GetFirstTrack(handle, false); more; more = GetNextTrack(handle))
        if (handle.mPtrTrack->GetCollection() == key) return true;
    return false;
}

bool DALWorldMap::IsOwned(unsigned int hash)
{
    // Without a race database the answer is false, and the same holds for IsDominated.
    return GRaceDatabase::Exists() &&
           GRaceDatabase::Get().CheckRaceScoreFlags(hash, GRaceDatabase::kCompleted_ContextCareer_Owned);
}

bool DALWorldMap::IsDominated(unsigned int hash)
{
    return GRaceDatabase::Exists() &&
           GRaceDatabase::Get().CheckRaceScoreFlags(hash, GRaceDatabase::kCompleted_ContextCareer_Dominated);
}

// ---- shared by the value operations ----------------------------------------------

bool DALWorldMap::NeedsTrack(const DALWorldMapHandle& handle)
{
    // The assertion reports the mistake, and the returned flag lets the caller back out.
    bAssertMsg(handle.mPtrTrack != nullptr, "wmHandle.mPtrTrack");
    return handle.mPtrTrack != nullptr;
}

GRaceParameters* DALWorldMap::RaceOf(DALWorldMapHandle& handle, unsigned int h)
{
    // A nonzero hash wins, and the handle's track isn't looked at; only a hash of 0 requires one.
    if (h != 0) return GRaceDatabase::Exists() ? GRaceDatabase::Get().GetRaceFromHash(h) : nullptr;
    return NeedsTrack(handle) ? handle.mPtrTrack->GetRaceParameters() : nullptr;
}

int DALWorldMap::TableType(DALWorldMapHandle& handle, unsigned int h)
{
    const GRaceParameters* race = RaceOf(handle, h);
    const int type = race != nullptr ? race->GetRaceType() : -1;
    // Type 9 is kept, while 10 becomes -1, the same answer as for no race at all. Callers test for
    // a negative value before they index the table.
    return type >= 0 && type < kNumRaceTypes ? type : -1;
}

bool DALWorldMap::GetIsTrackLocked(DALWorldMapHandle& handle, unsigned int h)
{
    const bool unlockAll = UnlockAllThings != 0;
    if (!WorldMapInQuickRaceMode()) {
        // Outside quick race the hash is ignored: the unlock-all switch opens everything, and
        // otherwise a missing or unavailable track counts as locked.
        if (unlockAll) return false;
        return !NeedsTrack(handle) || !handle.mPtrTrack->GetIsAvailable();
    }
    GRaceDatabase* db = GRaceDatabase::Exists() ? &GRaceDatabase::Get() : nullptr;
    if (h != 0) {
        GRaceParameters* race = db != nullptr ? db->GetRaceFromHash(h) : nullptr;
        // These bars come before the unlock-all switch, so it can't open a race that is kept out
        // of quick race. A race found here also implies that db isn't null.
        if (race == nullptr || race->GetNeverInQuickRace() || db->IsRaceExcluded(h)) return true;
        UMath::Vector3 position;
        // A race with no place on the map stays locked even with everything unlocked; only the
        // success of the call matters, not the position.
        if (!db->GetLocationForMap(h, position)) return true;
        return !unlockAll && !db->IsQuickRaceUnlocked(h);
    }
    if (!NeedsTrack(handle)) return true;
    const GRaceParameters* race = handle.mPtrTrack->GetRaceParameters();
    if (race == nullptr || race->GetNeverInQuickRace()) return true;
    if (unlockAll) return false;
    const unsigned int hash = race->GetEventHash();
    const bool won = IsOwned(hash) || IsDominated(hash);
    // Both conditions are needed: a track that is available but whose race is neither owned nor
    // dominated stays locked.
    return !(handle.mPtrTrack->GetIsAvailable() && won);
}
