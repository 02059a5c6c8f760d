// The damage of racing cars: the four tyres (punctured, then blown) and the
// game's damage option; drag cars are also totalled by hard hits.
#pragma once

#include "sim/interfaces/ISpikeable.h"
#include "vehicle/DamageVehicle.h"

class ISuspension;

class DamageRacer : public DamageVehicle, public ISpikeable {
public:
    static constexpr unsigned int kNumTires = 4;
    static constexpr float kBlowOutTime = 0.15f;        // seconds from puncture to blow-out
    static constexpr float kRunflatBlowOutTime = 180.0f;  // the same on run-flat tyres

    explicit DamageRacer(const BehaviorParams& bp);
    static Behavior* Construct(const BehaviorParams& bp);

    // ---- Behavior
    void OnTaskSimulate(float dt) override;
    void OnBehaviorChange(const UCrc32& mechanic) override;

    // ---- damage the option hides
    bool IsLightDamaged(VehicleFX::ID id) const override;
    const DamageZone::Info& GetZoneDamage() const override;
    void ResetDamage() override;
    bool CanDamageVisuals() const override;

    // ---- ISpikeable
    eTireDamage GetTireDamage(unsigned int wheel) const override;
    void Puncture(unsigned int wheel) override;
    unsigned int GetNumBlowouts() const override;

protected:
    ISuspension* mSuspension;
    float mBlowOutTimes[kNumTires];
    unsigned char mDamage[kNumTires];
};

class DamageDragster : public DamageRacer {
public:
    explicit DamageDragster(const BehaviorParams& bp);
    static Behavior* Construct(const BehaviorParams& bp);

    void OnCollision(const Sim::Collision::Info& info) override { CheckTotaling(info); }
    void OnTaskSimulate(float dt) override;
    void ResetDamage() override;

    bool IsTotalled() const { return mTotalled; }
    float GetDeathTimer() const { return mDeathTimer; }

private:
    void CheckTotaling(const Sim::Collision::Info& info);

    float mDeathTimer;
    bool mTotalled;
};
