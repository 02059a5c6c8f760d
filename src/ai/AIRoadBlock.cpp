// The roadblock activity: its cops and props, and the pursued car's
// distance to it.
#include "ai/AIRoadBlock.h"

#include <cmath>

#include "ai/AIPursuit.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "sim/interfaces/IPlaceableScenery.h"
#include "sim/interfaces/IPursuitAI.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"

namespace {

// Doubles as the answer when there is no pursued car and as a part of the watch distance below, so
// changing it moves both.
constexpr float kNoTargetDistance = 200.0f;
// Just under the largest float. Compare it, but don't square it: the result would overflow to
// infinity.
constexpr float kFar = 3.4e38f;
// A cop counts for the ground distance only when level with the car.
constexpr float kLevelHeight = 1.5f;
constexpr float kEngagementRadius = 300.0f;
// The pursued car hanging about this near the roadblock for longer than
// the cheat time is taken to be waiting it out.
constexpr float kCheatRadius = 300.0f;
constexpr float kCheatTime = 20.0f;
// 200 + 300 = 500 m: beyond this ground distance to the nearest level cop the waiting-out check is
// not run.
constexpr float kCheatWatchDistance = kNoTargetDistance + kEngagementRadius;

}  // namespace

// The limit is tested before anything is allocated, so a refusal leaves nothing to free.
// kMaxRoadBlocks must stay equal to the 8 given to Listable in the class declaration.
Sim::IActivity* AIRoadBlock::Construct(Sim::Param param)
{
    if (_mTable.size() >= static_cast<unsigned int>(kMaxRoadBlocks)) return nullptr;
    return new (kMemCategory_AI, "AIRoadBlock", 0) AIRoadBlock(param);
}

AIRoadBlock::AIRoadBlock(Sim::Param) : Sim::Activity(0) {}

// Detaching comes first, while the lists still exist, because OnDetached edits VehicleList.
// Emptying the prop list only drops the pointers; ReleaseAllSmackables is what destroys props.
AIRoadBlock::~AIRoadBlock()
{
    DetachAll();
    VehicleList.make_empty();
    RoadblockSmackableList.make_empty();
}

// Cars enter VehicleList here and not in AddVehicle. An attached object that is no vehicle, such
// as the pursuit, is left out of the list.
void AIRoadBlock::OnAttached(IAttachable* other)
{
    Sim::Activity::OnAttached(other);
    IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(other);
    if (vehicle != nullptr && VehicleList.size() < VehicleList.GetMaxCapacity()) VehicleList.push_back(vehicle);
}

void AIRoadBlock::OnDetached(IAttachable* other)
{
    Sim::Activity::OnDetached(other);
    // Covers a pursuit that leaves by itself; the pointer is cleared so that no distance query
    // follows it afterwards.
    if (Pursuit != nullptr && other == static_cast<IAttachable*>(Pursuit)) {
        Pursuit = nullptr;
        return;
    }
    IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(other);
    for (IVehicle** at = VehicleList.begin(); vehicle != nullptr && at != VehicleList.end(); ++at) {
        if (*at != vehicle) continue;
        VehicleList.erase(at, at + 1);
        return;
    }
}

void AIRoadBlock::SetPursuit(AIPursuit* pursuit)
{
    if (pursuit == Pursuit) return;
    if (Pursuit != nullptr) {
        AIPursuit* previous = Pursuit;
        // Cleared before Detach, so that OnDetached no longer recognises the old pursuit as the
        // current one.
        Pursuit = nullptr;
        Detach(static_cast<IAttachable*>(previous));
    }
    if (pursuit != nullptr) Attach(static_cast<IAttachable*>(pursuit));
    Pursuit = pursuit;
}

