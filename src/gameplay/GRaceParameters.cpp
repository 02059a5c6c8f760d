// Race parameters: the race record's getters, the index record and vault loading.
#include "gameplay/GRaceParameters.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "attrib/AttribAlloc.h"
#include "attrib/AttribHash.h"
#include "attrib/gen/AttribGen.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "gameplay/GActivity.h"
#include "gameplay/GManager.h"
#include "gameplay/GRaceDatabase.h"
#include "gameplay/GRuntimeInstance.h"
#include "gameplay/GTrafficMarker.h"
#include "gameplay/GVault.h"
#include "main/Startup.h"
#include "world/TimeOfDay.h"

namespace {

// A string attribute's text; empty when it is unset.
const char* StringOrEmpty(const Attrib::StringKey& key) { return key.GetString() != nullptr ? key.GetString() : ""; }

// One spelling a race record may use for its type, paired with the type it stands for. GetRaceType
// compares the whole name with case, so "Drag" would not match "drag".
struct RaceTypeName {
    const char* name;
    GRace::Type type;
};
// Searched in this order.
const RaceTypeName kRaceTypeNames[GRace::kRaceType_NumTypes] = {
    {"circuit", GRace::kRaceType_Circuit},
    {"p2p", GRace::kRaceType_P2P},
    {"drag", GRace::kRaceType_Drag},
    {"speedtrap", GRace::kRaceType_SpeedTrap},
    {"checkpointrace", GRace::kRaceType_Checkpoint},
    {"timedcircuit", GRace::kRaceType_TimedCircuit},
    {"eliminationrace", GRace::kRaceType_EliminationRace},
    {"driftchallenge", GRace::kRaceType_DriftChallenge},
    {"timeattack", GRace::kRaceType_TimeAttack},
    {"teamrace", GRace::kRaceType_TeamRace},
};

// The lowest time of day that counts as sunset; midday runs from 0 up to but not including it.
// GenerateIndex and the sunset and midday getters share it, so that an index record and a plain
// record sort a race the same way.
constexpr float kSunsetTimeOfDay = 0.8f;

// Does nothing for a null vault or one that is already loaded, which lets the getters go through
// EnsureLoaded on every call and lets a race have no parent or no child vault.
void LoadTransient(GVault* vault)
{
    if (vault != nullptr && !vault->IsLoaded()) vault->LoadSyncTransient();
}

}  // namespace

// Builds the record in memory from the attribute allocator, so it must be destroyed through
// DeleteRecord and never with a plain delete.
Attrib::Gen::gameplay* GRaceParameters::NewRecord(unsigned int key)
{
    void* memory = Attrib::Alloc(sizeof(Attrib::Gen::gameplay), "GRaceParameters");
    return new (memory) Attrib::Gen::gameplay(key, 0);
}

void GRaceParameters::DeleteRecord(Attrib::Gen::gameplay* record)
{
    // Null is a normal input here: the destructor passes it when NotifyParentVaultUnloading has
    // already dropped the record.
    if (record == nullptr) return;
    // Placement new has no matching delete, so the destructor is run by hand before the memory
    // goes back with the same size and tag that NewRecord gave.
    record->~gameplay();
    Attrib::Free(record, sizeof(Attrib::Gen::gameplay), "GRaceParameters");
}

// Works in a fixed order: bind the record, fill the index from it, then look up the vaults. Both
// vault pointers are still null while the index is filled, so the Loaded() calls made on the way
// load nothing and read the record as it stands.
GRaceParameters::GRaceParameters(unsigned long key, GRaceIndexData* index)
    : mIndex(nullptr), mRaceRecord(NewRecord(static_cast<unsigned int>(key))), mParentVault(nullptr),
      mChildVault(nullptr)
{
    if (index != nullptr) {
        // mIndex is set only after this call. While it is null the getters answer from the record;
        // set earlier, they would read back the index that is just being filled.
        GenerateIndex(index);
        mIndex = index;
    }
    GManagerBase* manager = GManagerBase::Get();
    const char* child = StringOrEmpty(mRaceRecord->gameplayvault());
    // A race that names no vault of its own keeps mChildVault null, and EnsureLoaded then deals
    // with the parent alone.
    if (child[0] != '\0') mChildVault = manager->FindVault(child);
    mParentVault = manager->FindVaultContaining(static_cast<unsigned int>(key));
    // This only reports the unexpected vault; the race is still built and keeps it as its parent.
    if (mParentVault != nullptr && mParentVault->IsTransient() && !mParentVault->IsFlagSet(GVault::kFlag_RaceBin))
        bReleasePrintf("Races may only have a race bin as a transient parent vault\n");
}

