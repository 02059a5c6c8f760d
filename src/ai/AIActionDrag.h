// The AI racer in a drag race: straight down its drag lane with the
// navigator a little ahead, into the best lane the lane scorer finds, slower
// behind a car it is closing on, NOS in top gear, a botched shift now and
// then by skill, and a swerve away from a car that hits it from the side.
#pragma once

#include "ai/AIActionRace.h"
#include "ai/AIDragLaneScorer.h"
#include "sim/SimCollision.h"

class ICollisionBody;
class IEngineDamage;
class IInput;
class ITransmission;
class IVehicle;

class AIActionDrag : public AIActionRace, public Sim::Collision::IListener {
public:
    explicit AIActionDrag(AIActionParams* params);
    ~AIActionDrag() override;
    static AIAction* Construct(AIActionParams* params);

    // Below this speed (m/s) the navigator is re-centred on the drag lane
    // instead of steered to.
    static constexpr float kSteerSpeed = 10.0f;
    // The share of the human's drag look-ahead the AI keeps its navigator ahead.
    static constexpr float kLookAheadShare = 0.6f;
    // The desired speed behind a car the AI is closing on.
    static constexpr float kBlockedVelocityScale = 0.5f;
    // The brake held once the car is wrecked or its engine blown.
    static constexpr float kWreckedBrake = 0.5f;

    bool CanBeAttempted(float dt) override;
    bool IsFinished() override;
    void BeginAction(float dt) override;
    void FinishAction(float) override {}
    void CheckOffPath(float) override {}
    void OnBehaviorChange(const UCrc32& mechanic) override;
    void Update(float dt) override;
    void GetDesiredSpeedAndAccel(float dt, float& speed, float& accel) override;
    bool WantNOS(float speed, float accel) override;

    using AIAction::UpdateNavPos;
    virtual void UpdateNavPos(float, const UMath::Vector3&);
    void OnCollision(const Sim::Collision::Info& info) override;

    void UpdateLane() { CheckTrafficCarBlockages(); }
    void CheckTrafficCarBlockages();

    AIDragLaneScorer Offsets;
    IEngineDamage* mIEngine = nullptr;
    ICollisionBody* mRBComplex = nullptr;
    IVehicle* mIVehicle = nullptr;
    ITransmission* mITransmission = nullptr;
    IInput* mInput = nullptr;
    bool mGearChange = false;
    float mVelocityScale = 1.0f;

private:
    // The racer's finish reasons in the running race (0 outside one).
    int FinishReason() const;
    // Judges each gear change once: a roll against the skill may botch it.
    void UpdateGearChange();
};
