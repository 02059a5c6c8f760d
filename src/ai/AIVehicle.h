// The driver of a car: every car carries one (AI racers, police, traffic,
// scripted cars, ghosts and the player's own car). It owns the car's
// control values (it is the car's IInput), one goal whose actions choose the
// drive target and speed, the navigators towards the road, and its place
// among the things other AI cars avoid.
#pragma once

#include "ai/AIAvoidable.h"
#include "ai/AIMath.h"
#include "ai/AIRaceDistance.h"
#include "ai/AIServices.h"
#include "attrib/gen/AttribGen.h"
#include "physics/VehicleBehavior.h"
#include "sim/SimCollision.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/IVehicleAI.h"
#include "world/WRoadNav.h"

class AIGoal;
class ICollisionBody;
class IEngine;
class ISuspension;
class ITransmission;

// Whether the distance-based catch-up adjusts the racers' skills.
extern bool TwkEnableDynamicCompetitionBalancing;
// Debug switch: reports racers on segments that have no race distance.
extern bool bDebugDAT;

class AIVehicle : public VehicleBehavior,
                  public IVehicleAI,
                  public IInput,
                  public AI::IAvoidable,
                  public AIAvoidable,
                  public Sim::Collision::IListener {
public:
    // Drive-flag bits: which controls the actions asked for this think step.
    enum : unsigned int { kDriveSteer = 1u, kDriveGasBrake = 2u, kDriveReverse = 4u };
    static constexpr int kMaxRivals = 8;
    static constexpr int kNumProfiles = 69;

    struct InputControls {
        void Clear() { *this = InputControls(); }
        float fSteering = 0.0f;
        float fGas = 0.0f;
        float fBrake = 0.0f;
        float fPowerslideBrake = 0.0f;
        bool bAutoBrake = false;
        bool bManualBrake = false;
        float fHandBrake = 0.0f;
        float fClutch = 0.0f;
        float fOverSteer = 0.0f;
        bool fNOS = false;
        bool fPowerslideNOS = false;
        bool fPowerslideDisengageNOS = false;
        bool bWarpSpeedNOS = false;
    };

    AIVehicle(const BehaviorParams& bp, float rate, float offset, Sim::TaskMode mode);
    ~AIVehicle() override;
    static Behavior* Construct(const BehaviorParams& bp);

    // ---- Behavior
    void Reset() override;
    int GetPriority() const override { return -10; }
    void OnTaskSimulate(float dt) override;
    void OnBehaviorChange(const UCrc32& mechanic) override;
    void OnOwnerAttached(IAttachable*) override {}
    void OnOwnerDetached(IAttachable* attachable) override;
    bool OnTask(HSIMTASK task, float dt) override;

    // ---- IVehicleAI
    ISimable* GetSimable() const override { return GetIOwner(); }
    IVehicle* GetVehicle() const override { return VehicleBehavior::GetVehicle(); }
    AISplinePath* GetSplinePath() override { return nullptr; }
    void SetReverseOverride(float time) override;
    float GetReverseOverride() override { return mReverseOverrideTimer > 0.0f ? 1.0f : 0.0f; }
    unsigned int GetDriveFlags() const override { return mDriveFlags; }
    void ClearDriveFlags() override { mDriveFlags = 0; }
    void DoReverse() override { mDriveFlags |= kDriveReverse; }
    void DoSteering() override { mDriveFlags |= kDriveSteer; }
    void DoGasBrake() override { mDriveFlags |= kDriveGasBrake; }
    void DoDriving(unsigned int flags) override { mDriveFlags = flags; }
    void DoNOS(bool force) override;
    bool GetNOSAllowed() const override { return false; }
    float GetDriveSpeed() override { return mDriveSpeed; }
    void SetDriveSpeed(float speed) override { mDriveSpeed = speed; }
    void SetDriveTarget(const UMath::Vector3& target) override { mDest = target; }
    float GetLookAhead() override;
    const UMath::Vector3& GetDriveTarget() override { return mDest; }
    WRoadNav* GetDriveToNav() override { return mDriveToNav; }
    bool GetDrivableToDriveToNav() override;
    bool ResetDriveToNav(eLaneSelection lane) override;
    bool ResetVehicleToRoadNav(WRoadNav* nav) override;
    bool ResetVehicleToRoadNav(short segment, char node, float param) override;
    bool ResetVehicleToRoadPos(const UMath::Vector3& position, const UMath::Vector3& direction) override;
    float GetPathDistanceRemaining() override;
    AITarget* GetTarget() const override { return mTarget; }
    bool GetDrivableToTargetPos() const override { return mDrivableToTargetPos; }
    bool GetDrivableToPursuitTargetPos() const override { return mDrivableToPursuitTargetPos; }
    AITarget* GetPursuitTarget() const override { return mPursuitTarget; }
    void UpdateRivalries(float dt) override;
    int NumRivalriesWith(int racer) override;
    int NumRivalriesWith(ISimable* racer) override;
    bool IsRivalsWith(int racer) override;
    bool IsRivalsWith(ISimable* racer) override;
    void RivalryOnRam(int racer, float impulse) override { RivalryOnRamChance(racer, impulse); }
    void RivalryOnCopTipoff(int racer) override { RivalryOnCopTipoffChance(racer); }
    const AIAvoidable::List& GetAvoidableList() override { return mNeighbors; }
    void SetAvoidableRadius(float radius) override;
    float GetTopSpeed() const override { return mTopSpeed; }
    float GetAcceleration(float speed) const override;
    bool GetWorldAvoidanceInfo(float dt, UMath::Vector3& leftOut, UMath::Vector3& rightOut) const override;
    bool HasWorldCollision(const UMath::Vector3& position) override;
    float GetLastSpawnTime() override { return mLastSpawnTime; }
    void SetSpawned() override;
    void UnSpawn() override;
    bool CanRespawn(bool force) override;
    const Attrib::Gen::aivehicle& GetAttributes() const override { return *mAttributes; }
    // Simple physics: a car outside the loaded world is moved along its drive
    // target instead of being simulated.
    void EnableSimplePhysics() override;
    bool IsSimplePhysicsActive() override { return mSimplePhysicsEnabled; }
    void DisableSimplePhysics(bool force) override;
    AIPursuit* GetPursuit() override { return mPursuit; }
    void AttachPursuit(AIPursuit* pursuit) override;
    void AttachRoadBlock(AIRoadBlock* roadBlock) override;
    UMath::Vector3& GetPursuitOffset() override { return mPursuitOffset; }
    AIRoadBlock* GetRoadBlock() override { return mRoadBlock; }
    float GetStunTime() override { return mStunTime; }
    void SetStunTime(float time) override { mStunTime = time; }
    const UMath::Vector3& GetSeekAheadPosition() override;
    const UMath::Vector3& GetFarFuturePosition() override;
    const UMath::Vector3& GetFarFutureDirection() override;
    // The road of the current and the future road navigator's segment (null: none).
    const WRoad* GetCurrentRoad() override;
    const WRoad* GetFutureRoad() override;
    bool IsCurrentGoal(const UCrc32& goal) override { return mGoalName == goal; }
    const UCrc32& GetGoalName() override { return mGoalName; }
    void SetGoal(const UCrc32& goal) override;
    bool IsGoalAccomplished() override;
    void ResetVehicleCollisionReactions() override;
    bool IsCurrentAction(const UCrc32& action) override;
    const UCrc32& GetActionName() override;
    const char* GetActionNameString() override;
    float GetSkill() const override { return 0.0f; }
    float GetBaseSkill() const override { return 0.0f; }
    float GetPercentRaceComplete() const override { return 0.0f; }
    bool IsCrashed() const override { return mCrashed; }
    void SetCrashed(const bool crashed) override { mCrashed = crashed; }
    bool IsOnHighway() const override { return false; }
    WRoadNavInfluence* GetNavInfluence() override { return &mNavInfluence; }
    bool IsCopVehicle() override;
    void SetAIProfile(GRace::AIRacerProfile profile) override;
    GRace::AIRacerProfile GetAIProfile() override;
    const Attrib::Collection* GetAIProfileCollection() override { return mAIRacerProfile.GetConstCollection(); }
    float GetSkill(AISkill skill, bool raw) override;
    bool GetVehicleRaceDistance(float& distance, int lap) override;
    void UpdateWrongWay(float dt) override;
    bool IsFacingWrongWay() const override { return mWrongWay; }
    WRoadNav* GetRaceDistanceRoadNav() override { return &mDistanceRoadNav; }

    // ---- IInput
    void ClearInput() override { mControls.Clear(); }
    float GetControlBrake() const override { return mControls.fBrake; }
    bool GetControlPowerslideBrake() const override { return mControls.fPowerslideBrake != 0.0f; }
    bool GetControlAutoBrake() const override { return mControls.bAutoBrake; }
    bool GetControlManualBrake() const override { return mControls.bManualBrake; }
    float GetControlGas() const override { return mControls.fGas; }
    float GetControlSteering() const override { return mControls.fSteering; }
    float GetControlOverSteer() const override { return mControls.fOverSteer; }
    bool GetControlNOS() const override { return mControls.fNOS; }
    bool GetControlPowerslideNOS() const override { return mControls.fPowerslideNOS; }
    bool GetControlPowerslideDisengageNOS() const override { return mControls.fPowerslideDisengageNOS; }
    bool GetControlWarpSpeedNOS() const override { return mControls.bWarpSpeedNOS; }
    float GetControlHandBrake() const override { return mControls.fHandBrake; }
    float GetControlClutch() const override { return mControls.fClutch; }
    void SetControlSteering(float v) override { mControls.fSteering = v; }
    void SetControlOverSteer(float v) override { mControls.fOverSteer = v; }
    void SetControlGas(float v) override { mControls.fGas = v; }
    void SetControlBrake(float v) override { mControls.fBrake = v; }
    void SetControlPowerslideBrake(bool on) override { mControls.fPowerslideBrake = on ? 1.0f : 0.0f; }
    void SetControlAutoBrake(bool on) override { mControls.bAutoBrake = on; }
    void SetControlManualBrake(bool on) override { mControls.bManualBrake = on; }
    void SetControlNOS(bool on) override { mControls.fNOS = on; }
    void SetControlPowerslideNOS(bool on) override { mControls.fPowerslideNOS = on; }
    void SetControlPowerslideDisengageNOS(bool on) override { mControls.fPowerslideDisengageNOS = on; }
    void SetControlHandBrake(float v) override { mControls.fHandBrake = v; }
    void SetControlClutch(float v) override { mControls.fClutch = v; }
    void SetControlWarpSpeedNOS(bool on) { mControls.bWarpSpeedNOS = on; }
    bool IsLookBackButtonPressed() const override { return false; }
    bool IsPullBackButtonPressed() const override { return false; }
    float GetAnalogLookLeftRight() const override { return 0.0f; }
    float GetAnalogLookForwardBack() const override { return 0.0f; }
    void SetForcedLookBack(bool) override {}
    bool IsAutomaticShift() const override { return true; }

    // ---- avoidance
    void MakeAIAvoidable(bool avoidable) override { mIsAvoidable = avoidable; }
    bool IsAIAvoidable() const;
    bool OnUpdateAvoidable(UMath::Vector3& position, float& radius) override;

    // ---- collisions
    void OnCollision(const Sim::Collision::Info& info) override;

    // ---- the driver's own steps
    virtual void Update(float dt);
    virtual bool OnClearCausality(float time);
    virtual void OnReverse(float dt);
    virtual void OnSteering(float dt);
    virtual void OnGasBrake(float dt);
    virtual void OnDriving(float dt);
    virtual void ResetInternals();
    virtual bool IsTetheredToTarget(UCOM::IUnknown*) { return false; }

    // ---- monitors of the think step
    void UpdateSimplePhysics(float dt);
    void UpdateStuckAfterCollision(float dt);
    void UpdateBodyResting(float dt);
    void UpdateHeatOnSurface(float dt);
    float GetAngleFromCorrectWay() const { return mAngleFromCorrectWay; }
    float GetAngleFromCorrectWayDerivate() const { return mAngleFromCorrectWayDerivate; }

    // ---- road tracking
    // The navigators under the car and a short way ahead, brought up to date first.
    const WRoadNav* GetCurrentRoadNav();
    const WRoadNav* GetFutureRoadNav();
    // How far a car is from where its driver's current road navigator stands;
    // 0 when it has no such driver.
    static float DistanceToCurrentRoad(IVehicleAI* ai, const UMath::Vector3& position);
    // Re-seats the current and future navigators: small steps along the road
    // between full searches of the road network.
    void UpdateRoads();
    // The last step of the think step: the staggered refresh of the distance navigator.
    void UpdateRaceDistanceRoadNav(float dt);
    // Puts the race-distance navigator at the car, facing the race's way once
    // the route is marked.
    void PlaceRaceDistanceRoadNav();
    void UpdateRoadNavInfo();
    void UpdateTargeting();
    // Blocked: points more than 200 m apart, or a world hit on the lifted
    // line from a farther than sqrt(minDistanceSquared) short of b.
    bool WorldCollision(const UMath::Vector3& a, const UMath::Vector3& b, float lift, float minDistanceSquared) const;

    // Damage this car has taken over damage it has caused, 0..1.
    float DamageTakenRatio();
    // Whether a rivalry started; the race status's racer index 0..7.
    bool RivalryOnRamChance(int racer, float impulse);
    bool RivalryOnCopTipoffChance(int racer);
    void AddRivalry(int racer);
    // Powerslide NOS stops, the car goes back on its navigator's cookie at `speed`.
    void ResetVehicle(float speed);
    void UpdateReverseOverride(float dt);
    void ClearReverseOverride();
    void ClearGoal();
    AIGoal* GetGoal() const { return mCurrentGoal; }
    const InputControls& GetControls() const { return mControls; }
    int GetControlPhase() const { return mControlUpdate; }
    bool IsSteeringBehind() const { return mSteeringBehind; }
    bool IsReversingSpeed() const { return mReversingSpeed; }
    bool HasOverSteerCorrection() const { return mOverSteerCorrection; }
    void SetLastSpawnTime(float seconds) { mLastSpawnTime = seconds; }
    // Strength of the oversteer correction of the base steering (the angle is not read).
    float GetOverSteerCorrection(float angle) const;
    // The profile names, in the order of the racer profile numbers.
    static const char* const kProfileNames[kNumProfiles];

    const UMath::Vector3& GetPosition() const;
    const UMath::Vector3& GetLinearVelocity() const;
    bool AllWheelsOnGround() const;
    // The next car starts again at the first control-update phase.
    static void ForgetControlUpdates() { sControlUpdate = 0; }

protected:
    float HorizontalSpeed() const;
    // The car's forward vector with y = 0, normalised.
    UMath::Vector3 FlatForward() const;
    bool IsDriver(DriverClass driver) const;
    bool TransmissionReversing() const;
    // Shows the reason as the suspension's physics warning and puts the car
    // back on the road through its reset behaviour at `speed`.
    virtual void ResetThroughResetable(const char* reason, float speed);
    void Shift(int gear);

    static int sControlUpdate;

    int mControlUpdate;
    WRoadNav* mDriveToNav = nullptr;
    UMath::Vector3 mDirToNav{};
    bool mDrivableToNav = false;
    float mDrivableToNavTimer;
    float mDriveSpeed = 0.0f;
    UMath::Vector3 mDest{};
    float mReverseOverrideTimer = 0.0f;
    float mReverseOverrideSteer = 0.0f;
    bool mReverseOverrideDirection = false;
    AITarget* mTarget = nullptr;
    AITarget* mPursuitTarget = nullptr;
    short mDestSegment = -1;
    bool mDrivableToTargetPos = false;
    bool mDrivableToPursuitTargetPos = false;
    int mNumRivals = 0;
    float mRivalTimers[kMaxRivals] = {};
    int mNumOfRivalries[kMaxRivals] = {};
    bool mReversingSpeed = false;
    bool mSteeringBehind = false;
    UMath::Vector3 mPursuitOffset{};
    AIGoal* mCurrentGoal = nullptr;
    WRoadNav mDistanceRoadNav;
    HSIMTASK mThinkTask = nullptr;
    float mLastSpawnTime = 0.0f;
    bool mCanRespawn = false;
    AIPursuit* mPursuit = nullptr;
    AIRoadBlock* mRoadBlock = nullptr;
    float mStunTime = 0.0f;
    UCrc32 mGoalName;
    bool mIsAvoidable = true;
    float mAvoidableRadius = 20.0f;
    unsigned int mDriveFlags = 0;
    ICollisionBody* mCollisionBody = nullptr;
    ITransmission* mITransmission = nullptr;
    ISuspension* mISuspension = nullptr;
    IEngine* mIEngine = nullptr;
    InputControls mControls;
    bool mIsMaybeStuck = false;
    bool mLastCollisionWasWithGround = false;
    bool mWasInDraftZone = false;
    Attrib::Gen::aivehicle* mAttributes = nullptr;
    AI::Math::FloatSpring mDampedAngularVel{5.6f, 3.0f};
    AI::Math::FloatSpring mDampedAngle{5.6f, 3.0f};
    UMath::Vector3 mSeekAheadPosition{};
    UMath::Vector3 mFarFutureDirection{};
    UMath::Vector3 mFarFuturePosition{};
    WRoadNav* mCurrentRoad = nullptr;
    WRoadNav* mFutureRoad = nullptr;
    float mRoadUpdateTimer;
    float mRoadIncrementTimer;
    float mSeekAheadTimer;
    short mLastFutureSegment = -1;
    int mLastFutureNodeInd = 0;
    float mRaceDistanceUpdateTimer = 0.0f;
    int mRacerDistanceUpdateFrameCounter = 0;
    float mAccelData[10] = {};
    float mTopSpeed = 0.0f;
    bool mSimplePhysicsEnabled = false;
    bool mOverSteerCorrection = true;
    bool mCrashed = false;
    WRoadNavInfluence mNavInfluence;
    Attrib::Gen::aiprofile mAIRacerProfile;
    Attrib::Gen::aiprofile mAfterRaceAIProfile;
    bool mWrongWay = false;
    float mAngleFromCorrectWay = 0.0f;
    float mPreviousAngleFromCorrectWay = 0.0f;
    float mAngleFromCorrectWayDerivate = 0.0f;
    float mLastCollisionTimer = 0.0f;
    float mCollisionTimeBelowSpeed = 0.0f;
    float mBodyCollidingNoWheelsCollidingTimer = 0.0f;
    float mBodyCollidingNoWheelsCollidingLastCollision = 0.0f;
    unsigned int mHeatSurfaceKey = 0;
    float mHeatSurfaceDriveTime = 0.0f;
};

// A car's driver that drives nothing: replays and cars no one drives.
class AIVehicleEmpty : public AIVehicle {
public:
    explicit AIVehicleEmpty(const BehaviorParams& bp);
    static Behavior* Construct(const BehaviorParams& bp);
};

// A ghost car's driver: other AI never avoids it.
class AIVehicleGhost : public AIVehicle {
public:
    explicit AIVehicleGhost(const BehaviorParams& bp);
    static Behavior* Construct(const BehaviorParams& bp);
};
