// The police spawn points: the rolling ring of road segments near the
// players, the random draw on it and the checks a point must pass.
#include "ai/AISpawnManager.h"

#include <algorithm>
#include <cmath>

#include "camera/Camera.h"
#include "core/math/bCoordSys.h"
#include "core/random/SimRandom.h"
#include "gameplay/GManager.h"
#include "gameplay/GRaceStatus.h"
#include "sim/Sim.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"
#include "world/TrackPathManager.h"
#include "world/WRoadNav.h"
#include "world/WRoadNetwork.h"

namespace {

// Finds road points where police cars may appear and judges whether a point suits a returning car.
// Each GetSpawnLocation call first lets RefreshSpawnData move the shared segment ring on a little,
// then draws a slot, a place along the segment and a lane, and hands the resulting position to
// CheckSpawnPosition. The ring, its cursors and the lane counter are static, so all managers
// advance the same state. RespawnAvailable doesn't touch the ring and works from the views'
// distance and direction alone.
constexpr int kSegmentsScannedPerRefresh = 20;
// Pruning goes round all 50 slots in ten refreshes, so a segment out of reach can stay in the ring
// for a while; the distance check on the final point covers that.
constexpr int kSlotsPrunedPerRefresh = 5;
constexpr float kMinSegmentLength = 10.0f;
constexpr float kGatherMargin = 50.0f;
// Stands for the distance when no view is active. It fails the ring check for any maximum below
// it.
constexpr float kNoView = 100000.0f;
// Clearance (m) around other cars: same lane and direction, another lane,
// and without lane knowledge.
constexpr float kClearSameLane = 15.0f;
constexpr float kClearOtherLane = 5.0f;
constexpr float kClearAnyLane = 40.0f;
// A respawn point ahead of the nearest view within about 36.9 degrees of its
// heading is seen; one more than 135 degrees off is behind it.
constexpr float kAheadDot = 0.8f;
constexpr float kBehindDot = -0.707f;

float DistSq(const UMath::Vector3& a, const UMath::Vector3& b)
{
    const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
    return x * x + y * y + z * z;
}

// Height is left out, so a camera high above the road counts as near as the ground below it.
float DistXZ(const UMath::Vector3& a, const UMath::Vector3& b)
{
    const float x = a.x - b.x, z = a.z - b.z;
    return std::sqrt(x * x + z * z);
}

// Gives null both for a view that doesn't exist and for one that is switched off, so callers need
// one test.
View* ActiveView(int id)
{
    View* view = View::Get(id);
    return view != nullptr && view->Active != 0 ? view : nullptr;
}

// The segment may hold a spawn point and one of its ends is within reach of base.
bool Gathers(const WRoadSegment& segment, const UMath::Vector3& base, float reachSq)
{
    if ((segment.fFlags & (kSegDecision | kSegNoTraffic)) != 0) return false;
    if (segment.GetLength() < kMinSegmentLength) return false;
    // Only the two end nodes are measured: a long segment that passes close to base with both ends
    // out of reach isn't gathered.
    return DistSq(WRoadNetwork::GetNode(segment.fNodeIndex[0]).fPosition, base) <= reachSq ||
           DistSq(WRoadNetwork::GetNode(segment.fNodeIndex[1]).fPosition, base) <= reachSq;
}

// Uses the same reach as Gathers, so a segment gathered in a refresh isn't pruned again in that
// refresh.
bool OutOfReach(const WRoadSegment& segment, const UMath::Vector3& base, float reachSq)
{
    return DistSq(WRoadNetwork::GetNode(segment.fNodeIndex[0]).fPosition, base) > reachSq &&
           DistSq(WRoadNetwork::GetNode(segment.fNodeIndex[1]).fPosition, base) > reachSq;
}

}  // namespace

AISpawnManager::AISpawnManager(float minSpawnDist, float maxSpawnDist)
    : mMinSpawnDist(minSpawnDist), mMaxSpawnDist(maxSpawnDist)
{
    // The reach only grows here, because the ring serves every manager and must cover the widest
    // of them: maxima of 100, 300 and 200 in turn leave 300. AIForgetRun sets it back to 0.
    mMaxGatherDist = std::max(mMaxGatherDist, maxSpawnDist);
    std::fill(std::begin(mSpawnSegment), std::end(mSpawnSegment), static_cast<short>(-1));
}

AISpawnManager::~AISpawnManager() {}

