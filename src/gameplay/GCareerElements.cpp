// Career elements and career tracks (see GCareerElements.h).
#include "gameplay/GCareerElements.h"

#include <cstdio>

#include "core/hash/bStringHash.h"
#include "frontend/localization/Localization.h"
#include "gameplay/GRaceDatabase.h"

// Resolves what career elements show and whether tracks are open, looking the race up by key on
// each call instead of storing it. GetIsAvailable and GetName both go through GetRaceParameters,
// so each handles a null race.
const char* GCareerElement::GetName() const
{
    const char* name = DebugName().GetString();
    return name != nullptr ? name : "";
}

GRaceParameters* GCareerTrack::GetRaceParameters() const
{
    if (!GRaceDatabase::Exists()) return nullptr;
    return GRaceDatabase::Get().GetRaceFromKey(GetRaceActivityKey());
}

bool GCareerTrack::GetIsAvailable() const
{
    const GRaceParameters* race = GetRaceParameters();
    if (race == nullptr) return false;
    // A race was found, so the database exists and Get can be used.
    GRaceDatabase& db = GRaceDatabase::Get();
    const unsigned int hash = race->GetEventHash();
    if (hash == 0 || db.IsRaceExcluded(hash)) return false;
    return db.CheckRaceScoreFlags(hash, GRaceDatabase::kUnlocked_Career);
}

const char* GCareerTrack::GetName() const
{
    const GRaceParameters* race = GetRaceParameters();
    char label[32];
    // Tag 7 gives "TRACK_NAME_007", and no race gives "TRACK_NAME_000".
    std::snprintf(label, sizeof(label), "TRACK_NAME_%03d", race != nullptr ? race->GetLocalizationTag() : 0);
    return GetLocalizedString(bStringHash(label));
}