// Frees the record but only forgets the index, which belongs to whoever passed it to the
// constructor.
GRaceParameters::~GRaceParameters()
{
    DeleteRecord(mRaceRecord);
    mRaceRecord = nullptr;
    mIndex = nullptr;
}

// Copies the answers of the race's own getters into the index. It relies on mIndex being null, so
// that each getter computes its value from the record, and it does not set mIndex itself; the
// constructor does that afterwards.
void GRaceParameters::GenerateIndex(GRaceIndexData* index)
{
    if (index == nullptr) return;
    // With an index already in place the getters would answer from that one instead of the record,
    // so a second run is refused and the given index is left untouched.
    if (mIndex != nullptr) {
        bReleasePrintf("Attempting to index a race more than once\n");
        return;
    }
    // Clears the padding and the tail of mEventID as well, so no stale bytes remain in the index.
    std::memset(static_cast<void*>(index), 0, sizeof(*index));
    index->mKey = GetCollectionKey();
    index->mRaceHash = GetEventHash();
    index->mLocalizationTag = static_cast<short>(GetLocalizationTag());
    index->mLength = GetRaceLengthMeters();
    // Stored in a packed 16-bit form, so the cash read back through GetCashValue can differ
    // slightly from the record's figure.
    index->mCash = GetCashValue();
    // Laps and racers are kept in one byte each, so only counts from 0 to 255 survive the trip
    // through the index.
    index->mNumLaps = static_cast<unsigned char>(GetNumRaceLaps());
    index->mNumRacers = static_cast<unsigned char>(GetNumRacers());
    // Stores the finished level from 0 to 3, not the record's raw density, which is why
    // GetCopDensity can return the index value unchanged.
    index->mCopDensity = static_cast<signed char>(GetCopDensity());
    // The field is signed so that kRaceType_None, which is -1, reads back as -1.
    index->mRaceType = static_cast<signed char>(GetRaceType());
    index->mPlayer1CarTypeHash = GetPlayerCarTypeHash(1);
    index->mPlayer2CarTypeHash = GetPlayerCarTypeHash(2);
    index->mPlayer3CarTypeHash = GetPlayerCarTypeHash(3);
    index->mPlayer4CarTypeHash = GetPlayerCarTypeHash(4);
    index->mTrackRecord = GetTrackRecord();
    index->mRequiredRaces = static_cast<signed char>(GetRequiredRaces());
    UMath::Vector3 location;
    // The result can be ignored, as location is written in either case; a race without a place on
    // the map gets 0 and 0.
    GetTrackLocation(location);
    index->mTrackPosX = location.x;
    index->mTrackPosY = location.y;

    const float tod = GetTimeOfDay();
    unsigned int flags = 0;
    if (GetInitiallyUnlockedQuickRace()) flags |= GRaceIndexData::kFlag_AvailableQuickRace;
    if (GetIsLoopingRace()) flags |= GRaceIndexData::kFlag_LoopingRace;
    if (GetRankPlayersByPoints()) flags |= GRaceIndexData::kFlag_RankByPoints;
    if (GetRankPlayersByDistance()) flags |= GRaceIndexData::kFlag_RankByDistance;
    if (GetCopsEnabled()) flags |= GRaceIndexData::kFlag_CopsEnabled;
    if (GetScriptedCopsInRace()) flags |= GRaceIndexData::kFlag_ScriptedCops;
    if (tod > kSunsetTimeOfDay) flags |= GRaceIndexData::kFlag_SunsetRace;
    if (GetNeverInQuickRace()) flags |= GRaceIndexData::kFlag_NeverInQuickRace;
    if (GetIsTutorialRace()) flags |= GRaceIndexData::kFlag_TutorialRace;
    if (GetUsePresetRide()) flags |= GRaceIndexData::kFlag_UsePresetRide;
    // A time picks at most one of the two flags: 0.8 gives sunset, 0.5 gives midday, and a
    // negative time gives neither, which leaves the world's time alone in SetupTimeOfDay.
    if (tod >= kSunsetTimeOfDay)
        flags |= GRaceIndexData::kFlag_SunsetRace;
    else if (tod >= 0.0f)
        flags |= GRaceIndexData::kFlag_MiddayRace;
    index->mFlags = flags;
    bSafeStrCpy(index->mEventID, GetEventID(), 10);
}

