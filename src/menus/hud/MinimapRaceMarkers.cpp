// The race's static markers on the minimap: the finish line of the races
// that end at a line of their own, and the speed-trap gates.
#include "menus/hud/Minimap.h"

#include "core/umath/UMathTypes.h"
#include "database/DALManager.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/feng/FEImage.h"
#include "gameplay/GRaceDatabase.h"
#include "gameplay/GRaceParameters.h"

namespace {
constexpr int kIdEventHash = 3018;

bVector2 OnMinimapPlane(const UMath::Vector3& v) { return bVector2(v.z, -v.x); }
bVector3 AsBVector(const UMath::Vector3& v) { return bVector3(v.x, v.y, v.z); }
}  // namespace

void Minimap::InitStaticMiniMapItems()
{
    int hash = 0;
    if (!gTheDALManager.GetInt(kIdEventHash, hash)) return;
    GRaceParameters* race = GRaceDatabase::Exists() ? GRaceDatabase::Get().GetRaceFromHash(static_cast<unsigned int>(hash)) : nullptr;
    gTheDALManager.GetInt(DALManager::kEventInterface, mLoadedTrackEventType);
    const int type = mLoadedTrackEventType;
    const bool ownFinishLine =
        type == GRace::kRaceType_SpeedTrap || type == GRace::kRaceType_DriftChallenge || type == GRace::kRaceType_TimeAttack;
    if (ownFinishLine && race != nullptr) {
        FE::Object::SetVisibility(mRaceRouteFinishLine, true);
        UMath::Vector3 position{}, direction{};
        race->GetFinishPosition(position);
        race->GetFinishDirection(direction);
        mRaceRouteFinishLinePos = OnMinimapPlane(position);
        mRaceRouteFinishLineDir = OnMinimapPlane(direction);
        UpdateElementArt(&mRaceRouteFinishLinePos, &mRaceRouteFinishLineDir, mRaceRouteFinishLine, false, false, true);
    }
    if (type != GRace::kRaceType_SpeedTrap || race == nullptr) return;
    // The minimap has room for three gates; a race with more shows its first three.
    const int markers = race->GetNumSpeedTrapMarkers();
    for (int i = 0; i < markers && i < kNumSpeedTraps; ++i) {
        UMath::Vector3 position{}, direction{};
        race->GetSpeedTrapMarkerPosition(i, position);
        race->GetSpeedTrapMarkerDirection(i, direction);
        MinimapSpeedTraps& gate = mMinimapSpeedTraps[i];
        gate.AddGate(AsBVector(position), AsBVector(direction));
        UpdateElementArt(&gate.SpeedTrapPos, &gate.SpeedTrapDir, mSpeedTraps[i], false, false, false);
    }
}
