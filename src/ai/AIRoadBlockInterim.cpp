// The interim roadblock: its cops and their distances to the pursued car.
#include "ai/AIRoadBlockInterim.h"

#include <algorithm>
#include <cmath>

#include "ai/AIPursuit.h"
#include "ai/AITarget.h"
#include "sim/interfaces/IPursuitAI.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"

// Keeps the list of cop cars in step with what is attached to the roadblock, and measures how
// close they are to the pursued car. AddVehicle attaches a car and lists it, while RemoveVehicle
// only detaches it and leaves OnDetached to drop the list entry. The pursuit pointer is likewise
// set and cleared by the attach callbacks, and the distance query reads both.
AIRoadBlock::~AIRoadBlock() { DetachAll(); }

void AIRoadBlock::OnAttached(IAttachable* other)
{
    Sim::Activity::OnAttached(other);
    if (AIPursuit* pursuit = dynamic_cast<AIPursuit*>(other)) Pursuit = pursuit;
}

void AIRoadBlock::OnDetached(IAttachable* other)
{
    Sim::Activity::OnDetached(other);
    // The pursuit is checked first because it is not in the car list.
    if (Pursuit != nullptr && other == static_cast<IAttachable*>(Pursuit)) {
        Pursuit = nullptr;
        return;
    }
    IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(other);
    for (IVehicle** at = VehicleList.begin(); at != VehicleList.end(); ++at) {
        if (*at != vehicle) continue;
        // Erasing moves the entries behind it, so the loop must not go on with this pointer.
        VehicleList.erase(at, at + 1);
        return;
    }
}

bool AIRoadBlock::AddVehicle(IVehicle* vehicle)
{
    // Room is checked before attaching, so a full list never leaves a car attached but unlisted.
    if (vehicle == nullptr || VehicleList.size() >= 16u || !Attach(vehicle)) return false;
    VehicleList.push_back(vehicle);
    if (IPursuitAI* cop = UCOM::QueryInterface<IPursuitAI>(vehicle)) cop->StartRoadBlock();
    if (IVehicleAI* ai = vehicle->GetAIVehiclePtr()) ai->AttachRoadBlock(this);
    return true;
}

bool AIRoadBlock::RemoveVehicle(IVehicle* vehicle) { return vehicle != nullptr && Detach(vehicle); }

float AIRoadBlock::GetMinDistanceToTarget(float, float& minXZ, IVehicle** nearest)
{
    minXZ = 3.4e38f;
    ISimable* target = Pursuit != nullptr ? Pursuit->GetTargetSimable() : nullptr;
    const IRigidBody* targetBody = UCOM::QueryInterface<IRigidBody>(target);
    if (targetBody == nullptr) return 200.0f;
    const UMath::Vector3& t = targetBody->GetPosition();
    float best = 3.4e38f;
    for (IVehicle* car : VehicleList) {
        const IRigidBody* body = UCOM::QueryInterface<IRigidBody>(car);
        if (!car->IsActive() || body == nullptr) continue;
        const UMath::Vector3& p = body->GetPosition();
        const float dx = p.x - t.x, dy = p.y - t.y, dz = p.z - t.z;
        const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        // On a tie the earlier car in the list stays. Without an active cop, nearest is left as
        // the caller set it.
        if (distance < best) {
            best = distance;
            if (nearest != nullptr) *nearest = car;
        }
        // A cop 2 m above the target still counts for best but not for the flat distance.
        if (dy > -1.5f && dy < 1.5f) minXZ = std::min(minXZ, std::sqrt(dx * dx + dz * dz));
        if (distance < 300.0f)
            if (IPursuitAI* cop = UCOM::QueryInterface<IPursuitAI>(car)) cop->SetWithinEngagementRadius();
    }
    return best;
}