void GRaceParameters::EnsureLoaded() const
{
    LoadTransient(mParentVault);
    LoadTransient(mChildVault);
}

// Drops the record before its vault goes away. Until NotifyParentVaultLoaded builds a new one,
// only the getters that the index can answer may be used; the others end in the assertion in
// Record().
void GRaceParameters::NotifyParentVaultUnloading()
{
    DeleteRecord(mRaceRecord);
    mRaceRecord = nullptr;
}

void GRaceParameters::NotifyParentVaultLoaded()
{
    // A record that is still bound is kept, so a repeated notice neither leaks it nor replaces it
    // under a caller that holds a reference.
    if (mRaceRecord != nullptr) return;
    bAssert(this->mIndex != NULL);
    // The key has to come from the index, since the old record that also knew it is gone. A race
    // without an index therefore cannot be bound again after an unload.
    mRaceRecord = NewRecord(mIndex->mKey);
}

const Attrib::Gen::gameplay& GRaceParameters::Record() const
{
    bAssert(this->mRaceRecord != NULL);
    return *mRaceRecord;
}

const Attrib::Gen::gameplay& GRaceParameters::Loaded() const
{
    // Loading comes first and the pointer is read afterwards, so a record that is bound again
    // during the load is the one returned.
    EnsureLoaded();
    return Record();
}

GActivity* GRaceParameters::GetActivity() const
{
    // The activity is looked up under the same key as the race record. With an index the key is
    // known even while the record is dropped.
    return GRuntimeInstance::FindObject<GActivity>(GetCollectionKey());
}

// ---- index first, then the record as it is ----

unsigned int GRaceParameters::GetCollectionKey() const
{
    return mIndex != nullptr ? mIndex->mKey : Record().GetCollection();
}
float GRaceParameters::GetRaceLengthMeters() const { return mIndex != nullptr ? mIndex->mLength : Record().RaceLength(); }
float GRaceParameters::GetCashValue() const
{
    return mIndex != nullptr ? static_cast<float>(mIndex->mCash) : Record().CashValue();
}
int GRaceParameters::GetLocalizationTag() const
{
    return mIndex != nullptr ? mIndex->mLocalizationTag : Record().LocalizationTag();
}
int GRaceParameters::GetNumRaceLaps() const { return mIndex != nullptr ? mIndex->mNumLaps : Record().NumLaps(); }
int GRaceParameters::GetNumRacers() const { return mIndex != nullptr ? mIndex->mNumRacers : Record().NumRacers(); }
// With an index the pointer leads into mEventID, so it is good only as long as the index lives.
const char* GRaceParameters::GetEventID() const { return mIndex != nullptr ? mIndex->mEventID : StringOrEmpty(Record().EventID()); }
float GRaceParameters::GetTrackRecord() const { return mIndex != nullptr ? mIndex->mTrackRecord : Record().TrackRecord(); }
// The index has no field for this, so the call goes to the record and may load vaults even for an
// indexed race.
int GRaceParameters::GetCareerEventIndex() const { return Loaded().CareerEventIndex(); }
int GRaceParameters::GetRequiredRaces() const
{
    // The record's value is narrowed just as GenerateIndex narrows it, so both paths agree: 200
    // comes out as -56 either way.
    return mIndex != nullptr ? mIndex->mRequiredRaces : static_cast<signed char>(Record().RequiredRaces());
}

// Always writes location, also when it returns false; the result only tells whether the place is
// off the origin.
bool GRaceParameters::GetTrackLocation(UMath::Vector3& location) const
{
    if (mIndex != nullptr) {
        location = {mIndex->mTrackPosX, mIndex->mTrackPosY, 0.0f};
    } else {
        const UMath::Vector2& position = Record().TrackPosition();
        location = {position.x, position.y, 0.0f};
    }
    return location.x != 0.0f || location.y != 0.0f;
}

// ---- index first, then the loaded record ----

unsigned int GRaceParameters::GetEventHash() const
{
    if (mIndex != nullptr) return mIndex->mRaceHash;
    // Called for its loading alone: GetEventID reads the record without loading, so the vaults
    // must be in place before the id is hashed.
    Loaded();
    return Attrib::StringHash32(GetEventID());
}

