// Ramming: a side swipe into a nearby car (and the police's PIT twin), and a
// NOS charge into a car just ahead.
#pragma once

#include "ai/AIAction.h"
#include "core/Debugable.h"
#include "sim/SimCollision.h"

class AITarget;
class IEngine;
class IInput;
class IPursuitAI;
class IRigidBody;
class ISimable;
class ITransmission;
class IVehicle;

// The owner's interfaces every ram keeps; each null when absent.
void QueryRamInterfaces(ISimable* owner, IRigidBody*& body, ITransmission*& transmission, IInput*& input);

// How far ahead of the target's centre along its nose a side ram aims (m).
extern float Twk_FrontTargetOffset;

// Swipes a chosen car from the side until enough damage is done, backing off
// once the car is busted.
class AIActionSideRam : public AIAction, public Debugable, public Sim::Collision::IListener {
public:
    explicit AIActionSideRam(AIActionParams* params);
    ~AIActionSideRam() override;
    static AIAction* Construct(AIActionParams* params);

    static constexpr float kTargetingRange = 180.0f;  // m
    static constexpr float kRangeSq = 2500.0f;        // m^2
    static constexpr float kContactGap = 4.0f;        // m short of the target's centre
    static constexpr float kMaxRamTime = 10.0f;       // s
    static constexpr float kBackOffDistance = 5.0f;   // m along the road
    static constexpr float kBackOffTime = 2.0f;       // s

    bool CanBeAttempted(float dt) override;
    bool IsFinished() override;
    void OnBehaviorChange(const UCrc32& mechanic) override;
    void BeginAction(float dt) override;
    void FinishAction(float dt) override;
    void Update(float dt) override;

    virtual void OnDebugDraw() {}
    void OnCollision(const Sim::Collision::Info& info) override;
    virtual bool ShouldDoIt();

    // Whether a racer may ram that car at all: it must out-attack its
    // defence, and of two AI racers only the higher profile rams.
    static bool MayRamRacer(float ownAttack, float targetDefence, bool targetIsRacer, bool bothAI, int ownProfile,
                            int targetProfile);
    // The approach test: a non-cop needs the gap closing at 0.1 m/s or more
    // and contact within 3 s; the time to contact is given back.
    static bool ClosingAllows(bool cop, float gap, float closing, float& timeToContact);
    // The chance roll: rivals never roll; a miss gives the delay before the next attempt.
    static bool RollAllows(bool rivals, float draw, float skill, float ramFactor, float delaySkill, float& delay);
    // A target boosting away or on the own team is let go.
    static bool TargetIsOffLimits(IVehicle* own, IVehicle* target);
    // The car's ram-factor attribute (1 when absent or unusable).
    static float RamFactorOf(const IVehicle* vehicle);
    // Starts backing off from `at` along the road's forward direction.
    void StartBackOff(const UMath::Vector3& at, const UMath::Vector3& roadForward);
    // One step of the back-off from `at`: whether the car is still short of
    // the back-off point. The back-off ends once it has lasted 2 s.
    bool StepBackOff(float dt, const UMath::Vector3& at);

    IVehicle* mTmpTargetVehicle = nullptr;
    UMath::Vector3 mTargetVehicleAimPosition{};
    UMath::Vector3 mWorldAimPosition{};
    float mDelayTillNextAttempt = 0.0f;
    float mRamInProgressTimer = 0.0f;
    float mDamageDone = 0.0f;
    float mWantedDamageAmount = 0.35f;
    UMath::Vector3 mTargPos{};
    bool mBackOff = false;
    float mBackOffTimer = 0.0f;
    bool mDoSpinOut = false;

protected:
    bool IsCop() const;
    IVehicle* ChooseTarget();

    IVehicleAI* mIVehicleAI = nullptr;
    IRigidBody* mIRigidBody = nullptr;
    IVehicle* mIVehicle = nullptr;
    ITransmission* mITransmission = nullptr;
    IInput* mIInput = nullptr;
    IEngine* mIEngine = nullptr;
};

// The police's PIT manoeuvre: a side ram by another name.
class AIActionPitRam : public AIActionSideRam {
public:
    using AIActionSideRam::AIActionSideRam;
    static AIAction* Construct(AIActionParams* params);
};

// Charges a car just ahead on NOS.
class AIActionNosRam : public AIAction, public Debugable {
public:
    explicit AIActionNosRam(AIActionParams* params);
    static AIAction* Construct(AIActionParams* params);

    static constexpr float kRange = 30.0f;          // m
    static constexpr float kMaxContactTime = 1.0f;  // s
    static constexpr float kLeastClosing = 15.0f;   // m/s
    static constexpr float kAheadCos = 0.7f;
    static constexpr float kLeastCapacity = 0.35f;
    // Each second instance of a run brakes on the other side.
    static inline int sInstances = 0;

    bool CanBeAttempted(float dt) override;
    bool IsFinished() override { return mTmpTargetVehicle == nullptr || !ShouldDoIt(); }
    void OnBehaviorChange(const UCrc32& mechanic) override;
    void BeginAction(float dt) override;
    void FinishAction(float) override { mTmpTargetVehicle = nullptr; }
    void Update(float dt) override;

    virtual void OnDebugDraw() {}
    virtual bool ShouldDoIt();

