// The race start position of a debug or direct start.
#include "gameplay/RaceDatabase.h"
#include "world/WorldServices.h"

void World_DEBUGStartLocation(UMath::Vector3& position, UMath::Vector3& direction)
{
    direction = {0.0f, 0.0f, 1.0f};
    position = {0.0f, 0.0f, 0.0f};
    if (const GRaceCustom* race = GRaceDatabase::Get().GetStartupRace()) {
        position = race->GetStartPosition();
        direction = race->GetStartDirection();
    }
    // Interim: with the skip-front-end switch a "SkipFEStartPosition" track
    // marker overrides both; no position markers are loaded yet.
}
