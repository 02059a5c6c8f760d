// The career singleton and its career data block (see GCareer.h).
#include "gameplay/GCareer.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "attrib/AttribAlloc.h"
#include "attrib/AttribHash.h"
#include "attrib/gen/AttribGen.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "gameplay/GManager.h"
#include "gameplay/GRaceDatabase.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "gameplay/GSaveWords.h"
#include "sim/interfaces/ICopMgr.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ITrafficMgr.h"
#include "sim/interfaces/IVehicle.h"

// Keeps the career's state in one object and moves it to and from a fixed-layout save block. Init
// makes the object and resets it; loading resets it again before reading, so a refused block
// leaves reset values. Saved track flags carry no keys, which means the same track set must be in
// place when saving and loading. The career car is held by handle, and the vehicle cache methods
// use that handle to claim the car or let it go.
float GCareer::Tweak_DisableCareerDataSaving = 0.0f;
GCareer* GCareer::mObj = nullptr;

unsigned int MoviePlayOnceHashRegister[kNumPlayOnceMovies];

namespace {

// Movies with an index below this have a bit in the career's mask.
constexpr int kNumRecordedMovies = 32;

// Filled once at start-up. Entries 33 and 34 (the ninth and twelfth story
// sequences' movies) stay 0: like every entry past 31 they are never
// recorded, so an unlisted name behaves the same.
struct MovieRegisterFiller {
    MovieRegisterFiller()
    {
        char name[24];
        // Index 0 takes the name ending in 2 and index 31 the one ending in 33. The index is also
        // the bit number in the saved mask, so reordering entries would make existing saves refer
        // to other movies.
        for (int i = 0; i < kNumRecordedMovies; ++i) {
            std::snprintf(name, sizeof(name), "zyl09_fmv%d", i + 2);
            MoviePlayOnceHashRegister[i] = Attrib::StringToKey(name);
        }
        MoviePlayOnceHashRegister[32] = Attrib::StringToKey("Seq07_Restaurant");
        MoviePlayOnceHashRegister[35] = Attrib::StringToKey("ENDINGCAREER10");
        MoviePlayOnceHashRegister[36] = Attrib::StringToKey("SMS51");
        MoviePlayOnceHashRegister[37] = Attrib::StringToKey("SMS61");
    }
};
// Its constructor fills the register during static initialisation, so the object is needed
// although nothing refers to it.
const MovieRegisterFiller gMovieRegisterFiller;

// The register index of a movie, or -1 for null, empty or unlisted names.
int MovieIndex(const char* movie)
{
    if (movie == nullptr || movie[0] == '\0') return -1;
    const unsigned int key = Attrib::StringToKey(movie);
    for (int i = 0; i < kNumPlayOnceMovies; ++i)
        if (MoviePlayOnceHashRegister[i] == key) return i;
    return -1;
}

constexpr unsigned int kDefaultHeatLevels = 0xeec2271a;

// Takes the pointer by reference so that the caller's own copy becomes null and a second call does
// nothing. The object was built by placement new on attribute memory, hence the explicit
// destructor and Attrib::Free instead of delete.
void FreeHeatLevels(Attrib::Gen::geoheatlevels*& view)
{
    if (view == nullptr) return;
    view->~geoheatlevels();
    Attrib::Free(view, sizeof(Attrib::Gen::geoheatlevels), "GCareer");
    view = nullptr;
}

// Rounds up to a multiple of 16: 16 stays 16, and 17 becomes 32.
unsigned int PadTo16(unsigned int offset) { return (offset + 15u) & ~15u; }

// Byte offsets inside a career block for a track set of that many elements.
struct CareerBlockLayout {
    // With 5 tracks the flags take bytes 16 to 20, the movie mask goes at 32, and the size is 36
    // rounded up to 48. The size is computed from movieAt, so movieAt must stay declared first, as
    // members are initialised in declaration order.
    explicit CareerBlockLayout(unsigned int tracks) : movieAt(PadTo16(16 + tracks)), size(PadTo16(movieAt + 4)) {}
    static constexpr unsigned int kTracksAt = 16;
    unsigned int movieAt;
    unsigned int size;
};

// Names that would reach outside the movie folder.
bool IsPathLike(const char* name)
{
    // The name must not be null. Two dots are refused anywhere, so "a..b" fails as well.
    return std::strchr(name, '/') != nullptr || std::strchr(name, '\\') != nullptr ||
           std::strstr(name, "..") != nullptr;
}

}  // namespace