    // The charge's geometry: the target within 30 m and ahead within dot
    // 0.7, not pulling away, and met within 1 s at more than 15 m/s.
    static bool GeometryAllows(const UMath::Vector3& ownPos, const UMath::Vector3& ownVel,
                               const UMath::Vector3& ownHeading, const UMath::Vector3& targetPos,
                               const UMath::Vector3& targetVel);

    IVehicle* mTmpTargetVehicle = nullptr;
    bool mBrakeLeft = false;
    performance_limiter mLimiter;
    float mDelayBeforeRetrying = 0.0f;

protected:
    IVehicleAI* mIVehicleAI = nullptr;
    IRigidBody* mIRigidBody = nullptr;
    IVehicle* mIVehicle = nullptr;
    ITransmission* mITransmission = nullptr;
    IInput* mIInput = nullptr;
    IEngine* mIEngine = nullptr;
};

// The police's pull-over ram: comes alongside the pursued car at its
// in-position offset, going round it rather than through it, and in the
// pull-over goal stops beside it.
class AIActionRam : public AIAction, public Debugable {
public:
    explicit AIActionRam(AIActionParams* params);
    static AIAction* Construct(AIActionParams* params);

    // A car with no spawn time yet starts at this speed (m/s).
    static constexpr float kSpawnSpeed = 62.5842f;

    bool CanBeAttempted(float dt) override;
    bool IsFinished() override;
    void OnBehaviorChange(const UCrc32& mechanic) override;
    void BeginAction(float dt) override;
    void FinishAction(float) override {}
    void Update(float dt) override;

    virtual void OnDebugDraw() {}
    virtual bool ShouldDoIt();
    virtual AITarget* GetTarget();
    virtual const UMath::Vector3& GetInPositionOffset();

    // The offset (x across, z along) turned into the target's frame: its
    // heading is its velocity, or its facing below 1.3889 m/s.
    static UMath::Vector3 OffsetInTargetFrame(const UMath::Vector3& offset, const UMath::Vector3& targetVelocity,
                                              const UMath::Vector3& targetForward);
    // The seek point, relative to the target, of a car at `rel` = target -
    // own position aiming at the turned offset: moved sideways when the way
    // there crosses the circle round the target.
    static UMath::Vector3 SeekAround(const UMath::Vector3& rel, const UMath::Vector3& offset);
    // Whether a steering this short (m/s) stops the car beside the target,
    // for a pursuit level's aggressiveness.
    static bool StopsBeside(float steeringLength, float aggressiveness);
    // A car that has not spawned yet starts at `speed` (capped at the spawn
    // speed); the limiter starts from the car's speed.
    static void StartMoving(IVehicleAI* ai, IVehicle* vehicle, float speed, performance_limiter& limiter);

    bool mBrakeLeft = false;
    performance_limiter mLimiter;

protected:
    IVehicleAI* mIVehicleAI = nullptr;
    IPursuitAI* mIPursuitAI = nullptr;
    IRigidBody* mIRigidBody = nullptr;
    IVehicle* mIVehicle = nullptr;
    ITransmission* mITransmission = nullptr;
    IInput* mIInput = nullptr;
};

// A head-on charge at the target's slot; registered, no goal adds it.
class AIActionHeadOnRam : public AIAction, public Debugable {
public:
    explicit AIActionHeadOnRam(AIActionParams* params);
    static AIAction* Construct(AIActionParams* params);

    bool CanBeAttempted(float dt) override;
    bool IsFinished() override;
    void OnBehaviorChange(const UCrc32& mechanic) override;
    void BeginAction(float dt) override;
    void FinishAction(float) override {}
    void Update(float dt) override;

    virtual void OnDebugDraw() {}

    bool mBrakeLeft = false;

protected:
    IVehicleAI* mIVehicleAI = nullptr;
    IPursuitAI* mIPursuitAI = nullptr;
    IRigidBody* mIRigidBody = nullptr;
    IVehicle* mIVehicle = nullptr;
    ITransmission* mITransmission = nullptr;
    IInput* mIInput = nullptr;
};

// Drives into the target in bursts: in once it has been near for 3 s, two
// seconds of contact, then off again; registered, no goal adds it.
class AIActionAttack : public AIAction, public Debugable {
public:
    explicit AIActionAttack(AIActionParams* params);
    static AIAction* Construct(AIActionParams* params);

    // The speed the car is held to while it attacks (m/s).
    static constexpr float kAttackSpeed = 17.8811f;

    bool CanBeAttempted(float) override { return HasInterfaces() && ShouldDoIt(); }
    bool IsFinished() override { return !ShouldDoIt(); }
    void OnBehaviorChange(const UCrc32& mechanic) override;
    void BeginAction(float dt) override;
    void FinishAction(float) override {}
    void Update(float dt) override;

    virtual void OnDebugDraw() {}
    virtual bool ShouldDoIt();
    virtual AITarget* GetTarget();
    virtual const UMath::Vector3& GetInPositionOffset();

    // The burst timing at race time `t` with the target `distSq` m^2 away.
    bool Decide(float t, float distSq);

    bool mBrakeLeft = false;
    performance_limiter mLimiter;
    float fSlowAt = 0.0f;
    float fStartAt = 0.0f;

protected:
    bool HasInterfaces() const;

    IVehicleAI* mIVehicleAI = nullptr;
    IPursuitAI* mIPursuitAI = nullptr;
    IRigidBody* mIRigidBody = nullptr;
    IVehicle* mIVehicle = nullptr;
    ITransmission* mITransmission = nullptr;
    IInput* mIInput = nullptr;
};