// An unset type arrives as an empty string and, like any name missing from the table, falls
// through the search to kRaceType_None.
GRace::Type GRaceParameters::GetRaceType() const
{
    if (mIndex != nullptr) return static_cast<GRace::Type>(mIndex->mRaceType);
    const char* name = StringOrEmpty(Loaded().RaceType());
    for (const RaceTypeName& entry : kRaceTypeNames) {
        if (std::strcmp(name, entry.name) == 0) return entry.type;
    }
    return GRace::kRaceType_None;
}

int GRaceParameters::GetCopDensity() const
{
    if (mIndex != nullptr) return mIndex->mCopDensity;
    const int density = Loaded().CopDensity();
    // A density of 0 means level 0 only when cops are off. With cops on it goes on to the next
    // line and gives level 1.
    if (density == 0 && !GetCopsEnabled()) return 0;
    // The record's figure is cut into thirds: 33 gives level 1, 34 and 66 give level 2, and 67 or
    // more gives level 3.
    if (density < 34) return 1;
    if (density < 67) return 2;
    return 3;
}

// Writes one yes-or-no getter from a getter name, an index flag and a record attribute.
// GenerateIndex must set the same flag from the same getter, or an indexed race will answer no
// whatever its record says.
#define INDEX_FLAG_GETTER(getter, flag, attribute)                                   \
    bool GRaceParameters::getter() const                                             \
    {                                                                                \
        if (mIndex != nullptr) return (mIndex->mFlags & GRaceIndexData::flag) != 0; \
        return Loaded().attribute();                                                 \
    }
INDEX_FLAG_GETTER(GetInitiallyUnlockedQuickRace, kFlag_AvailableQuickRace, AvailableQR)
INDEX_FLAG_GETTER(GetIsLoopingRace, kFlag_LoopingRace, IsLoopingRace)
INDEX_FLAG_GETTER(GetRankPlayersByPoints, kFlag_RankByPoints, RankPlayersByPoints)
INDEX_FLAG_GETTER(GetRankPlayersByDistance, kFlag_RankByDistance, RankPlayersByDistance)
INDEX_FLAG_GETTER(GetCopsEnabled, kFlag_CopsEnabled, CopsInRace)
INDEX_FLAG_GETTER(GetScriptedCopsInRace, kFlag_ScriptedCops, ScriptedCopsInRace)
INDEX_FLAG_GETTER(GetNeverInQuickRace, kFlag_NeverInQuickRace, NeverInQuickRace)
INDEX_FLAG_GETTER(GetIsTutorialRace, kFlag_TutorialRace, TutorialRace)
INDEX_FLAG_GETTER(GetUsePresetRide, kFlag_UsePresetRide, UsePresetRide)
#undef INDEX_FLAG_GETTER

bool GRaceParameters::GetIsSunsetRace() const
{
    if (mIndex != nullptr) return (mIndex->mFlags & GRaceIndexData::kFlag_SunsetRace) != 0;
    // Uses the same inclusive limit as the index flags, so exactly 0.8 is sunset here too.
    return GetTimeOfDay() >= kSunsetTimeOfDay;
}

bool GRaceParameters::GetIsMiddayRace() const
{
    if (mIndex != nullptr) return (mIndex->mFlags & GRaceIndexData::kFlag_MiddayRace) != 0;
    const float tod = GetTimeOfDay();
    // A negative time is neither midday nor sunset.
    return tod >= 0.0f && tod < kSunsetTimeOfDay;
}

// ---- the loaded record ----

