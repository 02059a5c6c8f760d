// The driver of every police car the police manager makes: the pursuing
// driver with its own think step (roadblock cops stay braked, cars placed
// without ground are set down, and a fresh car is shielded for its first
// seconds), the line of sight to its target, the tether test and a fixed
// full skill.
#pragma once

#include "ai/AIVehiclePursuit.h"

class AIVehicleCopCar : public AIVehiclePursuit {
public:
    explicit AIVehicleCopCar(const BehaviorParams& bp);
    ~AIVehicleCopCar() override;
    static Behavior* Construct(const BehaviorParams& bp);

    // Sight ranges when the pursuit level gives none (m).
    static constexpr float kSightFar = 150.0f;
    static constexpr float kSightNear = 50.0f;
    // Sight lines run this high above both cars (m).
    static constexpr float kSightLift = 1.5f;
    // A freshly placed car is shielded this long (s) through this body bit.
    static constexpr float kSpawnShieldTime = 3.0f;
    static constexpr unsigned int kSpawnShieldBit = 0x80u;
    // A car placed without ground is set down this high above its body (m).
    static constexpr float kGroundLift = 1.5f;
    // Tethered: at least 50 mph, the target within 50 m and behind.
    static constexpr float kTetherSpeed = 22.3515f;
    static constexpr float kTetherDistance = 50.0f;
    static constexpr float kTetherBehind = -0.2f;

    using AIVehicle::GetSkill;
    float GetSkill() const override { return 1.0f; }
    void Update(float dt) override;
    bool IsTetheredToTarget(UCOM::IUnknown* other) override;
    bool CanSeeTarget(AITarget* target) override;

protected:
    void UpdateSpawnShield();

    float mLOSAngleFront = -0.3f;
    bool mPerpHiddenFromMe = false;
};