bool AIRoadBlock::AddVehicle(IVehicle* vehicle)
{
    // Tested before Attach because OnAttached silently skips a car when the list is full: a
    // seventeenth car would be attached but not listed.
    if (vehicle == nullptr || VehicleList.size() >= VehicleList.GetMaxCapacity()) return false;
    Attach(vehicle);
    if (IPursuitAI* cop = UCOM::QueryInterface<IPursuitAI>(vehicle)) cop->StartRoadBlock();
    if (IVehicleAI* ai = vehicle->GetAIVehiclePtr()) ai->AttachRoadBlock(this);
    return true;
}

// The list entry goes in OnDetached. The result is true even for null.
bool AIRoadBlock::RemoveVehicle(IVehicle* vehicle)
{
    if (vehicle != nullptr) Detach(vehicle);
    return true;
}

void AIRoadBlock::AddSmackable(IPlaceableScenery* prop, bool isSpikeStrip)
{
    if (prop == nullptr) return;
    bAssertMsg(RoadblockSmackableList.size() < RoadblockSmackableList.GetMaxCapacity(), "room for the prop");
    if (RoadblockSmackableList.size() >= RoadblockSmackableList.GetMaxCapacity()) {
        // Nobody else would take it off the road.
        prop->Destroy();
        return;
    }
    RoadblockSmackableList.push_back(prop);
    if (isSpikeStrip) ++mNumSpikeStrips;
}

void AIRoadBlock::ReleaseAllSmackables()
{
    // Destroy every prop before emptying the list, or the pointers to them would be lost.
    for (IPlaceableScenery* prop : RoadblockSmackableList) prop->Destroy();
    RoadblockSmackableList.make_empty();
    mNumSpikeStrips = 0;
}

// One pass finds both distances. With a cop offset by (3, 1, 4) the full distance is about 5.1 and
// the ground distance 5; with a height difference of 2 the cop no longer counts towards minXZ.
// nearest is written only when an active cop is found, so the caller should set it beforehand.
float AIRoadBlock::GetMinDistanceToTarget(float dt, float& minXZ, IVehicle** nearest)
{
    minXZ = kFar;
    const ISimable* target = Pursuit != nullptr ? Pursuit->GetTargetSimable() : nullptr;
    if (target == nullptr) return kNoTargetDistance;
    const UMath::Vector3 t = target->GetPosition();
    float best = kFar;
    for (IVehicle* car : VehicleList) {
        if (!car->IsActive()) continue;
        const UMath::Vector3& p = car->GetPosition();
        const float dx = p.x - t.x, dy = p.y - t.y, dz = p.z - t.z;
        const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (distance < best) {
            best = distance;
            if (nearest != nullptr) *nearest = car;
        }
        if (std::fabs(dy) <= kLevelHeight) minXZ = std::fmin(minXZ, std::sqrt(dx * dx + dz * dz));
        if (distance < kEngagementRadius)
            if (IPursuitAI* cop = UCOM::QueryInterface<IPursuitAI>(car)) cop->SetWithinEngagementRadius();
    }
    // With dt at zero this is a plain query that leaves the waiting-out timer and flag alone,
    // though cops within 300 m are still told so.
    if (dt > 0.0f) {
        mPerpCheating = false;
        if (minXZ < kCheatWatchDistance) {
            const float cx = t.x - mRoadBlockCentre.x, cy = t.y - mRoadBlockCentre.y, cz = t.z - mRoadBlockCentre.z;
            if (cx * cx + cy * cy + cz * cz < kCheatRadius * kCheatRadius) {
                mPerpCheatTime += dt;
                // Strictly more than 20 s: in steps of 0.5 s the flag comes on at 20.5. During
                // cool-down it is set at once. Pursuit can't be null here, since the target came
                // from it.
                mPerpCheating = mPerpCheatTime > kCheatTime || Pursuit->mPursuitStatus == PS_COOL_DOWN;
            } else {
                // Follows the car while it is outside the circle, so on entry it keeps the last
                // position seen outside.
                mPerpCheatPoint = t;
                mPerpCheatTime = 0.0f;
            }
        }
    }
    return best;
}
