// The police chase off the road network: a pursuing car steers by a blend
// of a seek towards its formation slot beside the target, wall avoidance,
// separation from nearby cars and a pull back towards the road, held to
// what the target itself can do.
#pragma once

#include "ai/AIAction.h"
#include "ai/AITimeDelayFilter.h"
#include "core/Debugable.h"
#include "world/NavCookie.h"
#include "world/WRoadNav.h"

class AITarget;
class IInput;
class IRigidBody;
class ITransmission;
class IVehicle;

// The steering of a pursuing car, turned into a drive target and speed.
class AIActionPursuitBase : public AIAction, public Debugable {
public:
    AIActionPursuitBase(AIActionParams* params, float score);

    // A car spawned this step starts at 60 mph (m/s).
    static constexpr float kSpawnSpeed = 26.8218f;

    bool CanBeAttempted(float dt) override;
    bool IsFinished() override;
    void OnBehaviorChange(const UCrc32& mechanic) override;
    void BeginAction(float dt) override;
    void FinishAction(float) override {}
    void Update(float dt) override;

    virtual void OnDebugDraw() {}
    virtual bool ShouldDoIt() = 0;
    virtual AITarget* GetTarget();
    // The longest the seek may be (m/s); the base sets none.
    virtual float GetSpeedLimit(float dt);
    virtual float GetApparentTargetSpeed();

    // How far ahead (m) the car looks for walls at `speed`; 0 (no look, no
    // avoidance) below 2 m/s.
    static float WallLookAhead(float speed);
    // The push off a wall `distance` metres ahead with normal `normal`, for a
    // car moving at `velocity`; zero when moving away from the wall.
    static UMath::Vector3 WallPush(const UMath::Vector3& velocity, float distance, const UMath::Vector3& normal);
    // The way to the slot `toSlot`, its part along the lead `lead` stretched
    // more the more the slot lies ahead along `direction` and the nearer it is.
    static UMath::Vector3 StretchTowardsSlot(const UMath::Vector3& toSlot, const UMath::Vector3& lead,
                                             const UMath::Vector3& direction, float targetSpeed);
    // The seek with its part along the corrections weakened as they oppose it.
    static UMath::Vector3 YieldToCorrections(const UMath::Vector3& seek, const UMath::Vector3& corrections);
    // The wanted vector shortened for a turn away from `velocity`.
    static UMath::Vector3 CapForTurning(const UMath::Vector3& desired, const UMath::Vector3& velocity);
    // The push back inside the road edges of the cookie.
    static UMath::Vector3 RoadAffinityTerm(const NavCookie& cookie, const UMath::Vector3& position,
                                           const UMath::Vector3& velocity);

    bool mBrakeLeft;
    bool mNOSAllowed = true;
    WRoadNav::ELaneType mLaneType = WRoadNav::kLaneCop;
    float mNOSCountDown = -1.0f;
    bool mUserNOSLastTime = false;
    float mPursuitFormationLookAheadTime = 0.3f;

protected:
    UMath::Vector3 WallAvoidance() const;
    UMath::Vector3 Seek();
    UMath::Vector3 RoadAffinity() const;
    // The seek point moved onto a lane of the drive-to navigator near it;
    // the navigator starts over when no lane is near.
    UMath::Vector3 SnapToLane(AITarget& target, const UMath::Vector3& seekPoint);
    void UpdateNOS(float dt, bool targetNOSBefore);

    IVehicleAI* mIVehicleAI = nullptr;
    IRigidBody* mIRigidBody = nullptr;
    IVehicle* mIVehicle = nullptr;
    ITransmission* mITransmission = nullptr;
    IInput* mIInput = nullptr;
};

// Leaves the road to chase a close target across open ground.
class AIActionPursuitOffRoad : public AIActionPursuitBase {
public:
    explicit AIActionPursuitOffRoad(AIActionParams* params);
    static AIAction* Construct(AIActionParams* params);

    // The target is chased off the road within this distance (m) plus its
    // own distance from its road.
    static constexpr float kReach = 60.0f;

    void BeginAction(float dt) override;
    void Update(float dt) override;

    bool ShouldDoIt() override;
    AITarget* GetTarget() override;
    float GetSpeedLimit(float dt) override;
    float GetApparentTargetSpeed() override;

    static bool WithinReach(float distance, float targetOffRoad) { return distance <= kReach + targetOffRoad; }
    // The top speed and acceleration the limiter eases towards: the driver's
    // own cap (km/h) or a share of the target's top speed, and a share of the
    // target's acceleration less the climb; a pursuit raises all three.
    static void SpeedCapLimits(float topKmh, float topShare, float accelShare, bool pursuit, float targetTop,
                               float targetAccel, float forwardY, bool targetNOS, float& top, float& accel);

    time_delay_filter<speed_delay_traits> mSpeedDelay;
    performance_limiter mLimiter;
};
