// The race database and direct starts (interim; see RaceDatabase.h).
#include "gameplay/RaceDatabase.h"

#include "core/Korb.hpp"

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

GRaceCustom* GRaceDatabase::AllocCustomRace(GRaceParameters* race)
{
    for (int i = 0; i < kMaxCustomRaces; ++i) {
        if (!mCustomUsed[i]) {
            mCustomUsed[i] = true;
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
        if (&mCustom[i] == race) mCustomUsed[i] = false;
    }
}

void GRaceDatabase::SetStartupRace(GRaceCustom* race, GRace::Context context)
{
    mStartupEventHash = race != nullptr ? race->GetEventHash() : 0;
    mStartupContext = context;
}

bool GRaceDatabase::AddRace(const GRaceParameters& race)
{
    if (mNumRaces == kMaxRaces) return false;
    mRaces[mNumRaces++] = race;
    return true;
}

void GRaceDatabase::Reset() { *this = GRaceDatabase(); }

namespace RaceStarter {
int gNumSkipFEStarts = 0;
void StartSkipFERace() { ++gNumSkipFEStarts; }
}  // namespace RaceStarter