void GCareer::Init()
{
    bAssertMsg(mObj == nullptr, "GCareer::mObj == NULL");
    if (mObj != nullptr) return;
    mObj = new (kMemCategory_Gameplay, "GCareer", 0) GCareer;
    // The constructor leaves the heat levels null; this reset creates them.
    mObj->ResetCareerData();
}

GCareer::GCareer() : UCOM::Object(1), IVehicleCache(this) {}

GCareer::~GCareer()
{
    FreeHeatLevels(geoHeatLevelAttrib);
    // Only the registered career clears the pointer, so destroying another instance leaves the
    // singleton reachable. The tracks are freed afterwards by their set's own destructor.
    if (mObj == this) mObj = nullptr;
}

void GCareer::ResetCareerData()
{
    mCarClass = kRaceCar_ClassTuner;
    mCurrentEventContext = kEventContext_None;
    mCachedTrack = nullptr;
    // Freed before the new view is assigned, or each reset would leak the previous one.
    FreeHeatLevels(geoHeatLevelAttrib);
    geoHeatLevelAttrib = new (Attrib::Alloc(sizeof(Attrib::Gen::geoheatlevels), "GCareer"))
        Attrib::Gen::geoheatlevels(kDefaultHeatLevels, 0);
    mCurrentStage = 1;
    mWonAttackRaces = 0;
    mProgressionFlag = kProgressionContext_Normal;
    rivalChallengeTrack = 0;
    rivalChallengePending = false;
    mCareerPendingAcitivy = 0;
    mMoviePlayed = 0;
    // Only the handle is forgotten here; SetCareerVehicle(nullptr) would also kill the car.
    mCareerVehicle = nullptr;
    std::memset(mPendingFEMovie, 0, sizeof(mPendingFEMovie));
}

unsigned int GCareer::GetCareerDataSize() const
{
    if (Tweak_DisableCareerDataSaving != 0.0f) return 0;
    return CareerBlockLayout(static_cast<unsigned int>(mTracks.mMap.Size())).size;
}

bool GCareer::SerializeCareerData(unsigned char*& cursor, unsigned char* base, unsigned int maxSize,
                                  unsigned int& written)
{
    (void)base;
    // Success with nothing written: the cursor and `written` keep the values the caller gave them.
    if (Tweak_DisableCareerDataSaving != 0.0f) return true;
    const CareerBlockLayout layout(static_cast<unsigned int>(mTracks.mMap.Size()));
    // Checked before writing, so a block that does not fit is not written past the buffer.
    bAssertMsg(layout.size < maxSize, "career data size  > numWritten");
    // The size must be strictly smaller, so a 48-byte block is refused when maxSize is 48.
    // DeserializeCareerData applies the same test.
    if (layout.size >= maxSize) return false;
    unsigned char* block = cursor;
    // Clears the gaps too, such as bytes 4 to 7 and the padding after the flags, so no old buffer
    // contents end up in the save.
    std::memset(block, 0, layout.size);
    block[0] = kCareerDataMagic;
    block[1] = static_cast<unsigned char>(mCurrentEventContext);
    // One byte is stored, so only stages from 0 to 255 survive a save.
    block[2] = static_cast<unsigned char>(mCurrentStage);
    block[3] = static_cast<unsigned char>(mCarClass);
    PutSaveWord(block + 8, static_cast<unsigned int>(mWonAttackRaces));
    unsigned int at = CareerBlockLayout::kTracksAt;
    // Flags are written in ascending key order without keys or a count; loading matches them by
    // position alone.
    for (GCareerElementIterator<GCareerTrack> it(mTracks.mMap); it.IsValid(); it.Advance()) block[at++] = (*it)->mFlags;
    PutSaveWord(block + layout.movieAt, mMoviePlayed);
    cursor = block + layout.size;
    written = layout.size;
    return true;
}

