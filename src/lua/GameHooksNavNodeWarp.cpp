// Game.WarpToNearestNavNode (see GameHooksRacerPlacement.h): a car that has
// lost the road is put back on a road node near it.
#include "core/Korb.hpp"
#include "lua/GameHooksRacerPlacement.h"
#include "lua/GameHooksRacers.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/IVehicle.h"
#include "world/TrackScriptPlaces.h"
#include "world/WRoadNetwork.h"

namespace GameHooksRacerPlacement {

namespace {

constexpr float kMaxWarpDistanceSquared = 250000.0f;  // 500 m
constexpr unsigned int kUncleanSegmentFlags = kSegShortcut | kSegNoTraffic;

const WRoadProfile& ProfileOf(const WRoadNode& node)
{
    const bool valid =
        node.fProfileIndex >= 0 && static_cast<unsigned int>(node.fProfileIndex) < WRoadNetwork::fNumProfiles;
    return valid ? WRoadNetwork::fProfiles[node.fProfileIndex] : WRoadNetwork::fInvalidProfile;
}

bool Passes(const WRoadNode& node, const UMath::Vector3& p, bool onRaceRoute, const TrackScriptPlaces* places)
{
    if (places != nullptr && places->Excludes(node.fIndex, onRaceRoute)) return false;
    const float dx = node.fPosition.x - p.x, dy = node.fPosition.y - p.y, dz = node.fPosition.z - p.z;
    if (dx * dx + dy * dy + dz * dz >= kMaxWarpDistanceSquared) return false;
    return onRaceRoute || ProfileOf(node).fNumZones >= 2;
}

// None of the node's roads is a shortcut or closed to traffic.
bool IsClean(const WRoadNode& node)
{
    for (int s = 0; s < node.fNumSegments && s < kRoadNodeMaxSegments; ++s) {
        const unsigned int segment = node.fSegmentIndex[s];
        if (segment >= WRoadNetwork::fNumSegments) continue;
        if ((WRoadNetwork::fSegments[segment].fFlags & kUncleanSegmentFlags) != 0) return false;
    }
    return true;
}

}  // namespace

// The last clean node in node order wins (nodes are not ranked by distance),
// else the last that passes.
void Game_WarpToNearestNavNode(ISimable* car, bool onRaceRoute)
{
    if (car == nullptr) {
        const GRacerInfo* first = GameHooksRacers::RacerAt(0);
        car = first != nullptr ? first->mIsimable : nullptr;
    }
    if (car == nullptr || WRoadNetwork::fNodes == nullptr) return;
    const UMath::Vector3 p = car->GetPosition();
    UMath::Vector3 f = {0.0f, 0.0f, 0.0f};
    if (const IRigidBody* body = car->GetRigidBody()) body->GetForwardVector(f);

    const TrackScriptPlaces* places = TrackScriptPlaces::Loaded();
    const WRoadNode* chosen = nullptr;
    bool chosenClean = false;
    for (unsigned int k = 0; k < WRoadNetwork::fNumNodes; ++k) {
        const WRoadNode& node = WRoadNetwork::fNodes[k];
        if (!Passes(node, p, onRaceRoute, places)) continue;
        const bool clean = IsClean(node);
        if (clean || !chosenClean) {
            chosen = &node;
            chosenClean = clean;
        }
    }
    // With no road near, the car stays where it is.
    if (chosen == nullptr) return;

    // The width of the profile's second lane, remembered for a clean node.
    const float laneOffset = chosenClean ? ProfileOf(*chosen).mLanes[1].GetWidth() : 0.0f;
    UMath::Vector3 position = chosen->fPosition;
    UMath::Vector3 h = {0.0f, 0.0f, 0.0f};
    if (chosen->fNumSegments > 0 && chosen->fSegmentIndex[0] < WRoadNetwork::fNumSegments)
        WRoadNetwork::GetSegmentForwardVector(chosen->fSegmentIndex[0], h);
    const UMath::Vector3 side = {h.z, h.y, -h.x};
    UMath::Vector3 heading = side;
    if (onRaceRoute) {
        position.x += side.x * 0.5f * laneOffset;
        position.y += side.y * 0.5f * laneOffset;
        position.z += side.z * 0.5f * laneOffset;
        heading = h;
    }
    // The car keeps its general direction.
    if (f.x * heading.x + f.y * heading.y + f.z * heading.z < 0.0f) heading = {-heading.x, -heading.y, -heading.z};
    if (IVehicle* vehicle = GameHooksRacers::Query<IVehicle>(car)) vehicle->SetVehicleOnGround(position, heading);
}

}  // namespace GameHooksRacerPlacement