float GRaceParameters::GetTimeLimit() const { return Loaded().TimeLimit(); }
float GRaceParameters::GetTimeOfDay() const { return Loaded().TOD(); }
int GRaceParameters::GetTrafficDensity() const { return Loaded().TrafficLevel(); }
void GRaceParameters::GetIntroNISPosOffset(UMath::Vector3& offset) const { offset = Loaded().IntroNISPosOffset(); }
float GRaceParameters::GetIntroNISRotOffset() const { return Loaded().IntroNISRotOffset(); }
bool GRaceParameters::GetNoPostRaceScreen() const { return Loaded().NoPostRaceScreen(); }
bool GRaceParameters::GetIsRollingStart() const { return Loaded().RollingStart(); }
bool GRaceParameters::GetCheckpointsVisible() const { return Loaded().CheckpointsVisible(); }
bool GRaceParameters::GetGrandPrix() const { return Loaded().GrandPrixRace(); }
float GRaceParameters::GetInitialPlayerSpeed() const { return Loaded().InitialPlayerSpeed(); }
float GRaceParameters::GetPlayerCarPerformance() const { return Loaded().PlayerCarPerformance(); }
float GRaceParameters::GetStartTime() const { return Loaded().StartTime(); }
float GRaceParameters::GetStartPercent() const { return Loaded().StartPercent(); }
float GRaceParameters::GetCTKDistanceOffset() const { return Loaded().CTKDistanceOffset(); }
float GRaceParameters::GetCTKLapDistance() const { return Loaded().CTKLapDistance(); }
float GRaceParameters::GetTargetBronze() const { return Loaded().TargetBronze(); }
float GRaceParameters::GetTargetSilver() const { return Loaded().TargetSilver(); }
float GRaceParameters::GetTargetGold() const { return Loaded().TargetGold(); }
float GRaceParameters::GetTargetBestLapTime() const
{
    float time = 0.0f;
    // The call reports whether the race has the attribute, so time is used only when it was really
    // filled in.
    return Loaded().TargetBestLapTime(time) ? time : 0.0f;
}
int GRaceParameters::GetTargetStylePoints() const
{
    int points = 0;
    return Loaded().TargetStylePoints(points) ? points : 0;
}
const char* GRaceParameters::GetPlayer1CarType() const { return StringOrEmpty(Loaded().Player1CarType()); }
const char* GRaceParameters::GetPlayer2CarType() const { return StringOrEmpty(Loaded().Player2CarType()); }
const char* GRaceParameters::GetPlayer3CarType() const { return StringOrEmpty(Loaded().Player3CarType()); }
const char* GRaceParameters::GetPlayer4CarType() const { return StringOrEmpty(Loaded().Player4CarType()); }
const char* GRaceParameters::GetTrafficPattern() const { return StringOrEmpty(Loaded().TrafficPattern()); }
const char* GRaceParameters::GetRaceOverNISWin() const { return StringOrEmpty(Loaded().RaceOverNISWin()); }
const char* GRaceParameters::GetCountdownNIS() const { return StringOrEmpty(Loaded().CountdownNIS()); }
const char* GRaceParameters::GetGrandPrixNextEvent() const { return StringOrEmpty(Loaded().GrandPrixNextEvent()); }
int GRaceParameters::GetTrackNumber() const { return Loaded().TrackNumber(); }

const char* GRaceParameters::GetPlayerCarType(int racer) const
{
    switch (racer) {
    case 1: return GetPlayer1CarType();
    case 2: return GetPlayer2CarType();
    case 3: return GetPlayer3CarType();
    case 4: return GetPlayer4CarType();
    // Null marks a racer number out of range. A racer from 1 to 4 whose car is unset gets an empty
    // string instead, and GetPlayerCarTypeHash depends on this difference.
    default: return nullptr;
    }
}

unsigned int GRaceParameters::GetPlayerCarTypeHash(int racer) const
{
    const char* name = GetPlayerCarType(racer);
    if (name == nullptr) return static_cast<unsigned int>(-1);
    // The front end knows preset cars by their upper-case name hash.
    return GetUsePresetRide() ? bStringHashUpper(name) : Attrib::StringHash32(name);
}

// When the race is neither sunset nor midday, the world's current time is left as it is.
void GRaceParameters::SetupTimeOfDay() const
{
    if (GetIsSunsetRace())
        SetCurrentTimeOfDay(0.9f);
    else if (GetIsMiddayRace())
        SetCurrentTimeOfDay(0.0f);
}

bool GRaceParameters::GetIsAvailable(GRace::Context context) const
{
    // The override comes before every other test, so it also opens excluded races, races barred
    // from quick race, and contexts that otherwise always answer false.
    if (UnlockAllThings) return true;
    GRaceDatabase& db = GRaceDatabase::Get();
    const unsigned int hash = GetEventHash();
    switch (context) {
    case GRace::kRaceContext_Career:
        return db.CheckRaceScoreFlags(hash, GRaceDatabase::kUnlocked_Career) && !db.IsRaceExcluded(hash);
    case GRace::kRaceContext_QuickRace:
        // Applies to quick race alone; a race with this flag can still be available in the career.
        if (GetNeverInQuickRace()) return false;
        return db.CheckRaceScoreFlags(hash, GRaceDatabase::kUnlocked_QuickRace) && !db.IsRaceExcluded(hash);
    default:
        return false;
    }
}