void AISpawnManager::GetBasePosition(UMath::Vector3& out, EVIEW_ID view)
{
    out = {0.0f, 0.0f, 0.0f};
    // The first view's target decides for every view.
    const eTARGET_VEHICLE target =
        GManagerBase::mObj != nullptr ? GManager::Get().mTargetVehicle[0] : eTARGET_VEHICLE_NUM;
    if (target <= eTARGET_VEHICLE_RACER7) {
        GRaceStatus* race = GRaceStatus::fObj;
        // The racer index is checked against the race's count before the lookup. When no vehicle
        // comes of it, control goes on to the view's camera below.
        ISimable* racer = race != nullptr && target < race->mRacerCount ? race->mRacerInfo[target].GetSimable() : nullptr;
        if (const IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(racer)) {
            out = vehicle->GetPosition();
            return;
        }
    } else if (target <= eTARGET_VEHICLE_COP3) {
        return;
    }
    View* active = ActiveView(view);
    if (active == nullptr || active->pCamera == nullptr) return;
    bVector3 sim;
    // The camera's key is in render axes while the distances here are taken in simulation axes, so
    // it is converted first.
    bConvertToVesk(sim, active->pCamera->CurrentKey.Position);
    out = {sim.x, sim.y, sim.z};
}

// Unlike GetBasePosition this looks at the camera alone, so with a racer as target the position
// comes from the car and the direction from the view.
void AISpawnManager::GetBaseForwardVector(UMath::Vector3& out, EVIEW_ID view)
{
    out = {0.0f, 0.0f, 0.0f};
    View* active = ActiveView(view);
    if (active == nullptr || active->pCamera == nullptr) return;
    bVector3 sim;
    bConvertToVesk(sim, active->pCamera->CurrentKey.Direction);
    out = {sim.x, sim.y, sim.z};
}

void AISpawnManager::RefreshSpawnData()
{
    if (!WRoadNetwork::fValidTrafficRoads) return;
    const int numSegments = static_cast<int>(WRoadNetwork::GetNumSegments());
    if (numSegments <= 0) return;
    ++WRoadNetwork::fSegmentStamp;
    UMath::Vector3 base;
    GetBasePosition(base, EVIEW_PLAYER1);
    // A second ahead of the player's car.
    IPlayer* player = IPlayer::First(PLAYER_LOCAL);
    if (const IRigidBody* body = UCOM::QueryInterface<IRigidBody>(player != nullptr ? player->GetSimable() : nullptr)) {
        const UMath::Vector3& v = body->GetLinearVelocity();
        base.x += v.x;
        base.z += v.z;
    }
    const float reach = mMaxGatherDist + kGatherMargin;
    const float reachSq = reach * reach;

    // The cursor may point past a smaller network loaded since.
    if (currentSegmentIndex >= numSegments || currentSegmentIndex < 0) currentSegmentIndex = 0;
    // The scan is spread over requests: a network of 1000 segments takes 50 refreshes to go round.
    // The cursor is static and carries on where the last call stopped.
    for (int i = 0; i < kSegmentsScannedPerRefresh; ++i) {
        if (Gathers(WRoadNetwork::GetSegment(currentSegmentIndex), base, reachSq)) {
            mSpawnSegment[spawnSegmentIndex] = static_cast<short>(currentSegmentIndex);
            // The count is a high-water mark of used slots: writing slot 7 makes it at least 8,
            // and once it is 50 a write to slot 0 leaves it there. Pruning doesn't lower it, so
            // empty slots can lie inside the counted range.
            mNumSpawnSegments = std::max(mNumSpawnSegments, spawnSegmentIndex + 1);
            spawnSegmentIndex = (spawnSegmentIndex + 1) % kNumSpawnSegments;
        }
        currentSegmentIndex = currentSegmentIndex + 1 < numSegments ? currentSegmentIndex + 1 : 0;
    }
    for (int i = 0; i < kSlotsPrunedPerRefresh; ++i) {
        // A reference, so that the -1 below lands in the ring. The test against numSegments must
        // come before GetSegment, since a slot may hold an index from a larger network.
        short& slot = mSpawnSegment[currentSpawnIndex];
        if (slot >= 0 && (slot >= numSegments || OutOfReach(WRoadNetwork::GetSegment(slot), base, reachSq)))
            slot = -1;
        currentSpawnIndex = (currentSpawnIndex + 1) % kNumSpawnSegments;
    }
}

bool AISpawnManager::GetSpawnLocation(short& segment, char& lane, float& param)
{
    RefreshSpawnData();
    if (mNumSpawnSegments == 0) return false;
    SimRandom& random = Sim::GetRandom();
    // Scales a 16-bit roll to a slot without a division: with 50 slots, a roll of 32768 gives 25,
    // and the top roll 65535 gives 49.
    const unsigned int slot = (static_cast<unsigned int>(mNumSpawnSegments) * random.SimRandom_Generate()) >> 16;
    const short index = mSpawnSegment[slot];
    // The draw may hit a pruned slot. There is no second draw, so the request fails and the caller
    // has to ask again.
    if (index < 0 || index >= static_cast<int>(WRoadNetwork::GetNumSegments())) return false;
    const WRoadSegment& road = WRoadNetwork::GetSegment(index);
    if (road.fRoadID == -1) return false;
    // The outputs are written before the last checks, so they mean something only when the call
    // returns true.
    segment = index;
    param = static_cast<float>(random.SimRandom_Generate()) / 65536.0f;
    // At least one lane is assumed, which keeps the remainder below from dividing by zero. The
    // counter runs on across requests and so takes the lanes in turn: with two lanes, a count of 5
    // picks lane 1.
    const int lanes = std::max(1, WRoadNetwork::GetSegmentNumTrafficLanes(road));
    lane = static_cast<char>(WRoadNetwork::GetSegmentTrafficLaneInd(road, lastSpawnLane % lanes));
    ++lastSpawnLane;

    WRoadNav nav;
    nav.SetNavType(WRoadNav::kTypeTraffic);
    nav.SetLaneType(WRoadNav::kLaneTraffic);
    // The nav turns segment, lane and parameter into a world position and also gives the node the
    // lane heads for, which the clearance test needs.
    nav.InitAtSegment(segment, lane, param);
    if (!nav.IsValid()) return false;
    return CheckSpawnPosition(nav.fPosition, true, lane, nav.fNodeInd, true);
}

