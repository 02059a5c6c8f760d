// The police actions: the bust of a nearly stopped racer, the stop of a car
// taken out of play, and the jack-knife that is registered but never tried.
#pragma once

#include "ai/AIAction.h"
#include "events/Dudaza.h"
#include "sim/SimCollision.h"

class AITarget;
class IArticulatedVehicle;
class IInput;
class IPursuitAI;
class IRigidBody;
class ISuspension;
struct MJackKnife;

// Tuning of the bust.
extern float BUST_RACER_IF_IDLE_FOR;
extern float Tweak_DistanceToBustSquare;
extern float Tweak_DistanceInFrontToBlock;
extern float Tweak_CloseEnoughToTargetSquareFront;
extern float Tweak_CloseEnoughToTargetSquareSide;
extern float Tweak_SpeedToGetInPlace;
extern float fAngleToBeWellPlacedForBackwardDriving;

// Drives in front of a crawling pursued car, to a block point ahead of it
// on its road, and arrests it there.
class AIActionBustRacer : public AIAction, public Sim::Collision::IListener {
public:
    explicit AIActionBustRacer(AIActionParams* params);
    ~AIActionBustRacer() override;
    static AIAction* Construct(AIActionParams* params);

    // The cop's path to the block point must keep this far from the target (m).
    static constexpr float kTargetClearance = 2.0f;
    // How long a backing-in may run (s).
    static constexpr float kReverseTime = 10.0f;

    bool CanBeAttempted(float dt) override { return ShouldDoIt(dt); }
    bool IsFinished() override;
    void OnBehaviorChange(const UCrc32& mechanic) override;
    void BeginAction(float dt) override;
    void FinishAction(float dt) override;
    void Update(float dt) override;

    virtual void Busted();
    virtual void SetSpeed(float speed);
    void OnCollision(const Sim::Collision::Info&) override {}
    virtual bool ShouldDoIt(float dt);
    virtual AITarget* GetTarget();

    float GetSittingTimer() const { return mSittingTimer; }
    bool IsBusted() const { return mBusted; }

protected:
    // The target's car when the target is one.
    IVehicle* TargetVehicle();
    // The target's place, heading and speed, the road direction there and
    // the block point ahead of it; false without a target place.
    bool BlockPoint(UMath::Vector3& target, UMath::Vector3& facing, UMath::Vector3& road, UMath::Vector3& block,
                    float& speed);
    // Whether the path from the cop to the block point passes through the target.
    bool PathCrossesTarget(const UMath::Vector3& from, const UMath::Vector3& block, const UMath::Vector3& target) const;
    bool TargetRaceOver();

    IVehicleAI* mIVehicleAI = nullptr;
    IRigidBody* mIRigidBody = nullptr;
    IVehicle* mIVehicle = nullptr;
    IPursuitAI* mIPursuitAI = nullptr;
    IInput* mIInput = nullptr;
    float mSittingTimer = 0.0f;
    bool mIsFinished = false;
    bool mIsRamming = false;
    bool mHasRammed = false;
    float mTryingToBustTimer = 0.0f;
    bool mBusted = false;
    float mBustedTimer = 0.0f;
    float mIsPlacingMyself = 0.0f;
    bool mForgetGoingBackward = false;
};

// Brings a car to a halt: a police car at once, any other after 20 m.
class AIActionStopShort : public AIAction {
public:
    explicit AIActionStopShort(AIActionParams* params);
    static AIAction* Construct(AIActionParams* params);

    // Any other car keeps its speed this far from where the stop began (m).
    static constexpr float kRollOn = 20.0f;

    bool CanBeAttempted(float) override { return true; }
    bool IsFinished() override;
    void OnBehaviorChange(const UCrc32& mechanic) override;
    void BeginAction(float) override {}
    void FinishAction(float) override {}
    void Update(float dt) override;

protected:
    UMath::Vector3 mStartPos{};
    IInput* mIInput = nullptr;
    IPursuitAI* mPursuitAI = nullptr;
};

// A jack-knife of an articulated truck: registered, never attempted. It
// hears the jack-knife message addressed to its own vehicle.
class AIActionJackKnife : public AIAction {
public:
    explicit AIActionJackKnife(AIActionParams* params);
    ~AIActionJackKnife() override;
    static AIAction* Construct(AIActionParams* params);

    bool IsJackKnifeForced() const { return mForceJackKnife; }

    bool CanBeAttempted(float) override { return false; }
    bool IsFinished() override { return false; }
    void OnBehaviorChange(const UCrc32&) override {}
    void BeginAction(float) override {}
    void FinishAction(float) override {}
    void Update(float) override {}

protected:
    void OnJackKnife(const MJackKnife& message) const;

    IVehicle* mIVehicle = nullptr;
    IArticulatedVehicle* mArticulation = nullptr;
    IInput* mIInput = nullptr;
    ISuspension* mISuspension = nullptr;
    Dudaza::HHANDLER mMsgJackKnife = nullptr;
    float mAccelTime = 0.0f;
    // Set by the message, which reaches the action through a const handler.
    mutable bool mForceJackKnife = false;
    bool SentAudioMsg = false;
};