bool GCareer::DeserializeCareerData(unsigned char*& cursor, unsigned int maxSize)
{
    if (Tweak_DisableCareerDataSaving != 0.0f) return true;
    ResetCareerData();
    const unsigned char* block = cursor;
    // The size is tested first, so an empty buffer is never read.
    if (maxSize == 0 || block[0] != kCareerDataMagic) return false;
    // A save is outside input: the whole block is checked against the bytes
    // the caller has before any of it is read.
    const CareerBlockLayout layout(static_cast<unsigned int>(mTracks.mMap.Size()));
    if (layout.size >= maxSize) {
        bReleasePrintf("career data size  > maxSize\n");
        return false;
    }
    mCurrentEventContext = block[1];
    mCurrentStage = block[2];
    mCarClass = static_cast<RaceCarClass>(block[3]);
    mWonAttackRaces = static_cast<int>(GetSaveWord(block + 8));
    unsigned int at = CareerBlockLayout::kTracksAt;
    for (GCareerElementIterator<GCareerTrack> it(mTracks.mMap); it.IsValid(); it.Advance()) (*it)->mFlags = block[at++];
    mMoviePlayed = GetSaveWord(block + layout.movieAt);
    // Moved only on success; after a refusal the caller's cursor still points at the start of the
    // block.
    cursor += layout.size;
    PostLoadData();
    return true;
}

void GCareer::SetPendingFEMovie(const char* movie)
{
    if (movie == nullptr) {
        std::memset(mPendingFEMovie, 0, sizeof(mPendingFEMovie));
        return;
    }
    // The name comes from a script and becomes a movie file name later.
    const bool fits = bStrLen(movie) < static_cast<int>(sizeof(mPendingFEMovie));
    bAssertMsg(fits, "bStrLen( movie ) < sizeof( mPendingFEMovie )");
    if (!fits || IsPathLike(movie)) {
        bReleasePrintf("Pending movie name refused: %.40s\n", movie);
        return;
    }
    bSafeStrCpy(mPendingFEMovie, movie, static_cast<int>(sizeof(mPendingFEMovie)));
}

bool GCareer::CheckPlayOnceMovieRegister(const char* movie) const
{
    const int index = MovieIndex(movie);
    // Names that are null, empty, unlisted or past the mask may always play, since no bit can
    // record them.
    if (index < 0 || index >= kNumRecordedMovies) return true;
    // A movie at index 3 uses bit value 8, so a mask of 8 returns false for it. The unsigned 1
    // keeps the shift valid for index 31.
    return (mMoviePlayed & (1u << index)) == 0;
}

void GCareer::MarkMoviePlayed(const char* movie)
{
    const int index = MovieIndex(movie);
    if (index < 0 || index >= kNumRecordedMovies) return;
    mMoviePlayed |= 1u << index;
}

void GCareer::SetCareerVehicle(ISimable* car)
{
    // Without this test, setting the current career car again would kill it.
    if (car != nullptr && car->GetInstanceHandle() == mCareerVehicle) return;
    if (mCareerVehicle != nullptr) {
        // The old car may already be gone, in which case the lookup gives null and only the handle
        // is cleared.
        if (ISimable* old = ISimable::FindInstance(mCareerVehicle)) old->Kill();
        mCareerVehicle = nullptr;
    }
    if (car != nullptr) mCareerVehicle = car->GetInstanceHandle();
}

ISimable* GCareer::GetCareerVehicle() const
{
    // Looked up on each call instead of keeping a pointer, so callers must expect null even while
    // a handle is stored.
    return mCareerVehicle != nullptr ? ISimable::FindInstance(mCareerVehicle) : nullptr;
}