// ---- markers ----

void GRaceParameters::GetMarkerPosition(unsigned int markerKey, UMath::Vector3& position)
{
    const Attrib::Gen::gameplay marker(markerKey, 0);
    position = GameplayPointToWorld(marker.Position());
}

void GRaceParameters::GetMarkerDirection(unsigned int markerKey, UMath::Vector3& direction)
{
    const Attrib::Gen::gameplay marker(markerKey, 0);
    direction = GameplayDirection(marker.Rotation());
}

// Returns the live marker object, unlike GetStartPosition, which needs only the marker's record.
// The result is null, with a message, when the race names no start or the object is not found, so
// callers must check it.
GMarker* GRaceParameters::GetStartMarker() const
{
    const unsigned int key = Loaded().racestart().mCollectionKey;
    GMarker* marker = key != 0 ? GRuntimeInstance::FindObject<GMarker>(key) : nullptr;
    if (marker == nullptr) bReleasePrintf("Tried to get start moarker and failed!\n");
    return marker;
}

void GRaceParameters::GetStartPosition(UMath::Vector3& position) const
{
    const unsigned int key = Loaded().racestart().mCollectionKey;
    // A key of 0 means that no marker is named. The output is cleared first, so such a race gives
    // the origin instead of leaving the caller's old value.
    position = {0.0f, 0.0f, 0.0f};
    if (key != 0) GetMarkerPosition(key, position);
}

void GRaceParameters::GetStartDirection(UMath::Vector3& direction) const
{
    const unsigned int key = Loaded().racestart().mCollectionKey;
    direction = {0.0f, 0.0f, 0.0f};
    if (key != 0) GetMarkerDirection(key, direction);
}

void GRaceParameters::GetFinishPosition(UMath::Vector3& position) const
{
    const unsigned int key = Loaded().racefinish().mCollectionKey;
    // Without a finish the caller gets the origin, which looks like a real place; HasFinishLine
    // tells the two apart.
    position = {0.0f, 0.0f, 0.0f};
    if (key != 0) GetMarkerPosition(key, position);
}

void GRaceParameters::GetFinishDirection(UMath::Vector3& direction) const
{
    const unsigned int key = Loaded().racefinish().mCollectionKey;
    direction = {0.0f, 0.0f, 0.0f};
    if (key != 0) GetMarkerDirection(key, direction);
}

bool GRaceParameters::HasFinishLine() const { return Loaded().racefinish().mCollectionKey != 0; }

GTrigger* GRaceParameters::GetFinishTrigger() const
{
    // Reads the record without loading the vaults, so the race should already be loaded when this
    // is called.
    const unsigned int key = Record().racefinish().mCollectionKey;
    return key != 0 ? GRuntimeInstance::FindObject<GTrigger>(key) : nullptr;
}

unsigned int GRaceParameters::GetNumCheckpoints() const { return Loaded().Num_Checkpoint(); }
unsigned int GRaceParameters::GetNumShortcuts() const { return Loaded().Num_Shortcuts(); }
int GRaceParameters::GetNumScriptedCars() const { return static_cast<int>(Loaded().Num_ScriptedCars()); }
int GRaceParameters::GetNumOpponents() const { return static_cast<int>(Loaded().Num_Opponents()); }
unsigned int GRaceParameters::GetNumberOfTrafficSpawners() const { return Loaded().Num_TrafficSpawners(); }
int GRaceParameters::GetNumSpeedTrapMarkers() const { return static_cast<int>(Loaded().Num_SpeedTrapList()); }

// The index must be below GetNumCheckpoints. An entry that names no marker gives the origin, and
// nothing tells the caller so.
void GRaceParameters::GetCheckpointPosition(unsigned int index, UMath::Vector3& position) const
{
    bAssert(index < this->GetNumCheckpoints());
    const unsigned int key = Loaded().Checkpoint(index).mCollectionKey;
    position = {0.0f, 0.0f, 0.0f};
    if (key != 0) GetMarkerPosition(key, position);
}

void GRaceParameters::GetCheckpointDirection(unsigned int index, UMath::Vector3& direction) const
{
    bAssert(index < this->GetNumCheckpoints());
    const unsigned int key = Loaded().Checkpoint(index).mCollectionKey;
    direction = {0.0f, 0.0f, 0.0f};
    if (key != 0) GetMarkerDirection(key, direction);
}

