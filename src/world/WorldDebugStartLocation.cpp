// The race start position of a debug or direct start.
#include "core/math/bAngle.h"
#include "core/math/bCoordSys.h"
#include "gameplay/RaceDatabase.h"
#include "main/SkipFEOverride.h"
#include "main/Startup.h"
#include "world/TrackPositionMarkers.h"
#include "world/WorldServices.h"

namespace {
// Chooses the start by letting later sources overwrite earlier ones: fixed defaults, the startup
// race, then, only with SkipFE, a track marker and the override position.
UMath::Vector3 ToSim(const bVector3& render)
{
    bVector3 sim;
    bConvertToVesk(sim, render);
    return {sim.x, sim.y, sim.z};
}
}  // namespace

void World_DEBUGStartLocation(UMath::Vector3& position, UMath::Vector3& direction)
{
    direction = {0.0f, 0.0f, 1.0f};
    position = {0.0f, 0.0f, 0.0f};
    const GRaceCustom* race = GRaceDatabase::Exists() ? GRaceDatabase::Get().GetStartupRace() : nullptr;
    if (race != nullptr) {
        race->GetStartPosition(position);
        race->GetStartDirection(direction);
    }
    if (!SkipFE) return;
    if (const TrackPositionMarker* marker = GetTrackPositionMarker("SkipFEStartPosition", 0)) {
        position = ToSim(marker->Position);
        // The marker's angle lies in the render x-y plane: angle 0 gives (1, 0, 0) before
        // conversion.
        direction = ToSim(bVector3(bCos(marker->Angle), bSin(marker->Angle), 0.0f));
    }
    const bVector3& over = SkipFEOverrideStartPosition;
    // An all-zero override counts as not set. It replaces only the position, so the direction
    // chosen above stays.
    if (over.x * over.x + over.y * over.y + over.z * over.z != 0.0f) position = ToSim(over);
}
