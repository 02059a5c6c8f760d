// The physical damage of a vehicle: the short shock after hard hits, the
// total damage and health, the per-zone visual damage and the broken lights.
// Racers add their four tyres, drag cars totalling at high speed, and cop
// cars a slow think task of their own.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "core/umath/UMathTypes.h"
#include "events/EventSequencerContext.h"
#include "physics/BehaviorSpecsPtr.h"
#include "physics/VehicleBehavior.h"
#include "sim/SimCollision.h"
#include "sim/interfaces/IDamageable.h"
#include "sim/interfaces/IDamageableVehicle.h"
#include "cars/VehicleFX.h"
#include "vehicle/GearboxTypes.h"
#include "world/DamageZone.h"

class ICollisionBody;
class IRigidBody;
class IRenderable;
class IPursuitAI;

// Seconds between a drag car being totalled and its wreck (shared with the drag engine).
extern float DeathCountDownTime;

// Data-access id of the game option that switches visual damage on.
namespace DamageDAL {
constexpr int kDamageOn = 5042;
}

class DamageVehicle : public VehicleBehavior,
                      public IDamageable,
                      public Sim::Collision::IListener,
                      public IDamageableVehicle,
                      public EventSequencer::IContext {
public:
    // The event sequencer's stimulus that repairs a car's looks.
    static constexpr unsigned int kResetDamageStimulus = 0x98c52567;

    DamageVehicle(const BehaviorParams& bp, unsigned int extraInterfaces = 0);
    ~DamageVehicle() override;
    static Behavior* Construct(const BehaviorParams& bp);

    // ---- Behavior
    void Reset() override { mShockTimer = 0.0f; }
    void OnTaskSimulate(float dt) override;
    void OnBehaviorChange(const UCrc32& mechanic) override;

    // ---- EventSequencer::IContext
    const char* GetContextDebugName(char*, unsigned long) override { return nullptr; }
    bool GetDynamicData(const EventSequencer::System* system, EventSys::DynamicData* data) override;
    UCOM::IUnknown* GetContextOwner() override { return static_cast<IDamageable*>(this); }

    // ---- Sim::Collision::IListener
    void OnCollision(const Sim::Collision::Info&) override {}

    // ---- IDamageableVehicle
    bool IsLightDamaged(VehicleFX::ID id) const override { return (mLightDamage & id) != 0; }
    void DamageLight(VehicleFX::ID id, bool broken) override;
    void SetHitPointsOverride(float hitPoints) override { mHitPointsOverride = hitPoints; }

    // ---- IDamageable
    void SetDamageScaling(float scale) override { mDamageScale = scale; }
    float GetHealth() const override;
    const DamageZone::Info& GetZoneDamage() const override { return mZoneDamage; }
    void SetInShock(float level) override;
    void SetShockForce(float force) override;
    float InShock() const override { return mShockTimer; }
    void ResetDamage() override;
    bool IsDestroyed() const override { return false; }
    void Destroy() override;

    virtual bool CanDamageVisuals() const { return true; }

    float GetHitPointsOverride() const { return mHitPointsOverride; }
    float GetDamageScale() const { return mDamageScale; }

protected:
    void ReleaseBrokenParts();

    float mShockTimer;
    int fTempInvincibilityTimer;
    BehaviorSpecsPtr<Attrib::Gen::damagespecs> mSpecs;
    float mOffScreenTimer;
    float mDamageTotal;
    ICollisionBody* mCollisionBody;
    IRigidBody* mRB;
    IRenderable* mRenderable;
    DamageZone::Info mZoneDamage;
    UMath::Vector3 mLastImpactSpeed;
    static constexpr unsigned int kMaxBrokenParts = 8;
    UCrc32 mBrokenParts[kMaxBrokenParts];  // names of the parts broken off, the first mNumBrokenParts
    unsigned int mNumBrokenParts;
    unsigned int mLightDamage;
    float mHitPointsOverride;
    float mDamageScale;
};

// A cop car: a slow think task of its own, and its roll-over time cleared on repair.
class DamageCopCar : public DamageVehicle {
public:
    explicit DamageCopCar(const BehaviorParams& bp);
    ~DamageCopCar() override;
    static Behavior* Construct(const BehaviorParams& bp);

    bool OnTask(HSIMTASK task, float dT) override;
    void ResetDamage() override;

private:
    float mFlippedOver;
    HSIMTASK mThinkTask;
    IPursuitAI* mIPursuitAI;
};
