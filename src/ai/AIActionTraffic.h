// The traffic car's one action: keep to the lane at street or highway
// speed, slow for bends, stop behind whatever blocks the lane, wait behind
// crashed cars and, after a crash of its own, brake to a halt and go on only
// once the car faces along the road again.
#pragma once

#include "ai/AIAction.h"
#include "core/Debugable.h"
#include "core/umath/UMathTypes.h"
#include "events/Dudaza.h"
#include "events/EventHandles.h"
#include "sim/SimCollision.h"

class IInput;
class IRigidBody;
struct MSetTrafficSpeed;

enum ETrafficState {
    TS_STOP = 0,
    TS_CRUISE = 1,
    TS_CORNER = 2,
    TS_ONCOMING = 3,
    TS_OVERTAKE = 4,
    TS_APPROACH = 5,
    TS_INTERSECTION = 6,
    TS_PULLOVER = 7,
    TS_ACCIDENT = 8,
};

class AIActionTraffic : public AIAction, public Sim::Collision::IListener, public Debugable {
public:
    explicit AIActionTraffic(AIActionParams* params);
    ~AIActionTraffic() override;
    static AIAction* Construct(AIActionParams* params);

    static constexpr float kPriority = 0.1f;
    // 35 mph and 55 mph, each drawn a little lower per car (m/s).
    static constexpr float kStreetSpeed = 15.64605f;
    static constexpr float kHighwaySpeed = 24.58665f;
    // A segment with this many traffic lanes or more is a highway.
    static constexpr int kHighwayLanes = 4;
    // The most room kept behind a stopped-for obstacle (m).
    static constexpr float kMaxStoppedDist = 15.0f;
    static constexpr float kStoppedDistMargin = 3.0f;
    // Waiting longer than this behind a crashed car (s) counts as a stoppage.
    static constexpr float kStoppageTime = 5.0f;
    static constexpr float kCornerCurvature = 0.001f;
    // Most speed gained per second (m/s per s) by a car that is not a cop.
    static constexpr float kMaxSpeedGain = 2.0f;
    // Below this speed (m/s) a car pulling away from a stop is launching.
    static constexpr float kLaunchSpeed = 3.0f;
    // Collisions are ignored this soon after an accident (s), or this far from any camera (m).
    static constexpr float kAccidentRepeatTime = 2.0f;
    static constexpr float kAccidentCameraRange = 80.0f;
    // Braking time after an accident: the base plus up to the random part (s).
    static constexpr float kAccidentBrakeTime = 3.0f;
    static constexpr float kAccidentBrakeRandom = 3.0f;
    // How well the car must face along the road to go on after an accident.
    static constexpr float kFacingDot = 0.7f;
    static constexpr float kCopGrip = 1.6f;
    static constexpr float kMphToMps = 0.44703f;
    // The driver's drive-flag bits: steering, and gas and brake.
    static constexpr unsigned int kDriveSteer = 1u;
    static constexpr unsigned int kDriveGasBrake = 2u;

    // ---- AIAction
    bool CanBeAttempted(float dt) override;
    bool IsFinished() override { return false; }
    void OnBehaviorChange(const UCrc32& mechanic) override;
    void BeginAction(float dt) override;
    void FinishAction(float dt) override;
    void Update(float dt) override;
    using AIAction::UpdateNavPos;
    // Keeps the drive-to navigator lookAhead metres ahead of the car along the road.
    void UpdateNavPos(float lookAhead);

    // ---- collisions
    void OnCollision(const Sim::Collision::Info& info) override;
    void OnAccident(HSIMABLE other, const UMath::Vector3& position);

    // ---- the state machine
    void InitState();
    void SetState(ETrafficState state);
    ETrafficState UpdateState(float dt);
    float ProcessState(float dt);
    float ProcessAccident(float dt);
    bool IsLaunching() const;
    float GetSpeedLimit() const;
    float GetCornerSpeed() const;
    // The gap to the obstacle ahead, bodies' extents taken off (m).
    float GetAvoidableDist() const;
    void UseLanes(int lanes, bool force);
    bool IsFacingInTheRightDirection() const;

    ETrafficState GetState() const { return mState; }
    ETrafficState GetPreviousState() const { return mStatePrev; }
    float GetDesiredSpeed() const { return mDesiredSpeed; }
    float GetCurvature() const { return mCurvature; }
    float GetTargetSpeedDefault() const { return mTargetSpeedDefault; }
    float GetTargetSpeedHighway() const { return mTargetSpeedHighway; }
    bool IsSpeedFixed() const { return mIsSpeedFixed; }
    bool IsInStoppage() const { return mIsInStoppage; }
    float GetStoppedDist() const { return mStoppedDist; }
    float GetAccidentDuration() const { return mAccidentDuration; }
    float GetTimeSinceAccident() const { return mTimeSinceAccident; }
    const UMath::Matrix4& GetNavMatrix() const { return mNavMatrix; }

protected:
    // Takes the speeds a message sets for this car; the bus calls handlers as const.
    void MessageSetSpeed(const MSetTrafficSpeed& message) const;
    bool IsRaceRunning() const;

    bool mIsCop = false;
    bool mIsLaunching = false;
    mutable bool mIsSpeedFixed = false;
    bool mIsInStoppage = false;
    IInput* mInput = nullptr;
    IRigidBody* mRigidBody = nullptr;
    Dudaza::HHANDLER mSetSpeedHandler = nullptr;
    ETrafficState mState = TS_STOP;
    ETrafficState mStatePrev = TS_STOP;
    float mCurvature = 0.0f;
    float mStoppedDist = kMaxStoppedDist;
    float mDesiredSpeed = 0.0f;
    float mDesiredSpeedPrev = 0.0f;
    float mAccidentDuration = 0.0f;
    float mTimeSinceAccident = 0.0f;
    mutable float mTargetSpeedDefault = 0.0f;
    mutable float mTargetSpeedHighway = 0.0f;
    float mTimeStalledByAccident = 0.0f;
    UMath::Matrix4 mNavMatrix;
};