eVehicleCacheResult GCareer::OnQueryVehicleCache(const IVehicle* vehicle, const IVehicleCache* asker) const
{
    const ISimable* career = GetCareerVehicle();
    if (career == nullptr || asker == nullptr || vehicle == nullptr) return VCR_DONTCARE;
    const ICopMgr* cops = nullptr;
    const ITrafficMgr* traffic = nullptr;
    const bool raceStatus = GRaceStatus::Exists() && asker == &GRaceStatus::Get();
    // Only the police, the traffic and the race status get a claim. The first two are recognised
    // by interface, the race status by its address.
    if (!asker->QueryInterface(&cops) && !asker->QueryInterface(&traffic) && !raceStatus) return VCR_DONTCARE;
    return UCOM::ComparePtr(career, vehicle) ? VCR_WANT : VCR_DONTCARE;
}

void GCareer::OnRemovedVehicleCache(IVehicle* vehicle)
{
    if (vehicle == nullptr || mCareerVehicle == nullptr) return;
    const ISimable* simable = vehicle->GetSimable();
    // Goes through SetCareerVehicle, which also kills the car if its handle can still be found.
    if (simable != nullptr && simable->GetInstanceHandle() == mCareerVehicle) SetCareerVehicle(nullptr);
}

void GCareer::ResolveQuickRaceUnlocks()
{
    if (!GRaceDatabase::Exists()) return;
    GRaceDatabase& db = GRaceDatabase::Get();
    for (GCareerElementIterator<GCareerTrack> it(mTracks.mMap); it.IsValid(); it.Advance()) {
        const GCareerTrack* track = *it;
        // Tracks pass only if their race already has the career unlock, so the lasting effect of
        // the loop is to open those races for quick race.
        if (!track->GetIsAvailable()) continue;
        const GRaceParameters* race = db.GetRaceFromKey(track->GetRaceActivityKey());
        if (race == nullptr) continue;
        const unsigned int hash = race->GetEventHash();
        GRaceSaveInfo* score = db.GetScoreInfo(hash);
        if (score == nullptr || db.IsRaceExcluded(hash)) continue;
        score->mFlags |= GRaceDatabase::kUnlocked_Career;
        // Flags are only added, so repeating the call changes nothing and never locks a race
        // again.
        if (!race->GetNeverInQuickRace()) score->mFlags |= GRaceDatabase::kUnlocked_QuickRace;
    }
}

void GCareer::ResolveTerritoryEvent()
{
    // The unlocks come first because the icons are refreshed to match them.
    ResolveQuickRaceUnlocks();
    if (GManagerBase::mObj != nullptr) GManager::Get().RefreshEngageTriggerIcons();
}

void GCareer::RivalChallengeRejected(unsigned long crew, unsigned long track)
{
    (void)crew;
    (void)track;
    ResolveTerritoryEvent();
}

GCareerTrack* GCareer::GetTrackByRaceParameter(GRaceParameters* race)
{
    if (race == nullptr) return nullptr;
    if (mCachedTrack != nullptr && mCachedTrack->GetRaceActivityKey() == race->GetCollectionKey()) return mCachedTrack;
    // The career knows a race by its event id, so the record's event id
    // picks the race its tracks are matched against.
    const Attrib::Gen::gameplay record(race->GetCollectionKey(), 0);
    // A valid record replaces the race passed in with the one its event id names. If that lookup
    // fails the result is null, with no return to the original race; an invalid record keeps the
    // original.
    if (record.IsValid()) {
        race = GRaceDatabase::Exists() ? GRaceDatabase::Get().GetRaceFromName(record.EventID().GetString()) : nullptr;
        if (race == nullptr) return nullptr;
    }
    for (GCareerElementIterator<GCareerTrack> it(mTracks.mMap); it.IsValid(); it.Advance())
        if ((*it)->GetRaceActivityKey() == race->GetCollectionKey()) return *it;
    return nullptr;
}

bool GCareer::IsPlayerWinner() const
{
    if (!GRaceStatus::Exists()) return false;
    const GRacerInfo* winner = GRaceStatus::Get().GetWinningPlayerInfo();
    // A race with no winner yet, or a winner without a car, counts as not won by a player.
    return winner != nullptr && winner->GetSimable() != nullptr && winner->GetSimable()->IsPlayer();
}
