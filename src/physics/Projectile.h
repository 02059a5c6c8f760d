// A rocket fired by one car (the sender) at another (the target): it gets a
// full body when launched, propels itself along its heading, homes in on a
// point just behind the target and, when it hits something or its time runs
// out, stops and plays its impact effect. RoadNavProjectile follows the road
// network towards the target instead of flying straight, and can be a dud.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "core/math/bVector.h"
#include "physics/PhysicsObject.h"
#include "sim/SimCollision.h"
#include "world/WRoadNav.h"

class AcidEffect;
class eModel;
class eView;
class ICollisionBody;
namespace CollisionGeometry { struct Bounds; }

// Render scale of the projectile's model.
extern float Tweak_ProjectileModelScale;
// Metres ahead of the sender where the straight-flying form starts.
extern float Tweak_ProjectileSpawnModifier;
// The launch velocity as a multiple of the sender's.
extern float Tweak_ProjectileSpeedModifier;
// Metres along the target's forward vector of the point aimed at (behind it).
extern float Tweak_ProjectileTargetPositionModifier;

class Projectile : public PhysicsObject, public Sim::Collision::IListener {
public:
    enum eProjectileState {
        STATE_READY = 0,
        STATE_LAUNCHING = 1,
        STATE_LAUNCHED = 2,
        STATE_DESTROYING = 3,
        STATE_DESTROYED = 4,
    };
    // Speeds of the attributes are in km/h.
    static constexpr float kKphToMps = 0.27778f;

    Projectile(ISimable* sender, eModel* model, const char* name, ISimable* target);
    ~Projectile() override;

    virtual void LaunchProjectile();
    void DestroyProjectile();
    void LoseTarget();
    void SetSmokeEmitter(AcidEffect* effect);
    void SetOnImpactEmitter(AcidEffect* effect);
    // The impact point once destroying, zero before the launch, else the body's position.
    const UMath::Vector3& GetPosition() const override;
    void Render(eView* view);

    // ISimable
    void Kill() override;
    IModel* GetModel() override { return mModel; }
    const IModel* GetModel() const override { return mModel; }
    EventSequencer::IEngine* GetEventSequencer() override;

    // Sim::Collision::IListener
    void OnCollision(const Sim::Collision::Info& info) override;

    // PhysicsObject
    bool OnTask(HSIMTASK task, float dt) override;
    bool OnService(HSIMSERVICE service, Sim::Packet* packet) override;
    void OnTaskSimulate(float dt) override;
    void OnBehaviorChange(const UCrc32& mechanic) override;
    void OnDetached(IAttachable* other) override;

    eProjectileState mProjectileState;
    ISimable* mHitSimable;
    UMath::Vector3 mImpactPosition;

    ISimable* GetTarget() const { return mTargetSimable; }
    float GetActiveTime() const { return mActiveTime; }
    float GetLaunchingTime() const { return mLaunchingTime; }
    const UMath::Vector3& GetHeading() const { return mOrientation; }
    const UMath::Vector4& GetDimension() const { return *mDimension; }

protected:
    // Builds the body at start, heading along heading; the box is allocated under tag.
    void Launch(const UMath::Vector3& heading, float offset, const char* tag);
    // Pushes along the heading towards the launch or cruise speed, times k.
    void Propel(float k);
    // The point aimed at: behind the target.
    UMath::Vector3 AimPoint() const;
    // Hits the target at point.
    void HitTarget(const UMath::Vector3& point);
    // Hits the target when the body is within the squared distance of the
    // aim; else gives the way to the aim and its squared length.
    bool HitAim(float hitDistanceSq, UMath::Vector3& toAim, float& distanceSq);
    // Counts the launching time down; true when it has just ended.
    bool CountLaunching(float dt);
    // Counts the active time down, destroying the projectile when it ends.
    void CountActive(float dt);
    // The sender's body's position, velocity and forward vector.
    bool SenderPose(UMath::Vector3& position, UMath::Vector3& velocity, UMath::Vector3& forward) const;

    ISimable* mSenderSimable;
    ISimable* mTargetSimable;
    UMath::Vector3 mOrientation;
    Attrib::Gen::projectile mAttributes;
    float mLaunchingTime;
    float mActiveTime;
    float mDestroyingTime;

private:
    void LoadVisuals();
    void ReleaseEffects();
    // Keeps the effect in slot, handed to the particle system, switched off.
    void TakeEmitter(AcidEffect*& slot, AcidEffect* effect);
    static void NotifyAcidEffectDelete(void* owner, AcidEffect* effect);

    IModel* mModel;
    ICollisionBody* mCollisionBody;
    CollisionGeometry::Bounds* mGeometry;
    UMath::Vector4* mDimension;
    AcidEffect* mSmokeEffectEmitter;
    AcidEffect* mOnImpactEffectEmitter;
    bMatrix4 mSmokeEffectEmitterMatrix;
    bMatrix4 mOnImpactEffectEmitterMatrix;
    eModel* mProjectileModel;
    bMatrix4 mProjectileMat;
    Attrib::Gen::rigidbodyspecs mRBSpecs;
};

class RoadNavProjectile : public Projectile {
public:
    RoadNavProjectile(ISimable* sender, eModel* model, const char* name, ISimable* target,
                      bool facingWrongWayAtLaunch, bool isDud);
    ~RoadNavProjectile() override;

    void LaunchProjectile() override;
    void OnTaskSimulate(float dt) override;

    const WRoadNav& GetRoadNav() const { return mRoadNav; }

private:
    // Steers along the road; false when the projectile was destroyed.
    bool FollowRoad();

    float mDebugTimer;
    WRoadNav mRoadNav;
    bool mIsDud;
    bool mIsFacingWrongWayAtLaunch;
};