bool GRaceParameters::GetSpeedTrapMarkerPosition(int index, UMath::Vector3& position) const
{
    // Here a bad index is an ordinary answer rather than an assertion: negative, past the end or
    // without a marker all return false and leave position untouched.
    if (index < 0 || index >= GetNumSpeedTrapMarkers()) return false;
    const unsigned int key = Loaded().SpeedTrapList(static_cast<unsigned int>(index)).mCollectionKey;
    if (key == 0) return false;
    GetMarkerPosition(key, position);
    return true;
}

bool GRaceParameters::GetSpeedTrapMarkerDirection(int index, UMath::Vector3& direction) const
{
    // The range is tested while index is still signed, so a negative value is turned away before
    // the cast could make it a huge unsigned one.
    if (index < 0 || index >= GetNumSpeedTrapMarkers()) return false;
    const unsigned int key = Loaded().SpeedTrapList(static_cast<unsigned int>(index)).mCollectionKey;
    if (key == 0) return false;
    GetMarkerDirection(key, direction);
    return true;
}

// Gives the live character, found by the key in the race's list; the index must be below
// GetNumScriptedCars.
GCharacter* GRaceParameters::GetScriptedCar(unsigned int index) const
{
    bAssert(index < (unsigned)GetNumScriptedCars());
    return GRuntimeInstance::FindObject<GCharacter>(Loaded().ScriptedCars(index).mCollectionKey);
}

GCharacter* GRaceParameters::GetOpponentChar(unsigned int index) const
{
    bAssert(index < (unsigned)GetNumOpponents());
    return GRuntimeInstance::FindObject<GCharacter>(Loaded().Opponents(index).mCollectionKey);
}

GTrafficMarker* GRaceParameters::GetTrafficMarker(unsigned int Index) const
{
    // The lines below use mRaceRecord directly, so the load and the check that a record exists
    // must happen here first.
    Loaded();
    bAssert(Index < this->mRaceRecord->Num_TrafficSpawners());
    return GRuntimeInstance::FindObject<GTrafficMarker>(mRaceRecord->TrafficSpawners(Index).mCollectionKey);
}

GMarker* GRaceParameters::GetShortcut(unsigned int index) const
{
    Loaded();
    bAssert(index < this->mRaceRecord->Num_Shortcuts());
    return GRuntimeInstance::FindObject<GMarker>(mRaceRecord->Shortcuts(index).mCollectionKey);
}

int GRaceParameters::GetDisabledSelectionSetCount() const
{
    // The count is read without loading the vaults, while the name getters load them first.
    return static_cast<int>(Record().Num_DisableSelectionSet());
}
int GRaceParameters::GetEnabledSelectionSetCount() const { return static_cast<int>(Record().Num_EnableSelectionSet()); }

const char* GRaceParameters::GetDisabledSelectionSetName(int index) const
{
    // The index is cast to unsigned below, so callers must keep it at 0 or above as well as under
    // the count.
    bAssert(index < this->GetDisabledSelectionSetCount());
    return StringOrEmpty(Loaded().DisableSelectionSet(static_cast<unsigned int>(index)));
}

const char* GRaceParameters::GetEnabledSelectionSetName(int index) const
{
    bAssert(index < this->GetEnabledSelectionSetCount());
    return StringOrEmpty(Loaded().EnableSelectionSet(static_cast<unsigned int>(index)));
}

unsigned int GRaceParameters::GetBarrierCount() const { return Record().Num_Barriers(); }

// The sign of an entry holds the flip and its size the barrier number: -12 gives
// "BARRIER_SPLINE_12" here and true from GetBarrierIsFlipped. The buffer must hold the 15
// characters of the prefix, up to 10 digits and the terminator, 26 in all.
void GRaceParameters::GetBarrierName(unsigned int index, char* out) const
{
    bAssert(index < this->GetBarrierCount());
    // Repeats the range test as a plain return, so that out stays unwritten even where the
    // assertion does not stop the program.
    if (index >= GetBarrierCount()) return;
    const int entry = Loaded().Barriers(index);
    std::sprintf(out, "BARRIER_SPLINE_%d", entry < 0 ? -entry : entry);
}

bool GRaceParameters::GetBarrierIsFlipped(unsigned int index) const
{
    if (index >= GetBarrierCount()) return false;
    // Entry 0 has no negative form, so barrier 0 can never be marked as flipped.
    return Loaded().Barriers(index) < 0;
}