float AISpawnManager::NearestViewDistance(const UMath::Vector3& position, EVIEW_ID* nearestView)
{
    float nearest = kNoView;
    for (int id = EVIEW_PLAYER1; id <= EVIEW_PLAYER4; ++id) {
        if (ActiveView(id) == nullptr) continue;
        UMath::Vector3 base;
        GetBasePosition(base, static_cast<EVIEW_ID>(id));
        const float d = DistXZ(position, base);
        if (d < nearest) {
            nearest = d;
            // Left untouched when no view is active, so RespawnAvailable presets it to EVIEW_NONE.
            if (nearestView != nullptr) *nearestView = static_cast<EVIEW_ID>(id);
        }
    }
    return nearest;
}

bool AISpawnManager::CheckSpawnPosition(const UMath::Vector3& position, bool laneAware, char lane, int nodeIndex,
                                        bool checkRing)
{
    const float nearest = NearestViewDistance(position, nullptr);
    if (checkRing && (nearest < mMinSpawnDist || nearest > mMaxSpawnDist)) return false;

    bVector3 render;
    bConvertFromVesk(render, bVector3(position.x, position.y, position.z));
    // The no-spawn zones are looked up in the render ground plane, x and y, hence the conversion.
    const bVector2 point(render.x, render.y);
    if (TheTrackPathManager.FindZone(&point, TRACK_PACH_ZONE_NO_COP_SPAWN, nullptr) != nullptr) return false;

    for (IVehicle* vehicle : IVehicle::GetList(VEHICLE_ALL)) {
        if (!vehicle->IsActive()) continue;
        IVehicleAI* ai = vehicle->GetAIVehiclePtr();
        const WRoadNav* nav = ai != nullptr ? ai->GetDriveToNav() : nullptr;
        const IRigidBody* body = UCOM::QueryInterface<IRigidBody>(vehicle);
        // A car without a drive nav or a rigid body can't be measured here and doesn't block the
        // point.
        if (nav == nullptr || body == nullptr) continue;
        float clearance = kClearAnyLane;
        if (laneAware && nav->fNavType == WRoadNav::kTypeTraffic) {
            // A car changing into the lane counts as being in it, and the node must match too,
            // which tells the direction. At 10 m such a car blocks the point (100 < 225), while
            // one in another lane doesn't (100 > 25).
            const bool sameLane = (nav->fLaneInd == lane || nav->fToLaneInd == lane) && nav->fNodeInd == nodeIndex;
            clearance = sameLane ? kClearSameLane : kClearOtherLane;
        }
        if (DistSq(body->GetPosition(), position) < clearance * clearance) return false;
    }
    return true;
}

bool AISpawnManager::RespawnAvailable(const UMath::Vector3& pos, float)
{
    EVIEW_ID view = EVIEW_NONE;
    const float nearest = NearestViewDistance(pos, &view);
    if (nearest <= mMinSpawnDist) return false;
    // With distances of 100 and 300, a point up to 100 m away is refused, one beyond 200 m is
    // accepted whatever its direction, and the angle decides in between.
    if (nearest > 0.5f * (mMinSpawnDist + mMaxSpawnDist)) return true;
    if (view == EVIEW_NONE) return false;
    UMath::Vector3 base, forward;
    GetBasePosition(base, view);
    GetBaseForwardVector(forward, view);
    UMath::Vector3 to{pos.x - base.x, pos.y - base.y, pos.z - base.z};
    const float length = std::sqrt(to.x * to.x + to.y * to.y + to.z * to.z);
    if (length > 0.0f) to = {to.x / length, to.y / length, to.z / length};
    const float dot = to.x * forward.x + to.y * forward.y + to.z * forward.z;
    // For a unit forward vector dot is the cosine of the angle off the view: 90 degrees gives 0
    // and passes, while 20 degrees (0.94) and straight behind (-1) are both refused.
    return dot >= kBehindDot && dot <= kAheadDot;
}
