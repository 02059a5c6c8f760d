// An explosion: a sphere carried by a simple rigid body that grows at a fixed
// speed from its start radius until it passes its maximum, pushing on every
// step each overlapping body that can be exploded.
#pragma once

#include "physics/PhysicsObject.h"
#include "sim/interfaces/IExplosion.h"

class ISimpleBody;
class IRigidBody;
namespace Dynamics { namespace Collision { class Geometry; } }

// The request the simable factory's "Explosion" takes.
struct ExplosionParams {
    static const char* TypeName() { return "ExplosionParams"; }
    ExplosionParams(float expansionSpeed, float startRadius, float radius, const UMath::Vector3& position,
                    HMODEL source, bool effectSource, bool damage, unsigned int targets)
        : fPosition(position),
          fExpansionSpeed(expansionSpeed),
          fRadius(radius),
          fStartRadius(startRadius),
          fSource(source),
          fEffectSource(effectSource),
          fDamage(damage),
          fTargets(targets)
    {
    }
    const UMath::Vector3& fPosition;
    float fExpansionSpeed;  // m/s
    float fRadius;          // the maximum, m
    float fStartRadius;     // m
    HMODEL fSource;         // the model that caused it
    bool fEffectSource;     // the source model is pushed too
    bool fDamage;
    unsigned int fTargets;  // Explosion::Target bits
};

class Explosion : public PhysicsObject, public IExplosion {
public:
    // The kinds of object an explosion pushes.
    enum Target : unsigned int { kTargetSmackables = 0x1, kTargetVehicles = 0x2, kTargetPlayers = 0x4 };
    static constexpr float kMinRadius = 0.01f;

    static ISimable* Construct(Sim::Param param);
    explicit Explosion(const ExplosionParams& params);
    ~Explosion() override;

    // Pushes the body at point along normal until its point velocity there
    // reaches target (m/s); a step of no time carries no push.
    static void Push(IRigidBody* body, const UMath::Vector3& normal, const UMath::Vector3& point, float dt,
                     float target);
    // A target without a cause of its own tells the explosion's cause that it was hit.
    static void TellCause(ISimable* target, IExplosion* explosion);

    // IExplosion
    const UMath::Vector3& GetOrigin() const override;
    float GetExpansionSpeed() const override { return mExpansionSpeed; }
    float GetMaximumRadius() const override { return mExpansionRadius; }
    float GetRadius() const override;
    HCAUSE GetCausality() const override { return mCausality; }
    float GetCausalityTime() const override { return mCauseTime; }
    bool HasDamage() const override { return mDamages; }
    unsigned int GetTargets() const override { return mTargets; }
    HMODEL GetSource() const override { return mSource; }

    // ISimable
    IModel* GetModel() override { return nullptr; }
    const IModel* GetModel() const override { return nullptr; }
    void SetCausality(HCAUSE cause, float time) override;

    // PhysicsObject
    void OnTaskSimulate(float dt) override;
    void OnBehaviorChange(const UCrc32& mechanic) override;

private:
    void TestCollisions(float dt);
    void OnCollide(IRigidBody* body, float dt, float radius, const Dynamics::Collision::Geometry& sphere);

    float mExpansionSpeed;
    float mExpansionRadius;
    HMODEL mSource;
    ISimpleBody* mIRBSimple;
    bool mEffectSource;
    HCAUSE mCausality;
    float mCauseTime;
    bool mDamages;
    unsigned int mTargets;
};
