// The rigid body of a driven vehicle: the suspension's wheels count as ground
// contact, invulnerability after a reset, collision reactions by the other
// driver's class, the rules that keep the player's car from rolling in car
// and wall contacts, fewer world tests for slow traffic, and staging on the
// start line. RBCop is the same body; RBGhost never touches other bodies;
// RBTrailer is never held still against a held body.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "physics/Invulnerability.h"
#include "physics/RigidBody.h"
#include "sim/interfaces/IRBVehicle.h"

class ISuspension;
class IVehicle;
namespace CollisionGeometry {
class Collection;
}

class RBVehicle : public RigidBody, public IRBVehicle {
public:
    // Driver classes whose reactions a body keeps.
    static constexpr int kNumReactions = 11;
    using Reaction = WallReactionRecord;

    static Behavior* Construct(const BehaviorParams& bp);
    RBVehicle(const BehaviorParams& bp, const RBComplexParams& params, unsigned char slot);
    ~RBVehicle() override;

    // IRBVehicle
    void SetCollisionMass(float mass) override { mCollisionMass = mass; }
    void SetCollisionCOG(const UMath::Vector3& cog) override { mCollisionCOG = cog; }
    void EnableObjectCollisions(bool enable) override { mObjectCollisionsEnabled = enable; }
    bool AreObjectCollisionsEnabled() const override { return mObjectCollisionsEnabled; }
    void EnableCarCollisionViewportFlags(int flags) override { mCarCollisionsViewportFlags = flags; }
    int GetCarCollisionViewportFlags() const override { return mCarCollisionsViewportFlags; }
    void SetInvulnerability(eInvulnerablitiy state, float time) override;
    eInvulnerablitiy GetInvulnerability() const override { return mInvulnerableState; }
    void SetReactions(DriverClass driverClass, const Attrib::Gen::collisionreactions& reactions) override;
    const Attrib::Gen::collisionreactions& GetReactions(DriverClass driverClass) const override;

    // The record of a driver class's reactions, or of the traffic reactions,
    // for a contact on the plane (front or rear, glancing or head-on).
    const Reaction& ChooseReaction(DriverClass driverClass, const Dynamics::Collision::Plane& plane) const;
    const Reaction& ChooseTrafficReaction(const Dynamics::Collision::Plane& plane) const;

    // RigidBody
    unsigned int GetNumContactPoints() const override;
    bool IsInGroundContact() const override;
    void OnTaskSimulate(float dt) override;
    bool DoPenetration(const RigidBody& other) const override;
    bool CanCollideWith(const RigidBody& other) const override;
    bool ShouldSleep() const override;
    bool CanCollideWithGround() const override;
    bool CanCollideWithWorld() const override;
    void UpdatePreCollision() override { ++mFrame; }
    unsigned int GetTriggerFlags() const override;
    void PlaceObject(const UMath::Matrix4& orientation, const UMath::Vector3& position) override;
    void OnBehaviorChange(const UCrc32& mechanic) override;
    void OnBeginFrame(float dt) override;
    void ModifyCollision(const RigidBody& other, const Dynamics::Collision::Plane& plane,
                         Dynamics::Collision::Moment& moment) override;
    void ModifyCollision(const Attrib::Collection* surface, Dynamics::Collision::Plane& plane,
                         Dynamics::Collision::Moment& moment) override;

    IVehicle* GetVehicle() const { return mVehicle; }
    const CollisionGeometry::Collection* GetGeoms() const { return mGeoms; }
    float GetInvulnerableTimer() const { return mInvulnerableTimer; }

protected:
    bool IsPlayerVehicle() const;
    DriverClass GetDriverClass() const;
    // The suspension's wheels on the ground; 0 without a suspension.
    int WheelsOnGround() const;
    void ApplyReaction(const Reaction& r, Dynamics::Collision::Moment& moment) const;
    // A towed body is never held still against a held body.
    static void FreeAgainstHeld(const RigidBody& other, Dynamics::Collision::Moment& moment);

    IVehicle* mVehicle;
    ISuspension* mSuspension;
    float mDeadOnWheels;
    const CollisionGeometry::Collection* mGeoms;  // the collection the body's bounds came from, or null
    unsigned int mFrame;
    UMath::Vector3 mCollisionCOG;
    float mCollisionMass;
    bool mObjectCollisionsEnabled;
    int mCarCollisionsViewportFlags;
    eInvulnerablitiy mInvulnerableState;
    float mInvulnerableTimer;
    mutable float mLastPenetration;  // a refused contact is noted from a const test
    Attrib::Gen::collisionreactions mReactions[kNumReactions];
};

class RBCop : public RBVehicle {
public:
    using RBVehicle::RBVehicle;
    static Behavior* Construct(const BehaviorParams& bp);
};

class RBGhost : public RBVehicle {
public:
    using RBVehicle::RBVehicle;
    static Behavior* Construct(const BehaviorParams& bp);
    bool CanCollideWithObjects() const override { return false; }
    void SetInvulnerability(eInvulnerablitiy, float) override {}
};

class RBTrailer : public RBVehicle {
public:
    using RBVehicle::RBVehicle;
    static Behavior* Construct(const BehaviorParams& bp);
    void ModifyCollision(const RigidBody& other, const Dynamics::Collision::Plane& plane,
                         Dynamics::Collision::Moment& moment) override;
    using RBVehicle::ModifyCollision;
};
