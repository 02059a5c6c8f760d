// Getting in a chosen car's way: a racer or a police car just ahead of a car
// travelling its way pulls across its path and bleeds off speed so that the
// car runs into it; one variant simply stops, another spins across the path
// on the handbrake.
#pragma once

#include "ai/AIAction.h"

class IInput;
class IRigidBody;
class IVehicle;

class AIActionBlockFront : public AIAction {
public:
    AIActionBlockFront(AIActionParams* params, float score);
    explicit AIActionBlockFront(AIActionParams* params) : AIActionBlockFront(params, 0.4f) {}
    static AIAction* Construct(AIActionParams* params);

    bool CanBeAttempted(float dt) override;
    bool IsFinished() override { return mTmpTargetVehicle == nullptr || !ShouldDoIt(); }
    void OnBehaviorChange(const UCrc32&) override {}
    void BeginAction(float dt) override;
    void FinishAction(float dt) override;
    void Update(float dt) override;

    virtual bool ShouldDoIt();
    // The name the police are told the block by.
    virtual const char* ClassName() const { return "AIActionBlockFront"; }

    // Just ahead of the target on its path: its position plus its forward
    // axis times (the distance when the block was decided × k + 4 m).
    UMath::Vector3 CalculateDriveTarget(float k) const;
    void SetLimitingAngle(float angle) { mAngleLimiting = angle; }

    IVehicle* GetTargetVehicle() const { return mTmpTargetVehicle; }
    float GetDelayTillNextAttempt() const { return mDelayTillNextAttempt; }
    float GetBlockInProgressTimer() const { return mBlockInProgressTimer; }
    float GetInitialSpeed() const { return mInitialSpeed; }
    float GetInitialDistance() const { return mInitialDistance; }
    float GetLimitingAngle() const { return mAngleLimiting; }

    static constexpr float kRetryDelay = 3.0f;       // s after each block
    static constexpr float kRangeSq = 25.0f * 25.0f;
    static constexpr float kSameWayCos = 0.8f;       // the two cars' velocities this close in direction
    static constexpr float kTargetingRange = 180.0f;
    static constexpr float kBoostingMph = 60.0f;     // a target this fast ...
    static constexpr int kBoostingBottles = 2;       // ... on this many power-slide boosts is let go
    static constexpr float kFollowFade = 0.1f;       // the following block's share lost each second
    static constexpr float kAheadOfTarget = 4.0f;    // m

protected:
    // The car's body; null without a car or a body.
    static const IRigidBody* BodyOf(IVehicle* vehicle);
    // The car to block now, before the block test: none while blinded by smoke.
    IVehicle* ChooseTarget() const;
    // The velocities of both cars point the same way (cosine above `least`,
    // or at least `least` when `inclusive`).
    bool SameWay(float least, bool inclusive) const;
    // Keeps the blocker's speed and the distance now, for the block's fade.
    void RecordStart(float distance);

    IVehicleAI* mIVehicleAI = nullptr;
    IVehicle* mIVehicle = nullptr;
    IInput* mIInput = nullptr;
    IVehicle* mTmpTargetVehicle = nullptr;
    float mDelayTillNextAttempt = kRetryDelay;
    float mBlockInProgressTimer = 0.0f;
    float mInitialSpeed = 0.0f;
    float mInitialDistance = 0.0f;
    float mAngleLimiting = 0.9f;
};

// Stops dead in the target's way.
class AIActionBlockFront_NoFollow : public AIActionBlockFront {
public:
    explicit AIActionBlockFront_NoFollow(AIActionParams* params) : AIActionBlockFront(params) {}
    static AIAction* Construct(AIActionParams* params);

    void Update(float dt) override;
    const char* ClassName() const override { return "AIActionBlockFront_NoFollow"; }
};

// Pulls across in front of a fast target and spins round on the handbrake.
class AIActionBlockFront_Handbrake : public AIActionBlockFront {
public:
    explicit AIActionBlockFront_Handbrake(AIActionParams* params) : AIActionBlockFront(params) {}
    static AIAction* Construct(AIActionParams* params);

    bool IsFinished() override;
    void FinishAction(float dt) override;
    void Update(float dt) override;
    bool ShouldDoIt() override;
    const char* ClassName() const override { return "AIActionBlockFront_Handbrake"; }

    bool IsToHisRight() const { return mToHisRight; }
    bool IsSpinoutStarted() const { return mSpinoutStarted; }
    float GetIsFinishedDot() const { return mIsFinishedDot; }

    static constexpr float kMinSpeed = 30.0f;         // m/s
    static constexpr float kMaxCurvature = 0.015f;    // the target's line must be this straight
    static constexpr float kSpinRangeSq = 20.0f * 20.0f;
    static constexpr float kMinAheadCos = 0.86f;      // about 30.7 degrees off the target's heading ...
    static constexpr float kMaxAheadCos = 0.98f;      // ... to about 11.5 degrees
    static constexpr float kApproachTime = 2.2f;      // s pulling across before holding still
    static constexpr float kSpinDelay = 0.2f;         // s before the spin
    static constexpr float kEndRangeSq = 35.0f * 35.0f;

private:
    void StartSpin(const UMath::Vector3& targetForward);

    bool mToHisRight = false;
    bool mSpinoutStarted = false;
    float mIsFinishedDot = 0.0f;
};
