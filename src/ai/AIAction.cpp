// The action base: its owner's interfaces, the navigator kept ahead of the
// car, and the eased speed cap.
#include "ai/AIAction.h"

#include <algorithm>
#include <cmath>

#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "world/WRoadNav.h"

namespace {

// Keeps a navigator a set distance along the road in front of a car, and eases a speed cap towards
// its target. The constructor fetches the owner's interfaces, and UpdateNavPos goes through the AI
// one to extend the path. The limiter is independent and carries speed_limit from call to call.
float DistanceXZ(const UMath::Vector3& a, const UMath::Vector3& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

constexpr float kNavLead = 70.0f;  // metres of road the navigator keeps ahead

}  // namespace

AIAction::AIAction(AIActionParams* params, float score)
    : Sim::Object(0), mActionParams{params != nullptr ? params->mOwner : nullptr}, mScore(score)
{
    // params may be null, so the owner is read back from the member.
    if (ISimable* owner = mActionParams.mOwner) {
        mVehicle = UCOM::QueryInterface<IVehicle>(owner);
        mAI = UCOM::QueryInterface<IVehicleAI>(owner);
    }
}

void AIAction::UpdateNavPos(int)
{
    ISimable* owner = mActionParams.mOwner;
    IRigidBody* body = owner != nullptr ? owner->GetRigidBody() : nullptr;
    if (body == nullptr || mAI == nullptr) return;
    WRoadNav* nav = mAI->GetDriveToNav();
    if (nav == nullptr) return;

    const UMath::Vector3& car = body->GetPosition();
    UMath::Vector3 forward;
    body->GetForwardVector(forward);

    // Path length from the car to the navigator along its cookie trail.
    float length = 0.0f;
    if (nav->bCookieTrail && nav->pCookieTrail != nullptr) {
        const WRoadNav::Trail& trail = *nav->pCookieTrail;
        const int count = trail.Count();
        const int next = nav->nCookieIndex + 1;
        // The car is partway to the next cookie, so that stretch is measured directly; later
        // cookies add their stored lengths.
        if (next >= 0 && next < count) length += DistanceXZ(car, trail.NthOldest(next).Centre);
        for (int i = std::max(next + 1, 0); i < count; ++i) length += trail.NthOldest(i).Length;
        if (count > 0) length += DistanceXZ(trail.Newest().Centre, nav->fPosition);
    }
    // Only the shortfall is requested: with 50 m already laid, the navigator moves 20 m.
    const float ahead = kNavLead - length;
    if (ahead > 0.0f && nav->fNavType != WRoadNav::kTypeNone) nav->IncNavPosition(ahead, forward, 7000.0f, false);
    nav->UpdateOccludedPosition(true, true, nullptr);
}

void performance_limiter::update(float target, float top, float accel, float dt)
{
    constexpr float kEase = 1.3888889f;  // 5 km/h: the excess that eases at one step's full rate
    float s = speed_limit;
    if (target > 0.0f) {
        if (s > target) {
            const float d = s - target;
            const float t = d / kEase;
            // The cut grows with the cube of the excess: 2.78 over with dt = 0.1 gives t = 2 and
            // removes 40 percent. Capping the factor at 1 stops a large excess from overshooting
            // the target.
            s -= d * std::min(dt * t * t, 1.0f);
        }
        s = std::min(std::max(target, s) + accel * dt, top);
    } else {
        if (s < target) {
            const float d = s - target;
            const float t = d / kEase;
            s += d * dt * t * t;
        }
        s = std::min(accel * dt - std::min(target, s), top);
    }
    speed_limit = s;
}
