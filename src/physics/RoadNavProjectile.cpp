// The road-following projectile the game fires: it follows the road network
// towards its target instead of flying straight, and a dud reports a hit on
// its target as soon as its launching time is over.
#include <cmath>

#include "physics/Projectile.h"
#include "physics/dynamics/DynamicsVector.h"
#include "sim/interfaces/IRigidBody.h"

namespace {

// It hits within this squared distance of its aim.
constexpr float kHitDistanceSq = 6.0f;
constexpr float kHomingBoost = 1.2f;
// The navigation point is moved on when it is this close (squared) ...
constexpr float kNearNavPointSq = 100.0f;
constexpr float kNearNavStep = 10.0f;
// ... and moved past the projectile in steps of this, at most this many times.
constexpr float kBehindNavStep = 25.0f;
constexpr int kMaxNavSteps = 100;
// The velocity keeps this much of itself when it steers along the road.
constexpr float kRoadSteerKeep = 0.6f;

using Dynamics::Vec::Dot;
using Dynamics::Vec::Sub;
UMath::Vector3 Unit(const UMath::Vector3& v)
{
    const float length = std::sqrt(Dot(v, v));
    return length > 0.0f ? UMath::Vector3{v.x / length, v.y / length, v.z / length} : v;
}

}  // namespace

RoadNavProjectile::RoadNavProjectile(ISimable* sender, eModel* model, const char* name, ISimable* target,
                                     bool facingWrongWayAtLaunch, bool isDud)
    : Projectile(sender, model, name, target),
      mDebugTimer(0.0f),
      mIsDud(isDud),
      mIsFacingWrongWayAtLaunch(facingWrongWayAtLaunch)
{
}

RoadNavProjectile::~RoadNavProjectile() = default;

void RoadNavProjectile::LaunchProjectile()
{
    UMath::Vector3 position, velocity, forward;
    if (!SenderPose(position, velocity, forward)) return;
    if (mIsFacingWrongWayAtLaunch) forward = UMath::Vector3{-forward.x, -forward.y, -forward.z};
    Launch(forward, mAttributes.SPAWN_OFFSET(), "RoadNavProjectile");
}

void RoadNavProjectile::OnTaskSimulate(float dt)
{
    IRigidBody* body = GetRigidBody();
    if (body == nullptr) return;
    if (mProjectileState == STATE_LAUNCHING) {
        Propel(1.0f);
        if (!CountLaunching(dt)) return;
        if (mIsDud && mTargetSimable != nullptr) {
            HitTarget(mTargetSimable->GetPosition());
            return;
        }
        UMath::Vector3 forward;
        body->GetForwardVector(forward);
        mRoadNav.SetNavType(WRoadNav::kTypeDirection);
        mRoadNav.SetPathType(WRoadNav::kPathRacer);
        mRoadNav.SetCookieTrail(true);
        mRoadNav.InitAtPoint(body->GetPosition(), forward, false, 1.0f, 0u, 0u, 32.0f);
        mProjectileState = STATE_LAUNCHED;
        return;
    }
    if (mProjectileState != STATE_LAUNCHED) return;

    // Without a target it cruises along its heading until its time is up.
    float boost = 1.0f;
    if (mTargetSimable != nullptr) {
        UMath::Vector3 to;
        float distanceSq;
        if (HitAim(kHitDistanceSq, to, distanceSq)) return;
        if (distanceSq <= mAttributes.HOMING_RADIUS_SQ()) {
            mOrientation = Unit(to);
            const UMath::Vector3& v = body->GetLinearVelocity();
            const float speedXZ = std::sqrt(v.x * v.x + v.z * v.z);
            body->SetLinearVelocity(UMath::Vector3{mOrientation.x * speedXZ, mOrientation.y * speedXZ,
                                                   mOrientation.z * speedXZ});
            boost = kHomingBoost;
        } else if (mRoadNav.IsValid() && !FollowRoad()) {
            return;
        }
    }
    Propel(boost);
    CountActive(dt);
}

bool RoadNavProjectile::FollowRoad()
{
    IRigidBody* body = GetRigidBody();
    const UMath::Vector3 position = body->GetPosition();
    const UMath::Vector3 velocity = body->GetLinearVelocity();
    bool advanced = false;
    UMath::Vector3 ahead = Sub(mRoadNav.fPosition, position);
    if (Dot(ahead, ahead) <= kNearNavPointSq) {
        mRoadNav.IncNavPosition(kNearNavStep, position, 0.0f, false);
        advanced = true;
    }
    int steps = 0;
    while (Dot(Sub(mRoadNav.fPosition, position), velocity) < 0.0f) {
        if (steps == kMaxNavSteps) {
            DestroyProjectile();
            return false;
        }
        mRoadNav.IncNavPosition(kBehindNavStep, position, 0.0f, false);
        advanced = true;
        ++steps;
    }
    if (advanced) mRoadNav.UpdateOccludedPosition(false, true, body);
    // The navigator offers neither an apex weight nor an occluded point yet:
    // the projectile steers for the navigation point.
    UMath::Vector3 point = mRoadNav.fPosition;
    point.y += mAttributes.AIM_HEIGHT();
    mOrientation = Unit(Sub(point, position));
    const float speed = std::sqrt(Dot(velocity, velocity));
    const float blend = 1.0f - kRoadSteerKeep;
    body->SetLinearVelocity(UMath::Vector3{velocity.x * kRoadSteerKeep + mOrientation.x * speed * blend,
                                           velocity.y * kRoadSteerKeep + mOrientation.y * speed * blend,
                                           velocity.z * kRoadSteerKeep + mOrientation.z * speed * blend});
    return true;
}
