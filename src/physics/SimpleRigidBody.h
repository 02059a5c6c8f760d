// The light rigid body of props, projectiles and explosions: a sphere or box
// with a pose and velocities but no mass distribution or impulse response.
// All of them are moved before the full bodies each tick and then tested for
// overlaps, which land as bits in a collision map per body for the owners to
// read.
#pragma once

#include "core/list/bList.hpp"
#include "core/umath/UMathTypes.h"
#include "physics/Behavior.h"
#include "sim/SimCollisionMap.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimpleBody.h"

// The construction record of a simple rigid body.
struct RBSimpleParams {
    static const char* TypeName() { return "RBSimpleParams"; }
    const UMath::Vector3& finitPos;
    const UMath::Vector3& finitVel;
    const UMath::Vector3& finitAngVel;
    const UMath::Matrix4& finitMat;
    float finitRadius;
    float finitMass;
};

class SimpleRigidBody : public Behavior, public IRigidBody, public ISimpleBody, public bTNode<SimpleRigidBody> {
public:
    static constexpr int kMaxBodies = 96;
    static constexpr unsigned char kNoSlot = 255;
    // Below this radius a body still counts as this large in the overlap tests.
    static constexpr float kMinRadius = 0.25f;

    enum Flags : unsigned short {
        kNoSimpleCollisions = 0x0001,  // no tests against other simple bodies
        kNoFullCollisions = 0x0002,    // no tests against full bodies
        kDamped = 0x0004,
        kMoves = 0x0008,           // position integrated, forces take effect
        kBoxVsFull = 0x0040,       // an oriented box against full bodies
        kBoxVsSimple = 0x0080,     // an oriented box against simple bodies
        kHitsTriggers = 0x0100,
        kRotates = 0x0200,         // orientation integrated
        kNoSameTypeHits = 0x4000,  // never overlaps a simple body of its owner's kind
        kSweptSphere = 0x8000,     // a moving sphere against full bodies
    };

    struct Volatile {
        UMath::Vector4 orientation;  // unit quaternion
        UMath::Vector3 position;
        unsigned char index;  // slot
        unsigned short flags;
        UMath::Vector3 linearVel;
        float radius;  // also the half extent of the box form
        UMath::Vector3 angularVel;
        float mass;
    };

    // The behaviour factory's entry: null when all 96 slots are taken.
    static Behavior* Construct(const BehaviorParams& bp);
    SimpleRigidBody(const BehaviorParams& bp, const RBSimpleParams& params, unsigned char slot);
    ~SimpleRigidBody() override;

    // Moves every body, then records this tick's overlaps in the maps.
    static void Update(float dt, void* workspace);
    static IRigidBody* Get(unsigned int index);

    static inline SimpleRigidBody* mMaps[kMaxBodies] = {};
    static inline int mCount = 0;
    static inline SimCollisionMap mCollisionMap[kMaxBodies] = {};
    static bTList<SimpleRigidBody> TheSimpleBodies;

    // Behavior
    void Reset() override {}
    void OnTaskSimulate(float) override {}

    // ISimpleBody
    void ModifyFlags(unsigned int clear, unsigned int set) override;
    bool CanCollideWithSRB() const override { return (mData->flags & kNoSimpleCollisions) == 0; }
    bool CanCollideWithRB() const override { return (mData->flags & kNoFullCollisions) == 0; }
    bool CanHitTrigger() const override { return (mData->flags & kHitsTriggers) != 0; }
    const SimCollisionMap* GetCollisionMap() const override { return &mCollisionMap[mData->index]; }
    SimCollisionMap* GetCollisionMap() override { return &mCollisionMap[mData->index]; }

    // IRigidBody
    PhysicsObject* GetOwner() const override { return Behavior::GetOwner(); }
    bool IsSimple() const override { return true; }
    int GetIndex() const override { return mData->index; }
    SimableType GetSimableType() const override;
    float GetRadius() const override { return mData->radius; }
    float GetMass() const override { return mData->mass; }
    float GetOOMass() const override { return 1.0f / mData->mass; }
    const UMath::Vector3& GetPosition() const override { return mData->position; }
    const UMath::Vector3& GetLinearVelocity() const override { return mData->linearVel; }
    const UMath::Vector3& GetAngularVelocity() const override { return mData->angularVel; }
    float GetSpeed() const override;
    float GetSpeedXZ() const override;
    void GetForwardVector(UMath::Vector3& out) const override;
    void GetRightVector(UMath::Vector3& out) const override;
    void GetUpVector(UMath::Vector3& out) const override;
    void SetUpright() override {}
    void GetMatrix4(UMath::Matrix4& out) const override;
    const UMath::Vector4& GetOrientation() const override { return mData->orientation; }
    void GetDimension(UMath::Vector3& out) const override { out = GetDimension(); }
    UMath::Vector3 GetDimension() const override { return {mData->radius, mData->radius, mData->radius}; }
    unsigned int GetTriggerFlags() const override;
    unsigned int GetExclusionMask() const override { return 0; }
    void SetExclusionMask(unsigned int) override {}
    WCollider* GetWCollider() const override { return nullptr; }
    void GetPointVelocity(const UMath::Vector3& point, UMath::Vector3& out) const override;
    void SetPosition(const UMath::Vector3& position) override { mData->position = position; }
    void SetLinearVelocity(const UMath::Vector3& velocity) override { mData->linearVel = velocity; }
    void SetAngularVelocity(const UMath::Vector3& velocity) override { mData->angularVel = velocity; }
    void SetRadius(float radius) override { mData->radius = radius; }
    void SetMass(float mass) override { mData->mass = mass; }
    void SetOrientation(const UMath::Vector4& orientation) override { mData->orientation = orientation; }
    void SetOrientation(const UMath::Matrix4& orientation) override;
    void ModifyXPos(float offset) override { mData->position.x += offset; }
    void ModifyYPos(float offset) override { mData->position.y += offset; }
    void ModifyZPos(float offset) override { mData->position.z += offset; }
    void Resolve(const UMath::Vector3& force, const UMath::Vector3&) override { ResolveForce(force); }
    void ResolveForce(const UMath::Vector3& force) override;
    void ResolveTorque(const UMath::Vector3&) override {}
    void ResolveTorque(const UMath::Vector3&, const UMath::Vector3&) override {}
    void ResolveForce(const UMath::Vector3& force, const UMath::Vector3&) override { ResolveForce(force); }
    void PlaceObject(const UMath::Matrix4& orientation, const UMath::Vector3& position) override;
    void Accelerate(const UMath::Vector3& acceleration, float dt) override;
    void ConvertLocalToWorld(UMath::Vector3& vector, bool translate) const override;
    void ConvertWorldToLocal(UMath::Vector3& vector, bool translate) const override;
    void Debug() override {}

    // A simple body keeps no contact history.
    bool HasHadCollision() const { return false; }
    unsigned short GetFlags() const { return mData->flags; }

    void DoIntegration(float dt);
    // Sets the pair's bits when the two overlap.
    static void DoSRBCollisions(SimpleRigidBody& a, SimpleRigidBody& b);
    // Sets a bit for each modelled full body this one overlaps.
    void DoRBCollisions(float dt);

private:
    static unsigned char AssignSlot();
    // The radius the overlap tests use.
    float TestRadius() const;
    void ApplyFriction();

    Volatile* mData;
};
static_assert(sizeof(SimpleRigidBody::Volatile) == 64);
