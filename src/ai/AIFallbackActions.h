// The actions for moments a car cannot drive normally: doing nothing, being
// stunned, being wrecked, being stuck against something, flying.
#pragma once

#include "ai/AIAction.h"
#include "core/Debugable.h"

class ICollisionBody;
class IInput;
class ISuspension;

// Prints where each racer's stuck check stands.
extern bool bDEBUG_UNSTUCK;

// Gas, brake, steering and handbrake all off.
void AIReleaseControls(IInput* input);

// Does nothing, always.
class AIActionNone : public AIAction {
public:
    explicit AIActionNone(AIActionParams* params) : AIAction(params, 0.0f) {}
    static AIAction* Construct(AIActionParams* params);

    bool CanBeAttempted(float) override { return true; }
    bool IsFinished() override { return false; }
    void OnBehaviorChange(const UCrc32&) override {}
    void BeginAction(float) override {}
    void FinishAction(float) override {}
    void Update(float) override {}
};

// Sits out a stun with the gas off and the stunned car's collision reactions;
// a car stunned for good and long out of sight is taken out.
class AIActionStunned : public AIAction, public Debugable {
public:
    explicit AIActionStunned(AIActionParams* params);
    static AIAction* Construct(AIActionParams* params);

    bool CanBeAttempted(float dt) override;
    bool IsFinished() override { return !CanBeAttempted(0.0f); }
    void OnBehaviorChange(const UCrc32& mechanic) override;
    void BeginAction(float dt) override;
    void FinishAction(float dt) override;
    void Update(float dt) override;

    // A stun this long (s) ...
    static constexpr float kLongStun = 600.0f;
    // ... with the car out of sight this long (s) takes the car out.
    static constexpr float kOffscreenToDeactivate = 5.0f;

protected:
    IInput* mIInput = nullptr;
};

// A wrecked car lets go of every control.
class AIActionTooDamaged : public AIAction, public Debugable {
public:
    explicit AIActionTooDamaged(AIActionParams* params);
    static AIAction* Construct(AIActionParams* params);

    bool CanBeAttempted(float dt) override;
    bool IsFinished() override { return false; }
    void OnBehaviorChange(const UCrc32&) override {}
    void BeginAction(float dt) override;
    void FinishAction(float) override {}
    void Update(float dt) override;

protected:
    IInput* mIInput = nullptr;
};

// Backs a car out when pressing the gas has not moved it.
class AIActionGetUnstuck : public AIAction {
public:
    explicit AIActionGetUnstuck(AIActionParams* params);
    static AIAction* Construct(AIActionParams* params);

    bool CanBeAttempted(float dt) override;
    bool IsFinished() override;
    void OnBehaviorChange(const UCrc32& mechanic) override;
    void BeginAction(float dt) override;
    void FinishAction(float dt) override;
    void Update(float dt) override;

    float GetStuckTimer() const { return mStuckTimer; }

    static constexpr float kGasPressed = 0.25f;     // gas above this counts as trying to move
    static constexpr float kCheckTime = 2.0f;       // seconds of gas between checks
    static constexpr float kStuckDistance = 2.0f;   // less than this moved (m) is stuck
    static constexpr float kReverseTime = 2.0f;     // least reverse (s) ...
    static constexpr float kReverseSpread = 1.5f;   // ... plus up to this much more
    static constexpr float kRaceGrace = 5.0f;       // no check in a race's first seconds
    static constexpr float kReverseSpeed = 30.0f;

protected:
    // The car's place in the race's racer table; -1 outside one.
    int RacerIndex() const;
    // Whether the pursuit this car belongs to has caught its racer.
    bool PursuitBusted() const;

    UMath::Vector3 mStuckPos{};
    float mStuckTimer = 0.0f;
    IInput* mIInput = nullptr;
};

// A car in the air lets go of the controls until a wheel touches down.
class AIActionAirborne : public AIAction {
public:
    explicit AIActionAirborne(AIActionParams* params);
    static AIAction* Construct(AIActionParams* params);

    bool CanBeAttempted(float dt) override;
    bool IsFinished() override { return !mIsAirborne; }
    void OnBehaviorChange(const UCrc32& mechanic) override;
    void BeginAction(float) override {}
    void FinishAction(float) override {}
    void Update(float dt) override;

    float GetAirborneTimer() const { return mAirborneTimer; }

    // The time in the air (s) the action waits for, summed over every flight.
    static constexpr float kAirborneTime = 1.5f;

protected:
    ISuspension* mISuspension = nullptr;
    IInput* mIInput = nullptr;
    ICollisionBody* mRBComplex = nullptr;
    bool mIsAirborne = false;
    float mAirborneTimer = 0.0f;
};
