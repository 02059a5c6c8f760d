// The race database: races and bins from the gameplay class, custom races,
// the start-up race and the score table.
#include "gameplay/GRaceDatabase.h"

#include <cstring>
#include <new>

#include "attrib/AttribHash.h"
#include "attrib/Class.h"
#include "attrib/Collection.h"
#include "attrib/Database.h"
#include "core/Korb.hpp"
#include "database/memcard/MemcardManager.h"
#include "gameplay/GActivity.h"
#include "gameplay/GManager.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GVault.h"
#include "main/Startup.h"
#include "platform/gamefile/bFile.h"

// Keeps the game's races, race bins, custom races, queued race and score table behind one
// singleton. Construction walks the gameplay class for bins, then races, and then sizes and seeds
// the score table from the races found, so that order matters. Lookups run over the static races
// first and the custom ones after them. Scores are found by event hash in a table that hands out
// entries on first use. The save functions turn bins and scores into big-endian bytes and check
// sizes before they change anything on the way back.
GRaceDatabase* GRaceDatabase::mObj = nullptr;

namespace {

// Returns raw memory: no constructors run, so callers must build the elements with placement new
// or fill the bytes themselves. A count of 0 still asks for one byte.
template <typename T>
T* AllocArray(unsigned int count, const char* name, unsigned int align = 16)
{
    return static_cast<T*>(
        operator new[](count > 0 ? count * sizeof(T) : 1, kMemCategory_Gameplay, name, 0, align, 0));
}

// Counterpart of AllocArray. It destroys the first `count` elements and then releases the block,
// so `count` must be the number actually constructed. A count of 0 releases memory whose elements
// need no destructor.
template <typename T>
void FreeArray(T* array, unsigned int count)
{
    if (array == nullptr) return;
    for (unsigned int i = 0; i < count; ++i) array[i].~T();
    operator delete[](static_cast<void*>(array));
}

// Stores the low 16 bits, high byte first whatever the host's byte order: 0x1234 becomes 0x12,
// 0x34. Higher bits are dropped, and `at` needs no alignment because bytes are written singly.
void Put16(unsigned char* at, unsigned int value)
{
    at[0] = static_cast<unsigned char>(value >> 8);
    at[1] = static_cast<unsigned char>(value);
}
unsigned int Get16(const unsigned char* at) { return (static_cast<unsigned int>(at[0]) << 8) | at[1]; }
// Writes the high half first, so 0x12345678 is stored as 12 34 56 78. Get32 reverses it.
void Put32(unsigned char* at, unsigned int value)
{
    Put16(at, value >> 16);
    Put16(at + 2, value & 0xffff);
}
unsigned int Get32(const unsigned char* at) { return (Get16(at) << 16) | Get16(at + 2); }

// Copies the bit pattern rather than converting the value, so 1.0f gives 0x3F800000. Using memcpy
// avoids reading a float through an integer pointer, which the language does not allow.
unsigned int FloatBits(float value)
{
    unsigned int bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

}  // namespace

// ---- life ----

void GRaceDatabase::Init()
{
    bAssertMsg(GRaceDatabase::mObj == NULL, "GRaceDatabase::mObj == NULL");
    // mObj is assigned only after the constructor returns, so code that runs during construction
    // cannot reach the database through Get().
    mObj = new (kMemCategory_Gameplay, "GRaceDatabase", 0) GRaceDatabase();
}

GRaceDatabase& GRaceDatabase::Get()
{
    bAssertMsg(mObj, "mObj");
    return *mObj;
}

void GRaceDatabase::Shutdown()
{
    delete mObj;
    mObj = nullptr;
}

GRaceDatabase::GRaceDatabase()
    : mRaceCountStatic(0), mRaceCountDynamic(0), mRaceIndex(nullptr), mRaceParameters(nullptr), mRaceCustom{},
      mBinCount(0), mBins(nullptr), mGameplayClass(nullptr), mStartupRace(nullptr),
      mStartupRaceContext(GRace::kRaceContext_QuickRace), mNumInitialUnlocks(0), mInitialUnlockHash(nullptr),
      mRaceScoreInfo(nullptr), mBinWasUnlocked(false), newTracksUnlocked(false)
{
    // Without an attribute database the class stays null, and the bin and race builders then
    // return early, leaving both counts at 0.
    Attrib::Database* db = Attrib::Database::sThis;
    mGameplayClass = db != nullptr ? db->GetClass(Attrib::Gen::gameplay::ClassKey()) : nullptr;
    bServiceFileSystem();
    BuildBinList();
    bServiceFileSystem();
    BuildRaceList();
    bServiceFileSystem();
    // Needs the finished race list: the table has one entry per static race and is seeded from
    // their hashes and unlock settings.
    BuildScoreList();
    MemcardManager* memcard = MemcardManager::spInstance;
    // The version hashes the race index, so it can only be computed once the races are built. A
    // number the memory card manager already holds is kept, with 0 meaning not yet set.
    if (memcard != nullptr && memcard->mRaceDBVersionNumber == 0) memcard->mRaceDBVersionNumber = ComputeVersion();
}

GRaceDatabase::~GRaceDatabase()
{
    // Marks the queued race as given up by its owner, so that ClearStartupRace destroys it instead
    // of only dropping the pointer.
    if (mStartupRace != nullptr) mStartupRace->mFreedByOwner = true;
    ClearStartupRace();
    while (mRaceCountDynamic > 0) DestroyCustomRace(mRaceCustom[mRaceCountDynamic - 1]);
    // Goes before the index, because each parameters object was handed a pointer to its index
    // record when it was built.
    FreeArray(mRaceParameters, mRaceCountStatic);
    // Count 0 because the index records were zero-filled in place and never constructed one by
    // one. The score table below is released the same way.
    FreeArray(mRaceIndex, 0);
    FreeArray(mBins, mBinCount);
    FreeArray(mRaceScoreInfo, 0);
}

// A race is a record whose Template() is 0 and that has the "race" collection somewhere above it.
// The whole parent chain is walked, so a race derived through intermediate records still counts,
// while "race" itself does not because the walk starts at its parent.
bool GRaceDatabase::IsRace(unsigned int key) const
{
    const Attrib::Gen::gameplay record(key, 0);
    if (record.Template() != 0) return false;
    const unsigned int race = Attrib::StringHash32("race");
    for (const Attrib::Collection* c = record.GetConstCollection() != nullptr ? record.GetConstCollection()->GetParent()
                                                                              : nullptr;
         c != nullptr; c = c->GetParent()) {
        if (c->GetKey() == race) return true;
    }
    return false;
}

// Unlike IsRace, this looks at the direct parent only, so a record two levels below "race_bin" is
// not a bin.
bool GRaceDatabase::IsBin(unsigned int key) const
{
    const Attrib::Gen::gameplay record(key, 0);
    return record.GetParent() == Attrib::StringHash32("race_bin");
}

// Walks the class twice, first to count and then to construct, so the bins sit in one block that
// never has to grow. GetBin hands out pointers into that block.
void GRaceDatabase::BuildBinList()
{
    if (mGameplayClass == nullptr) return;
    unsigned int count = 0;
    for (unsigned int key = mGameplayClass->GetFirstCollection(); key != 0; key = mGameplayClass->GetNextCollection(key))
        count += IsBin(key) ? 1 : 0;
    mBins = AllocArray<GRaceBin>(count, "Gameplay race bin list");
    for (unsigned int key = mGameplayClass->GetFirstCollection(); key != 0; key = mGameplayClass->GetNextCollection(key)) {
        if (IsBin(key)) new (&mBins[mBinCount++]) GRaceBin(key);
    }
}

void GRaceDatabase::BuildRaceList()
{
    mRaceCountDynamic = 0;
    for (GRaceCustom*& slot : mRaceCustom) slot = nullptr;
    if (mGameplayClass == nullptr) return;
    unsigned int count = 0;
    // The count has to be known before anything is built: each race keeps company with an index
    // record by address, so neither array may move afterwards.
    for (unsigned int key = mGameplayClass->GetFirstCollection(); key != 0;
         key = mGameplayClass->GetNextCollection(key)) {
        bServiceFileSystem();
        count += IsRace(key) ? 1 : 0;
    }
    mRaceIndex = AllocArray<GRaceIndexData>(count, "Gameplay race index");
    std::memset(static_cast<void*>(mRaceIndex), 0, count * sizeof(GRaceIndexData));
    mRaceParameters = AllocArray<GRaceParameters>(count, "Gameplay race tracking");
    // The bound on mRaceCountStatic keeps the second walk inside the arrays sized by the first.
    for (unsigned int key = mGameplayClass->GetFirstCollection(); key != 0 && mRaceCountStatic < count;
         key = mGameplayClass->GetNextCollection(key)) {
        bServiceFileSystem();
        if (!IsRace(key)) continue;
        // Race i and index record i belong together, as both use the same counter. The counter is
        // raised only after construction, so it tells how many elements the destructor must
        // destroy.
        new (&mRaceParameters[mRaceCountStatic]) GRaceParameters(key, &mRaceIndex[mRaceCountStatic]);
        ++mRaceCountStatic;
    }
}

void GRaceDatabase::BuildScoreList()
{
    // Sized by the static races only; custom races add no room. ClearRaceScores then zeroes the
    // raw memory, which makes the entries free.
    mRaceScoreInfo = AllocArray<GRaceSaveInfo>(mRaceCountStatic, "Gameplay score index", 32);
    ClearRaceScores();
}

// Passes the event on to the static races whose parent vault this is; a vault may hold several, so
// the loop does not stop at the first match.
void GRaceDatabase::NotifyVaultLoaded(GVault* vault)
{
    for (unsigned int i = 0; i < mRaceCountStatic; ++i) {
        if (mRaceParameters[i].GetParentVault() == vault) mRaceParameters[i].NotifyParentVaultLoaded();
    }
}

void GRaceDatabase::NotifyVaultUnloading(GVault* vault)
{
    for (unsigned int i = 0; i < mRaceCountStatic; ++i) {
        if (mRaceParameters[i].GetParentVault() == vault) mRaceParameters[i].NotifyParentVaultUnloading();
    }
    // A queued race that depends on the departing vault is dropped too, and destroyed if its owner
    // has already freed it.
    if (mStartupRace != nullptr && mStartupRace->GetParentVault() == vault) ClearStartupRace();
}

// ---- races ----

GRaceParameters* GRaceDatabase::GetRaceParameters(unsigned int index)
{
    bAssert(index < this->GetRaceCount());
    if (index < mRaceCountStatic) return &mRaceParameters[index];
    index -= mRaceCountStatic;
    bAssert(index < this->mRaceCountDynamic);
    return mRaceCustom[index];
}

// Returns the first match, so a static race wins over a custom one with the same event hash. The
// hash must not be 0; callers that may hold 0 test for it first.
GRaceParameters* GRaceDatabase::GetRaceFromHash(unsigned int hash)
{
    bAssert(hash);
    for (unsigned int i = 0; i < GetRaceCount(); ++i) {
        GRaceParameters* race = GetRaceParameters(i);
        if (race->GetEventHash() == hash) return race;
    }
    return nullptr;
}

GRaceParameters* GRaceDatabase::GetRaceFromName(const char* name)
{
    const unsigned int hash = Attrib::StringHash32(name);
    return hash != 0 ? GetRaceFromHash(hash) : nullptr;
}

GRaceParameters* GRaceDatabase::GetRaceFromKey(unsigned long key)
{
    for (unsigned int i = 0; i < GetRaceCount(); ++i) {
        GRaceParameters* race = GetRaceParameters(i);
        if (race->GetCollectionKey() == key) return race;
    }
    return nullptr;
}

// Matches by collection key, so it finds the race whose own collection is the one the activity was
// made from.
GRaceParameters* GRaceDatabase::GetRaceFromActivity(GActivity* activity)
{
    return activity != nullptr ? GetRaceFromKey(activity->GetCollectionKey()) : nullptr;
}

bool GRaceDatabase::GetLocationForMap(unsigned int hash, UMath::Vector3& position)
{
    GRaceParameters* race = hash != 0 ? GetRaceFromHash(hash) : nullptr;
    if (race == nullptr) return false;
    UMath::Vector3 location;
    const bool placed = race->GetTrackLocation(location);
    // Turns track coordinates into the map's axes: a race at x 100, y 50 comes out as (-50, 0,
    // 100). When no race has the hash, the function has already returned and `position` is
    // untouched.
    position = {-location.y, 0.0f, location.x};
    return placed;
}

// The race's track record serves as its score until the player has completed it; the GetBest
// functions fall back on this. An unknown or zero hash gives 0.
float GRaceDatabase::GetDefaultScore(unsigned int hash)
{
    GRaceParameters* race = hash != 0 ? GetRaceFromHash(hash) : nullptr;
    return race != nullptr ? race->GetTrackRecord() : 0.0f;
}

// ---- bins ----

GRaceBin* GRaceDatabase::GetBin(unsigned int index)
{
    bAssert(index < this->GetBinCount());
    return &mBins[index];
}

GRaceBin* GRaceDatabase::GetBinNumber(int number)
{
    for (unsigned int i = 0; i < mBinCount; ++i) {
        if (mBins[i].GetBinNumber() == number) return &mBins[i];
    }
    return nullptr;
}

// Compares against the name of the bin's child vault, not a name of the bin itself. Bins without a
// child vault are passed over.
GRaceBin* GRaceDatabase::GetBinFromName(const char* vaultName)
{
    for (unsigned int i = 0; i < mBinCount; ++i) {
        GVault* vault = mBins[i].GetChildVault();
        if (vault != nullptr && bStrCmp(vault->GetName(), vaultName) == 0) return &mBins[i];
    }
    return nullptr;
}

void GRaceDatabase::RefreshBinProgress()
{
    for (unsigned int i = 0; i < mBinCount; ++i) mBins[i].RefreshProgress();
}

// `out` must have room for GetSerializedBinsSize() bytes, since nothing is checked here. Each bin
// takes a 4-byte header and then its data.
unsigned int GRaceDatabase::SerializeBins(unsigned char* out) const
{
    Put32(out, mBinCount);
    unsigned int at = 4;
    for (unsigned int i = 0; i < mBinCount; ++i) {
        Put16(out + at, static_cast<unsigned int>(mBins[i].GetBinNumber()) & 0xffff);
        // The data is written first, past the header, because its size is known only from the
        // return value. If Serialize returns 2, the next header starts 6 bytes further on.
        const unsigned int size = mBins[i].Serialize(out + at + 4);
        Put16(out + at + 2, size);
        at += 4 + size;
    }
    return at;
}

// Checks the layout without touching a bin. A valid section is at least 4 bytes long, so 0 can
// only mean failure. Bytes left over after the last bin are ignored.
unsigned int GRaceDatabase::MeasureBins(const unsigned char* in, unsigned int size)
{
    if (size < 4) {
        bReleasePrintf("Race bins section is shorter than its count\n");
        return 0;
    }
    const unsigned int count = Get32(in);
    unsigned int at = 4;
    for (unsigned int k = 0; k < count; ++k) {
        // `at` never exceeds `size`, so these unsigned subtractions cannot wrap. With size 9, one
        // bin and a data size of 2, at is 4: 5 bytes remain, enough for the header, but the 1 left
        // after it is too few, so the section is refused.
        if (size - at < 4 || size - at - 4 < Get16(in + at + 2)) {
            bReleasePrintf("Race bins section runs past its bytes\n");
            return 0;
        }
        at += 4 + Get16(in + at + 2);
    }
    return at;
}

unsigned int GRaceDatabase::DeserializeBins(const unsigned char* in, unsigned int size)
{
    // The whole section is checked first, so a damaged one changes nothing.
    if (MeasureBins(in, size) == 0) return 0;
    const unsigned int count = Get32(in);
    unsigned int at = 4;
    for (unsigned int k = 0; k < count; ++k) {
        const int number = static_cast<int>(Get16(in + at));
        const unsigned int stored = Get16(in + at + 2);
        // Bins are matched by number rather than position, so a save still loads when the order
        // differs. A number with no bin is skipped.
        GRaceBin* bin = GetBinNumber(number);
        if (bin != nullptr) {
            // A bin reads its own data only when the stored size holds it.
            const unsigned int read = stored >= 2 ? bin->Deserialize(in + at + 4) : 0;
            if (read != stored) bReleasePrintf("Deserialized bin is a different size than expected\n");
        }
        // Moves on by the stored size, not by what the bin read, so a size mismatch in one bin
        // does not shift the ones after it.
        at += 4 + stored;
    }
    return at;
}

// ---- custom races ----

GRaceCustom* GRaceDatabase::AllocCustomRace(GRaceParameters* race)
{
    if (race == nullptr) return nullptr;
    bAssertMsg(mRaceCountDynamic < kMaxCustomRaces, "Too many custom races");
    // The copy is made from the source race, so the source must be fully loaded before the
    // constructor below runs.
    race->BlockUntilLoaded();
    bAssertMsg(mRaceCustom[mRaceCountDynamic] == nullptr, "Old pointer found in custom race array");
    GRaceCustom* custom = new (kMemCategory_Gameplay, "GRaceCustom", 0) GRaceCustom(*race);
    mRaceCustom[mRaceCountDynamic++] = custom;
    return custom;
}

// The owner's way to let go of a race. One that is queued to start must outlive this call, so it
// is only flagged, and ClearStartupRace destroys it later; any other is destroyed at once.
void GRaceDatabase::FreeCustomRace(GRaceCustom* race)
{
    if (race == nullptr) return;
    if (race == mStartupRace)
        race->mFreedByOwner = true;
    else
        DestroyCustomRace(race);
}

void GRaceDatabase::DestroyCustomRace(GRaceCustom* race)
{
    delete race;
    for (unsigned int i = 0; i < mRaceCountDynamic; ++i) {
        if (mRaceCustom[i] != race) continue;
        // The last race fills the gap, keeping the used slots contiguous: destroying B in A, B, C,
        // D leaves A, D, C. The emptied slot is then set to null, which AllocCustomRace checks
        // before reusing it.
        mRaceCustom[i] = mRaceCustom[mRaceCountDynamic - 1];
        --mRaceCountDynamic;
        mRaceCustom[mRaceCountDynamic] = nullptr;
        return;
    }
    bReleasePrintf("Deleted custom race that was somehow not tracked by GRaceDatabase\n");
}

// The previous queued race is released first, and destroyed if its owner had already freed it. The
// new race still belongs to its owner until FreeCustomRace is called. Passing null leaves nothing
// queued.
void GRaceDatabase::SetStartupRace(GRaceCustom* race, GRace::Context context)
{
    if (mStartupRace != nullptr) ClearStartupRace();
    mStartupRace = race;
    mStartupRaceContext = context;
    if (race != nullptr && context == GRace::kRaceContext_Career) race->SetupTimeOfDay();
}

void GRaceDatabase::ClearStartupRace()
{
    // A race its owner has not freed survives this and only stops being queued; the owner can
    // still use it and must free it later.
    if (mStartupRace != nullptr && mStartupRace->mFreedByOwner) DestroyCustomRace(mStartupRace);
    mStartupRace = nullptr;
    mStartupRaceContext = GRace::kRaceContext_QuickRace;
}

// ---- scores ----

GRaceSaveInfo* GRaceDatabase::GetScoreInfo(unsigned int hash)
{
    // Only races of the database get an entry: the table has one per race,
    // so claiming entries for other hashes could leave a real race without.
    if (hash == 0 || GetRaceFromHash(hash) == nullptr) return nullptr;
    // Used entries are packed at the front, so the first free one proves the hash has no entry yet
    // and is claimed on the spot. Even a plain query can therefore change the table. Null comes
    // back when the table is full.
    for (unsigned int i = 0; i < mRaceCountStatic; ++i) {
        GRaceSaveInfo& info = mRaceScoreInfo[i];
        if (info.mRaceHash == hash) return &info;
        if (info.mRaceHash == 0) {
            info.mRaceHash = hash;
            return &info;
        }
    }
    return nullptr;
}

bool GRaceDatabase::CheckRaceScoreFlags(unsigned int hash, ScoreFlags mask)
{
    // The override applies only when the mask is exactly one of the two unlock flags; completion
    // flags still come from the table. The callers below also require the race to exist, so an
    // unknown hash stays locked.
    if ((mask == kUnlocked_Career || mask == kUnlocked_QuickRace) && UnlockAllThings) return true;
    const GRaceSaveInfo* info = GetScoreInfo(hash);
    // One matching bit is enough, so kCompleted_ContextAny asks whether the race was completed in
    // at least one way.
    return info != nullptr && (info->mFlags & mask) != 0;
}

bool GRaceDatabase::IsCareerRaceUnlocked(unsigned int hash)
{
    return CheckRaceScoreFlags(hash, kUnlocked_Career) && !IsRaceExcluded(hash);
}

bool GRaceDatabase::IsQuickRaceUnlocked(unsigned int hash)
{
    return CheckRaceScoreFlags(hash, kUnlocked_QuickRace) && !IsRaceExcluded(hash);
}

void GRaceDatabase::ClearNewlyCompleted(unsigned int hash)
{
    GRaceSaveInfo* info = GetScoreInfo(hash);
    if (info != nullptr) info->mFlags &= ~kNewly_Completed;
}

// The four GetBest functions read different members of the same union, so only the one that fits
// the race's type gives a meaningful value. An entry not marked completed yields the race's
// default score instead.
float GRaceDatabase::GetBestTime(unsigned int hash)
{
    const GRaceSaveInfo* info = GetScoreInfo(hash);
    if (info == nullptr || (info->mFlags & kCompleted_ContextAny) == 0) return GetDefaultScore(hash);
    return info->mHighScores.mBestTime;
}

float GRaceDatabase::GetBestSpeed(unsigned int hash)
{
    const GRaceSaveInfo* info = GetScoreInfo(hash);
    if (info == nullptr || (info->mFlags & kCompleted_ContextAny) == 0) return GetDefaultScore(hash);
    return info->mHighScores.mBestSpeed;
}

float GRaceDatabase::GetBestDistance(unsigned int hash)
{
    const GRaceSaveInfo* info = GetScoreInfo(hash);
    if (info == nullptr || (info->mFlags & kCompleted_ContextAny) == 0) return GetDefaultScore(hash);
    return info->mHighScores.mBestDistance;
}

unsigned int GRaceDatabase::GetBestCheckPoints(unsigned int hash)
{
    const GRaceSaveInfo* info = GetScoreInfo(hash);
    if (info == nullptr || (info->mFlags & kCompleted_ContextAny) == 0)
        return static_cast<unsigned int>(GetDefaultScore(hash));
    return info->mHighScores.mBestPoints;
}

// Works on the running race and its winning player, and does nothing when either is missing. Top
// and average speed rise independently of the race type, and then one member of the score union is
// updated according to it.
void GRaceDatabase::UpdateRaceScore(int setComplete, GRaceParameters* race)
{
    (void)race;  // always the running race
    GRaceStatus* status = GRaceStatus::fObj;
    GRacerInfo* winner = status != nullptr ? status->GetWinningPlayerInfo() : nullptr;
    if (winner == nullptr || status->mRaceParms == nullptr) return;
    GRaceParameters* parms = status->mRaceParms;
    GRaceSaveInfo* info = GetScoreInfo(parms->GetEventHash());
    bAssert(info != NULL);
    if (info == nullptr) return;

    if (winner->mTopSpeed > info->mTopSpeed) info->mTopSpeed = winner->mTopSpeed;
    const float average = winner->CalcAverageSpeed();
    if (average > info->mAverageSpeed) info->mAverageSpeed = average;

    // Read before the flags change below. Without it a first result could lose to the zero in a
    // fresh entry: no time is lower than 0, so a best time would never be stored.
    const bool done = (info->mFlags & kCompleted_ContextAny) != 0;
    switch (parms->GetRaceType()) {
    case GRace::kRaceType_P2P:
    case GRace::kRaceType_Circuit:
    case GRace::kRaceType_Drag:
    case GRace::kRaceType_TimeAttack: {
        const float time = winner->mRaceTimer.GetTime();
        if (!done || time < info->mHighScores.mBestTime) info->mHighScores.mBestTime = time;
        break;
    }
    case GRace::kRaceType_SpeedTrap: {
        // Speed trap totals are kept as a float in mBestSpeed, while the checkpoint and drift
        // types below drop the fraction and use mBestPoints.
        const float points = winner->GetPointTotal();
        if (!done || points > info->mHighScores.mBestSpeed) info->mHighScores.mBestSpeed = points;
        break;
    }
    case GRace::kRaceType_Checkpoint:
    case GRace::kRaceType_DriftChallenge: {
        const unsigned int points = static_cast<unsigned int>(winner->GetPointTotal());
        if (!done || points > info->mHighScores.mBestPoints) info->mHighScores.mBestPoints = points;
        break;
    }
    case GRace::kRaceType_TimedCircuit: {
        // The distance compared is the one stored.
        const float distance = winner->GetLapDistDriven();
        if (!done || distance > info->mHighScores.mBestDistance) info->mHighScores.mBestDistance = distance;
        break;
    }
    default:
        break;
    }

    if (setComplete) {
        // Career completion is not recorded here; a career race only refreshes the bins. In other
        // contexts the newly completed mark is set on the first completion alone, so repeating a
        // race does not bring it back after ClearNewlyCompleted.
        if (status->mRaceContext != GRace::kRaceContext_Career) {
            if ((info->mFlags & kCompleted_ContextQuickRace) == 0) info->mFlags |= kNewly_Completed;
            info->mFlags |= kCompleted_ContextQuickRace;
        }
        RefreshBinProgress();
    }
}

// Resets the table to a fresh profile: scores are wiped and only the initially unlocked quick
// races stay open.
void GRaceDatabase::ClearRaceScores()
{
    // Must come first, as GetScoreInfo takes a zero hash for a free entry and would otherwise
    // search stale or uninitialised ones.
    std::memset(static_cast<void*>(mRaceScoreInfo), 0, mRaceCountStatic * sizeof(GRaceSaveInfo));
    for (unsigned int i = 0; i < mRaceCountStatic; ++i) {
        GRaceParameters& race = mRaceParameters[i];
        const bool available = race.GetInitiallyUnlockedQuickRace();
        // Races that are neither unlocked at the start nor ever offered in quick race claim no
        // entry now; GetScoreInfo gives them one when they are first asked for.
        if (!available && race.GetNeverInQuickRace()) continue;
        GRaceSaveInfo* info = GetScoreInfo(race.GetEventHash());
        if (info == nullptr) continue;
        info->mFlags = available ? static_cast<unsigned int>(kUnlocked_QuickRace) : 0u;
    }
}

// Replaces the table with the saved entries that still name a known race. Races missing from the
// save claim an entry later, without the initial unlock flag that ClearRaceScores would give.
void GRaceDatabase::LoadBestScores(const GRaceSaveInfo* saveInfo, unsigned int numEntries)
{
    std::memset(static_cast<void*>(mRaceScoreInfo), 0, mRaceCountStatic * sizeof(GRaceSaveInfo));
    unsigned int kept = 0;
    for (unsigned int i = 0; i < numEntries && kept < mRaceCountStatic; ++i) {
        const GRaceSaveInfo& entry = saveInfo[i];
        GRaceParameters* race = entry.mRaceHash != 0 ? GetRaceFromHash(entry.mRaceHash) : nullptr;
        if (race == nullptr) continue;
        // A separate counter closes the gaps: saved A, free, unknown, B becomes A, B. GetScoreInfo
        // stops at the first free entry, so a gap would hide whatever follows it.
        GRaceSaveInfo& info = mRaceScoreInfo[kept++];
        info = entry;
        // Adds the flag to the saved ones, so a race that the game data opens from the start is
        // open even if the save was made without it.
        if (race->GetInitiallyUnlockedQuickRace()) info.mFlags |= kUnlocked_QuickRace;
    }
}

void GRaceDatabase::WriteScoreEntry(const GRaceSaveInfo& info, unsigned char* out)
{
    Put32(out, info.mRaceHash);
    Put32(out + 4, info.mFlags);
    // The union is saved through its integer member, which carries the raw bits of a time, speed
    // or distance unchanged. ReadScoreEntry restores them the same way, so neither needs to know
    // the race type.
    Put32(out + 8, info.mHighScores.mBestPoints);
    Put16(out + 12, info.mTopSpeed.mWord);
    Put16(out + 14, info.mAverageSpeed.mWord);
}

GRaceSaveInfo GRaceDatabase::ReadScoreEntry(const unsigned char* in)
{
    GRaceSaveInfo info;
    info.mRaceHash = Get32(in);
    info.mFlags = Get32(in + 4);
    info.mHighScores.mBestPoints = Get32(in + 8);
    info.mTopSpeed.mWord = static_cast<unsigned short>(Get16(in + 12));
    info.mAverageSpeed.mWord = static_cast<unsigned short>(Get16(in + 14));
    return info;
}

// Writes free entries as well, so the size depends only on the race count: 10 races take 4 + 10 *
// 16 = 164 bytes. Loading drops the free ones again.
unsigned int GRaceDatabase::SaveScoreTable(unsigned char* out, unsigned int size) const
{
    bAssert(mRaceCountStatic <= kMaxSavedScores);
    const unsigned int count = mRaceCountStatic <= kMaxSavedScores ? mRaceCountStatic : kMaxSavedScores;
    const unsigned int bytes = 4 + count * kScoreEntryBytes;
    if (size < bytes) return 0;
    Put32(out, count);
    for (unsigned int i = 0; i < count; ++i) WriteScoreEntry(mRaceScoreInfo[i], out + 4 + i * kScoreEntryBytes);
    return bytes;
}

unsigned int GRaceDatabase::LoadScoreTable(const unsigned char* in, unsigned int size)
{
    if (size < 4) {
        bReleasePrintf("Saved score table is shorter than its count\n");
        return 0;
    }
    const unsigned int count = Get32(in);
    // Checked before the multiplication below, so a huge count cannot wrap to a small size, and
    // before the fixed array of 300 entries is filled.
    if (count > kMaxSavedScores) {
        bReleasePrintf("Saved score table claims %u races, more than %u\n", count, kMaxSavedScores);
        return 0;
    }
    const unsigned int bytes = 4 + count * kScoreEntryBytes;
    if (size < bytes) {
        bReleasePrintf("Saved score table runs past its bytes\n");
        return 0;
    }
    GRaceSaveInfo table[kMaxSavedScores];
    for (unsigned int i = 0; i < count; ++i) table[i] = ReadScoreEntry(in + 4 + i * kScoreEntryBytes);
    // The current scores are replaced only here, after the count and size checks have passed.
    LoadBestScores(table, count);
    return bytes;
}

// ---- version ----

unsigned int GRaceDatabase::ComputeVersion() const
{
    // Each non-zero byte b turns h into h * 33 + b, wrapping at 32 bits: a first byte of 1 gives
    // 0xFFFFFFE0. The result depends on the order of the fields and of the races, so reordering
    // either changes the version.
    unsigned int h = 0xFFFFFFFFu;
    auto byte = [&h](unsigned int b) {
        if (b != 0) h = h * 33u + b;
    };
    auto word16 = [&byte](unsigned int v) {
        byte((v >> 8) & 0xff);
        byte(v & 0xff);
    };
    auto word32 = [&word16](unsigned int v) {
        word16(v >> 16);
        word16(v & 0xffff);
    };
    for (unsigned int i = 0; i < mRaceCountStatic; ++i) {
        const GRaceIndexData& r = mRaceIndex[i];
        // Field by field as the console lays the record out; padding is zero
        // and zero bytes leave the hash as it is.
        word32(r.mKey);
        // The cast matters where char is signed: a byte such as 0xE9 would otherwise widen to
        // 0xFFFFFFE9 and change the sum. The whole array is fed in, with zero bytes skipped.
        for (char c : r.mEventID) byte(static_cast<unsigned char>(c));
        word32(r.mRaceHash);
        word32(r.mFlags);
        word32(FloatBits(r.mLength));
        word16(static_cast<unsigned short>(r.mLocalizationTag));
        word16(static_cast<unsigned short>(r.mCash.mWord));
        byte(r.mNumLaps);
        byte(r.mNumRacers);
        byte(static_cast<unsigned char>(r.mCopDensity));
        byte(static_cast<unsigned char>(r.mRaceType));
        byte(static_cast<unsigned char>(r.mRequiredRaces));
        word32(r.mPlayer1CarTypeHash);
        word32(r.mPlayer2CarTypeHash);
        word32(r.mPlayer3CarTypeHash);
        word32(r.mPlayer4CarTypeHash);
        word32(FloatBits(r.mTrackRecord));
        word32(FloatBits(r.mTrackPosX));
        word32(FloatBits(r.mTrackPosY));
    }
    return h;
}
