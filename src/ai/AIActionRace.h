// Racing on the racing line: the base every racing action shares (the
// potentials that tie the AI's car to the players' cars, the skill-scaled
// speed and acceleration, the line following and the off-path recovery) and
// the plain race action, which adds the boost zones and the final boost.
#pragma once

#include "ai/AIAction.h"
#include "gameplay/GCurveTagManager.h"
#include "physics/PhysicsInfo.h"
#include "world/WRoadNav.h"

class ICheater;
class IEngine;
class IInput;
class IPerpetrator;
class IRigidBody;
class ISuspension;

// Cornering limit of a grip that does not change with speed: never above maxSpeed.
float GetSpeedLimitForCurvature(float grip, float curvature, float maxSpeed);
// Cornering limit of a grip that grows with speed (grip + gripSlope x v),
// capped at maxSpeed; a straight has no cornering limit and gives the cap.
float GetSpeedLimit(float curvature, float grip, float gripSlope, float maxSpeed);

struct RaceAccelLimiter {
    void Init(float v)
    {
        mRealSpeedLimit = mSpeedLimit = mLastSpeed = v;
        mLastAccel = 0.0f;
    }
    void UpdateCurrentSpeedLimit(float skill, float dt, float speed, float limit, float accel);

    float mRealSpeedLimit = 0.0f;
    float mSpeedLimit = 0.0f;
    float mLastAccel = 0.0f;
    float mLastSpeed = 0.0f;
};

class AIActionRaceBase : public AIAction {
public:
    AIActionRaceBase(AIActionParams* params, float score);
    ~AIActionRaceBase() override;

    // How far the walk along the racing line may look ahead (m).
    static constexpr float kMaxLookAhead = 70.0f;
    // The least look-ahead with simple physics and with full physics (m).
    static constexpr float kMinLookAheadSimple = 20.0f;
    static constexpr float kMinLookAhead = 2.0f;
    // Where the car aims when its trail has run out: this far straight ahead (m).
    static constexpr float kTrailOutTarget = 10.0f;
    // Most shortcuts a race may offer the path search.
    static constexpr int kMaxShortcuts = 64;

    void OnBehaviorChange(const UCrc32& mechanic) override;
    bool CanBeAttempted(float dt) override;
    bool IsFinished() override { return false; }
    void BeginAction(float dt) override;
    void FinishAction(float dt) override;
    void Update(float dt) override;
    bool OnTask(HSIMTASK task, float dt) override;

    virtual void OnDebugDraw() {}
    virtual void GetDesiredSpeedAndAccel(float dt, float& speed, float& accel) = 0;
    virtual bool WantNOS(float speed, float accel) = 0;
    virtual void CheckOffPath(float dt);

    void ComputePotentials();
    float GetHeadingCurvatureModifier();
    float GetPotentialSpeedForSkill(float skill);
    float GetPotentialAccelForSkill(float speed, float skill, bool useNOS, bool isDrag);
    void GetSkillBasedDesiredSpeedAndAccel(float skill, float dt, float& speed, float& accel);
    void GetPhysicalBasedSpeedAndAccel(float& speed, float& accel);

    // The point on the racing line `lookAhead` metres along the trail from
    // the car; false (target untouched) when the trail runs out first.
    static bool RacingLineTarget(const WRoadNav& nav, const UMath::Vector3& from, float lookAhead,
                                 UMath::Vector3& target);

    ISuspension* mISuspension = nullptr;
    IRigidBody* mIRigidBody = nullptr;
    IEngine* mIEngine = nullptr;
    IInput* mIInput = nullptr;
    ICheater* mCheater = nullptr;
    IVehicleAI* mIVehicleAI = nullptr;
    IPerpetrator* mPerpetrator = nullptr;
    RaceAccelLimiter mAccelLimiter;
    bool bIsPursuitMode = false;
    UMath::Vector3 mLastFindPosition{0.0f, -100000000.0f, 0.0f};
    int mNOSTriggerTimes = 0;
    Physics::Info::Performance mPerformanceBias;
    float mNosCapability = 0.0f;
    float mStartGrip = 0.0f;
    float mEndGrip = 0.0f;
    float mTopSpeed = 0.0f;
    float mPhysicalStartGrip = 0.0f;
    float mPhysicalEndGrip = 0.0f;
    float mPhysicalTopSpeed = 0.0f;
    float mCurvatureModifier = 0.015f;
    float mTopSpeedMultiplierAttribute = 1.0f;
    float mAccelerationMultiplierAttribute = 1.0f;
    WRoadNav::ELaneType mLaneType = WRoadNav::kLaneRacing;
    HSIMTASK mResetTask = nullptr;
    bool mIsPursuit = false;
    float mSpawnTimer = 0.0f;

protected:
    // Keeps the drive-to navigator on the race route (or on the chased car).
    void UpdateRoute(WRoadNav& nav);
    // The acceleration gravity adds along the car's forward direction.
    float GravityAlongForward() const;
    bool IsDragStyle() const;
};

class AIActionRace : public AIActionRaceBase {
public:
    explicit AIActionRace(AIActionParams* params);
    static AIAction* Construct(AIActionParams* params);

    void GetDesiredSpeedAndAccel(float dt, float& speed, float& accel) override;
    bool WantNOS(float speed, float accel) override;

    GCurveTagManager::GCurveTagInfoBoost boostCurveTagInfo;

protected:
    // For racing actions of their own priority.
    AIActionRace(AIActionParams* params, float score) : AIActionRaceBase(params, score) {}
};
