// The race database and direct starts (interim; see RaceDatabase.h).
#include "gameplay/RaceDatabase.h"

#include <cstring>

#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"

// Holds races in a fixed array that AddRace fills, and finds them again by a linear search on
// event hash or activity. A race whose settings are to be changed is first copied into a slot of a
// fixed custom pool, and SetStartupRace records the one to run. Lookups hand out pointers into
// these arrays, so Reset changes what such a pointer shows.
RaceParameters TheRaceParameters;

GRaceDatabase& GRaceDatabase::Get()
{
    static GRaceDatabase database;
    return database;
}

GRaceParameters* GRaceDatabase::GetRaceFromHash(unsigned int eventHash)
{
    for (int i = 0; i < mNumRaces; ++i) {
        if (mRaces[i].mEventHash == eventHash) return &mRaces[i];
    }
    return nullptr;
}

// The race must not be null. The database entry itself stays untouched when the copy is edited.
GRaceCustom* GRaceDatabase::AllocCustomRace(GRaceParameters* race)
{
    for (int i = 0; i < kMaxCustomRaces; ++i) {
        if (!mCustomUsed[i]) {
            mCustomUsed[i] = true;
            // Assigning through the base class copies the race parameters only; members that
            // GRaceCustom adds are not set here.
            static_cast<GRaceParameters&>(mCustom[i]) = *race;
            return &mCustom[i];
        }
    }
    bAssertMsg(false, "no free custom race");
    return nullptr;
}

void GRaceDatabase::FreeCustomRace(GRaceCustom* race)
{
    for (int i = 0; i < kMaxCustomRaces; ++i) {
        // Only the mark is cleared; the contents stay until the slot is handed out again.
        if (&mCustom[i] == race) mCustomUsed[i] = false;
    }
}

void GRaceDatabase::SetStartupRace(GRaceCustom* race, GRace::Context context)
{
    mStartupEventHash = race != nullptr ? race->GetEventHash() : 0;
    mStartupContext = context;
    mStartupRace = race;
}

GRaceParameters* GRaceDatabase::GetRaceFromActivity(GActivity* activity)
{
    // A null activity would otherwise match the first race that has none.
    if (activity == nullptr) return nullptr;
    for (int i = 0; i < mNumRaces; ++i) {
        if (mRaces[i].mActivity == activity) return &mRaces[i];
    }
    return nullptr;
}

namespace {
struct RaceTypeName {
    const char* name;
    GRaceType type;
};
// Each type below kRaceType_NumTypes needs its row: a short table would end in null names, which
// strcmp cannot take.
const RaceTypeName kRaceTypeNames[kRaceType_NumTypes] = {
    {"circuit", kRaceType_Circuit},
    {"p2p", kRaceType_P2P},
    {"drag", kRaceType_Drag},
    {"speedtrap", kRaceType_SpeedTrap},
    {"checkpointrace", kRaceType_Checkpoint},
    {"timedcircuit", kRaceType_TimedCircuit},
    {"eliminationrace", kRaceType_EliminationRace},
    {"driftchallenge", kRaceType_DriftChallenge},
    {"timeattack", kRaceType_TimeAttack},
    {"teamrace", kRaceType_TeamRace},
};
}  // namespace

GRaceType GRaceParameters::GetRaceType() const
{
    if (mRaceTypeName == nullptr) return kRaceType_None;
    for (const RaceTypeName& entry : kRaceTypeNames) {
        if (std::strcmp(mRaceTypeName, entry.name) == 0) return entry.type;
    }
    return kRaceType_None;
}

const char* GRaceParameters::GetPlayerCarType(int racer) const
{
    // Racers are numbered from 1.
    if (racer < 1 || racer > kMaxPlayerCars) return nullptr;
    return mPlayerCarTypes[racer - 1];
}

unsigned int GRaceParameters::GetPlayerCarTypeHash(int racer) const
{
    const char* name = GetPlayerCarType(racer);
    return name != nullptr ? bStringHash(name) : 0;
}

bool GRaceDatabase::AddRace(const GRaceParameters& race)
{
    if (mNumRaces == kMaxRaces) return false;
    mRaces[mNumRaces++] = race;
    return true;
}

void GRaceDatabase::Reset() { *this = GRaceDatabase(); }

void GRaceDatabase::LoadBestScores(const GRaceSaveInfo* scores, unsigned int count)
{
    for (unsigned int s = 0; s < count; ++s) {
        for (int i = 0; i < mNumRaces; ++i) {
            // A saved score is taken only if one of the first mNumRaces slots already carries its
            // key; others are dropped.
            if (mScores[i].mRaceKey != scores[s].mRaceKey) continue;
            mScores[i] = scores[s];
            break;
        }
    }
}

