// The full rigid body of cars, trucks, trailers and complex props: its
// dynamic state in a pool of 64 records, the force and torque accumulators,
// the integrator with its clamps, drag and sleeping, and the global step that
// integrates every body once per simulation tick.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "core/list/bList.hpp"
#include "core/memory/MemoryOperators.h"
#include "core/umath/UMathTypes.h"
#include "physics/Behavior.h"
#include "physics/IBoundable.h"
#include "physics/SimableType.h"
#include "physics/dynamics/DynamicsEntity.h"
#include "physics/dynamics/DynamicsGeometry.h"
#include "physics/dynamics/DynamicsInertia.h"
#include "sim/SimCollisionInfo.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IRigidBody.h"
#include "world/WCollisionMgr.h"

// Prints each wall contact of a player car on screen.
extern bool Tweak_ShowWallCollisionInfo;

class RBGrid;
class SimSurface;
class WCollider;
namespace CollisionGeometry { struct Bounds; }
namespace Attrib { class Collection; }
namespace Dynamics { namespace Collision { class Moment; struct Plane; } }

// The construction record of a full rigid body.
struct RBComplexParams {
    static const char* TypeName() { return "RBComplexParams"; }
    const UMath::Vector3& finitPos;
    const UMath::Vector3& finitVel;
    const UMath::Vector3& finitAngVel;
    const UMath::Matrix4& finitMat;
    float finitMass;
    const UMath::Vector3& finitMoment;  // principal inertia
    const UMath::Vector3& fdimension;   // half extents
    bool factive;
    const CollisionGeometry::Bounds* fgeoms;
    unsigned int fCollisionMask;
};

// The two sides answer the dimension call with different return types, so
// each forwards it to one shared answer.
class RigidBodyBodySide : public IRigidBody {
public:
    explicit RigidBodyBodySide(UCOM::Object* owner) : IRigidBody(owner) {}
    UMath::Vector3 GetDimension() const override { return GetDimensionRef(); }
    virtual const UMath::Vector3& GetDimensionRef() const = 0;
};
class RigidBodyCollisionSide : public ICollisionBody {
public:
    explicit RigidBodyCollisionSide(UCOM::Object* owner) : ICollisionBody(owner) {}
    const UMath::Vector3& GetDimension() const override { return GetDimensionRef(); }
    virtual const UMath::Vector3& GetDimensionRef() const = 0;
};

class RigidBody : public Behavior,
                  public RigidBodyBodySide,
                  public RigidBodyCollisionSide,
                  public Dynamics::IEntity,
                  public WCollisionMgr::ICollisionHandler,
                  public bTNode<RigidBody>,
                  public CollisionGeometry::IBoundable {
public:
    static constexpr int kMaxBodies = 64;
    static constexpr unsigned char kNoSlot = 255;

    enum Status : unsigned short {
        kTriggeringDisabled = 0x0001,
        kAttachedToWorld = 0x0002,
        kWorldCollision = 0x0004,
        kObjectCollision = 0x0008,
        kLinearDrag = 0x0020,
        kWorldCollisionsOn = 0x0040,
        kAnchored = 0x0080,
        kAnimating = 0x0100,
        kConstructed = 0x0200,
        kInFrame = 0x0400,
        kAngularDrag = 0x0800,
        kPassiveCollision = 0x1000,
    };
    enum Mode : unsigned char { kActive = 0, kSleeping = 1, kNotModelled = 2, kFrozen = 3 };

    struct State {
        UMath::Vector4 orientation;
        UMath::Vector3 position;
        unsigned short status;
        unsigned short statusPrev;
        UMath::Vector3 linearVel;
        float mass;
        UMath::Vector3 angularVel;
        float oom;
        Dynamics::Inertia::Tensor inertiaTensor;
        UMath::Vector3 force;
        signed char leversInContact;
        unsigned char mode;
        unsigned char index;
        UMath::Vector3 torque;
        float radius;
        UMath::Matrix4 bodyMatrix;
    };

    // One collision primitive of the body: a box or a sphere in body axes.
    struct Primitive : public bTNode<Primitive> {
        enum Flags : unsigned int {
            kWorld = 0x01,     // collides with the world
            kObjects = 0x02,   // collides with bodies
            kInstance = 0x04,  // takes part in the ground probe
            kDisabled = 0x08,
            kSphere = 0x10,
            kPassive = 0x20,
        };
        UMath::Vector4 mOrientation;  // relative to the body
        UMath::Vector3 mDimension;    // half extents, or the radius in every component
        Dynamics::Collision::Geometry::Shape mShape;
        UMath::Vector3 mOffset;  // centre in body axes
        UCrc32 mName;
        UMath::Vector3 mPrevPosition;
        unsigned int mFlags;
        const Attrib::Collection* mMaterial;
        bool IsEnabled() const { return (mFlags & kDisabled) == 0; }
        // Enabled and taking part in what flag names.
        bool Takes(unsigned int flag) const { return (mFlags & (flag | kDisabled)) == flag; }
        // Its centre in the world.
        UMath::Vector3 WorldCentre(const State& state) const;
        // The primitive placed in the world for this tick.
        bool SetCollision(const State& state, Dynamics::Collision::Geometry& geometry) const;
    };
    // Spheres sit at the front, boxes at the back.
    struct PrimList : public bTList<Primitive> {
        float mRadius = 0.0f;        // reach of every primitive from the body origin
        float mActiveRadius = 0.0f;  // the same for the non-passive ones
        int mSize = 0;
    };
    // The passive contacts kept for the scripts (RigidBodyPassive.h).
    struct PassiveCollisionInfo;
    class PassiveCollisionCache;

    // One collision mesh: points in body axes that take part in the ground probe.
    struct Mesh : public bTNode<Mesh> {
        static constexpr unsigned int Limit = 16;
        enum Flags : unsigned short { kDisabled = 0x01, kOwnsVerts = 0x02 };
        ~Mesh();
        const UMath::Vector4* mVerts;
        unsigned short mNumVertices;
        unsigned short mFlags;
        const Attrib::Collection* mMaterial;
        UCrc32 mName;
    };
    struct MeshList : public bTList<Mesh> {
        int mSize = 0;
        int mVertCount = 0;
    };

    // One ground contact of the probe.
    struct CollisionPacket {
        UMath::Vector3 lever;  // contact point minus body position, world axes
        const Attrib::Collection* bodysurface;
        UMath::Vector3 normal;  // ground normal
        float penetration;      // depth below the ground
        UMath::Vector3 arm;     // contact point in body axes
        const Attrib::Collection* surface;  // ground surface
    };
    static constexpr int kMaxPackets = 16;

    // A wall reaction of a player car (tuning record).
    using WallReaction = WallReactionRecord;

    // The behaviour factory's entry: null when all 64 records are taken.
    static Behavior* Construct(const BehaviorParams& bp);
    RigidBody(const BehaviorParams& bp, const RBComplexParams& params, unsigned char slot);
    ~RigidBody() override;

    // The rigid-body specs of the owner's collection, else the default ones.
    static Attrib::Gen::rigidbodyspecs LookupSpecs(const PhysicsObject* owner);
    static void InitRigidBodySystem();
    static void ShutdownRigidBodySystem();
    // Steps every body: integration, then the end-of-frame phases.
    static void Update(float dt);
    static void PushSP(void* workspace);
    static void PopSP();
    static IRigidBody* Get(unsigned int index);

    static inline int mCount = 0;
    static inline bool mOnSP = false;
    static inline RigidBody* mMaps[kMaxBodies] = {};

    // Behavior
    void Reset() override;
    void OnTaskSimulate(float) override {}

    // Shared by the interfaces
    PhysicsObject* GetOwner() const override { return Behavior::GetOwner(); }
    const UMath::Vector3& GetPosition() const override { return mState->position; }
    const UMath::Vector3& GetLinearVelocity() const override { return mState->linearVel; }
    const UMath::Vector3& GetAngularVelocity() const override { return mState->angularVel; }
    void Debug() override {}

    // IRigidBody
    bool IsSimple() const override { return false; }
    int GetIndex() const override { return mState->index; }
    SimableType GetSimableType() const override { return mSimableType; }
    float GetRadius() const override { return mState->radius; }
    float GetMass() const override { return mState->mass; }
    float GetOOMass() const override { return mState->oom; }
    float GetSpeed() const override;
    float GetSpeedXZ() const override;
    void GetForwardVector(UMath::Vector3& out) const override { out = GetForwardVector(); }
    void GetRightVector(UMath::Vector3& out) const override { out = GetRightVector(); }
    void GetUpVector(UMath::Vector3& out) const override { out = GetUpVector(); }
    void SetUpright() override;
    void GetMatrix4(UMath::Matrix4& out) const override { out = mState->bodyMatrix; }
    const UMath::Vector4& GetOrientation() const override { return mState->orientation; }
    void GetDimension(UMath::Vector3& out) const override { out = mDimension; }
    unsigned int GetTriggerFlags() const override;
    unsigned int GetExclusionMask() const override { return mCollisionMask; }
    void SetExclusionMask(unsigned int mask) override { SetWorldCollisionMask(mask); }
    WCollider* GetWCollider() const override { return mWCollider; }
    void GetPointVelocity(const UMath::Vector3& point, UMath::Vector3& out) const override;
    void SetPosition(const UMath::Vector3& position) override;
    void SetLinearVelocity(const UMath::Vector3& velocity) override;
    void SetAngularVelocity(const UMath::Vector3& velocity) override;
    void SetRadius(float radius) override;
    void SetMass(float mass) override;
    void SetOrientation(const UMath::Vector4& orientation) override;
    void SetOrientation(const UMath::Matrix4& orientation) override;
    void SetRotation(const UMath::Matrix4& rotation);
    void ModifyXPos(float offset) override { mState->position.x += offset; }
    void ModifyYPos(float offset) override { mState->position.y += offset; }
    void ModifyZPos(float offset) override { mState->position.z += offset; }
    void Resolve(const UMath::Vector3& force, const UMath::Vector3& torque) override;
    void ResolveForce(const UMath::Vector3& force) override;
    void ResolveTorque(const UMath::Vector3& torque) override;
    void ResolveTorque(const UMath::Vector3& force, const UMath::Vector3& point) override;
    void ResolveForce(const UMath::Vector3& force, const UMath::Vector3& point) override;
    void PlaceObject(const UMath::Matrix4& orientation, const UMath::Vector3& position) override;
    void Accelerate(const UMath::Vector3& acceleration, float dt) override;
    void ConvertLocalToWorld(UMath::Vector3& vector, bool translate) const override;
    void ConvertWorldToLocal(UMath::Vector3& vector, bool translate) const override;

    // ICollisionBody
    const UMath::Vector3& GetDimensionRef() const override { return mDimension; }
    using RigidBodyBodySide::GetDimension;
    void Damp(float amount) override;
    void SetAnimating(bool animating) override { SetStatus(kAnimating, animating); }
    bool IsModeling() const override { return mState->mode != kNotModelled; }
    void DisableModeling() override { mState->mode = kNotModelled; }
    void EnableModeling() override;
    bool IsTriggering() const override { return (mState->status & kTriggeringDisabled) == 0; }
    void DisableTriggering() override { SetStatus(kTriggeringDisabled, true); }
    void EnableTriggering() override { SetStatus(kTriggeringDisabled, false); }
    bool IsSleeping() const override { return mState->mode == kSleeping; }
    void SetCenterOfGravity(const UMath::Vector3& cog) override { mCOG = cog; }
    const UMath::Vector3& GetCenterOfGravity() const override { return mCOG; }
    bool HasHadCollision() const override { return (mState->status & (kWorldCollision | kObjectCollision)) != 0; }
    bool HasHadWorldCollision() const override { return (mState->status & kWorldCollision) != 0; }
    bool HasHadObjectCollision() const override { return (mState->status & kObjectCollision) != 0; }
    bool HasHadPassiveCollision() const override { return (mState->status & kPassiveCollision) != 0; }
    void EnableCollisionGeometries(UCrc32 name, bool enable) override;
    bool DistributeMass() override;
    float GetWorldMomentScale() const override { return mSpecs.WORLD_MOMENT_SCALE().x; }
    float GetGroundMomentScale() const override { return mSpecs.GROUND_MOMENT_SCALE().x; }
    bool IsAttachedToWorld() const override { return (mState->status & kAttachedToWorld) != 0; }
    void AttachedToWorld(bool attached, float detachForce) override;
    bool IsAnchored() const override { return (mState->status & kAnchored) != 0; }
    void SetAnchored(bool anchored) override { SetStatus(kAnchored, anchored); }
    void SetInertiaTensor(const UMath::Vector3& tensor) override { mState->inertiaTensor = tensor; }
    UMath::Vector3 GetInertiaTensor() const override { return mState->inertiaTensor; }
    float GetOrientToGround() const override;
    bool IsInGroundContact() const override { return mState->leversInContact != 0; }
    unsigned int GetNumContactPoints() const override { return static_cast<unsigned int>(mState->leversInContact); }
    const UMath::Vector3& GetGroundNormal() const override { return AsVector3(mGroundNormal); }
    void SetForce(const UMath::Vector3& force) override { mState->force = force; }
    void SetTorque(const UMath::Vector3& torque) override { mState->torque = torque; }
    const UMath::Vector3& GetForce() const override { return mState->force; }
    const UMath::Vector3& GetTorque() const override { return mState->torque; }
    float GetGravity() const override { return mSpecs.GRAVITY(); }
    const UMath::Vector3& GetForwardVector() const override { return AsVector3(mState->bodyMatrix.v2); }
    const UMath::Vector3& GetRightVector() const override { return AsVector3(mState->bodyMatrix.v0); }
    const UMath::Vector3& GetUpVector() const override { return AsVector3(mState->bodyMatrix.v1); }
    const UMath::Matrix4& GetMatrix4() const override { return mState->bodyMatrix; }
    void SetWorldCollisionMask(unsigned int mask) override;

    // Dynamics::IEntity
    const UMath::Matrix4& GetRotation() const override { return mState->bodyMatrix; }
    const UMath::Vector3& GetPrincipalInertia() const override { return mState->inertiaTensor; }
    bool IsImmobile() const override { return mSpecs.IMMOBILE() || IsAttachedToWorld(); }

    // CollisionGeometry::IBoundable
    const CollisionGeometry::Bounds* GetGeometryNode() const override { return mGeoms; }
    Dynamics::IEntity* GetDynamicsEntity() override { return this; }
    bool AddCollisionPrimitive(UCrc32 name, const UMath::Vector3& halfDimensions, float radius,
                               const UMath::Vector3& offset, const SimSurface& surface,
                               const UMath::Vector4& orientation, unsigned int boundFlags) override;
    // A mesh of 1 to 16 points; false, adding nothing, for any other count.
    bool AddCollisionMesh(UCrc32 name, const UMath::Vector4* vertices, unsigned int count, const SimSurface& surface,
                          unsigned int flags, bool shared) override;
    bool AddCollisionBox(const UMath::Vector3& dimension, const UMath::Vector3& offset, const SimSurface& surface,
                         const UMath::Vector4& orientation, unsigned int flags, UCrc32 name);
    bool AddCollisionSphere(float radius, const UMath::Vector3& offset, const SimSurface& surface,
                            unsigned int flags, UCrc32 name);
    const PrimList& GetPrimitives() const { return mPrimitives; }

    // Object collisions: the broad-phase entry of each tick, the pair test
    // the broad phase calls, the response and the separation.
    void UpdateGrid(int& xCount, int& zCount);
    static void OnObjectOverlap(RigidBody& a, RigidBody& b, float dt);
    static bool ResolveObjectCollision(RigidBody& a, RigidBody& b, const Primitive& primA, const Primitive& primB,
                                       const UMath::Vector3& normal, UMath::Vector3 point, float depth,
                                       bool aPenetrates);
    static bool Separate(RigidBody& a, bool aImmobile, RigidBody& b, bool bImmobile, const UMath::Vector3& normal,
                         UMath::Vector3& point, float depth, bool aPenetrates);
    virtual bool CanCollideWith(const RigidBody& other) const;
    virtual bool CanCollideWithObjects() const;
    virtual bool DoPenetration(const RigidBody&) const { return true; }
    virtual void ModifyCollision(const RigidBody& other, const Dynamics::Collision::Plane& plane,
                                 Dynamics::Collision::Moment& moment);

    // Passive contacts: recorded in a cache of the five newest, never resolved.
    void SetPassiveCollision(const RigidBody& other, const Primitive& primitive);
    void ClearPassiveCollisions();
    template <typename F>
    void ForEachPassiveCollision(F&& functor) const;  // in RigidBodyPassive.h

    // Switches object collisions: on puts the body in the active mode, off
    // freezes it in the mode that takes part in none.
    virtual void EnableObjectCollisions(bool enable);
    virtual void OnBeginFrame(float dt);
    virtual void OnEndFrame(float dt, bool doWorld);
    virtual bool ShouldSleep() const;
    // Refreshes the collider around the body, then the owner's ground position.
    virtual void UpdateCollider();
    // World boxes and barriers, then the collision instances or the ground probe.
    virtual void DoWorldCollisions(float dt);

    // World and ground collision
    bool OnWCollide(const WCollisionMgr::WorldCollisionInfo& info, const UMath::Vector3& point,
                    void* userData) override;
    // The impulse against a wall moving at worldVel; 0 when nothing happened.
    virtual float ResolveWorldCollision(const UMath::Vector3& normal, const UMath::Vector3& point,
                                        Sim::Collision::Info* info, const Attrib::Collection* primitiveSurface,
                                        const Attrib::Collection* surface, const UMath::Vector3& worldVelocity);
    // True when the body reacted against the world object.
    bool ResolveWorldOBBCollision(const UMath::Vector3& normal, const UMath::Vector3& point,
                                  Sim::Collision::Info& info, const Dynamics::Collision::Geometry& worldGeometry,
                                  const UMath::Vector3& worldVelocity, const Attrib::Collection* primitiveSurface,
                                  const Attrib::Collection* worldSurface);
    // Resolves the first reacting packet of the deepest-first list.
    void ResolveGroundCollision(const CollisionPacket* packets, int count);
    virtual bool CanCollideWithWorld() const;
    virtual bool CanCollideWithGround() const;
    virtual void UpdatePreCollision() {}
    virtual void ModifyCollision(const Attrib::Collection* surface, Dynamics::Collision::Plane& plane,
                                 Dynamics::Collision::Moment& moment);
    // The wall reaction for a contact on the plane; zeros when the tuning has none.
    virtual const WallReaction& ChooseWallReaction(const Dynamics::Collision::Plane& plane) const;
    // Where a contact on the plane meets the body: ahead of its centre or
    // behind, and head-on (|normal . forward| >= 0.707) or glancing.
    struct ContactSide {
        bool ahead;
        bool headOn;
    };
    ContactSide ClassifyContact(const Dynamics::Collision::Plane& plane) const;
    const MeshList& GetMeshes() const { return mMeshes; }

    // Leaves the world-attached state, telling the owner's event sequencer.
    void Detach();
    void DoIntegration(float dt);
    void DoDrag();
    const State& GetState() const { return *mState; }
    State& GetState() { return *mState; }
    const Attrib::Gen::rigidbodyspecs& GetSpecs() const { return mSpecs; }
    // The body's broad-phase entry; null while it takes part in no object collisions.
    RBGrid* GetGrid() const { return mGrid; }
    bool CanWeSkipEveryOtherFrame() const { return mCanWeSkipEveryOtherFrame; }
    void SetCanWeSkipEveryOtherFrame(bool skip) { mCanWeSkipEveryOtherFrame = skip; }

    static bTList<RigidBody> TheRigidBodies;
    static inline int TheRigidBodiesCollisionToggle = 0;

protected:
    // The owner's handle in collision records and events; null without an owner.
    HSIMABLE OwnerHandle() const;
    static unsigned char AssignSlot();
    // The factory entry of a body class: null when all 64 records are taken.
    template <class Body>
    static Behavior* ConstructAs(const BehaviorParams& bp, const char* tag)
    {
        const unsigned char slot = AssignSlot();
        // A 65th body would have neither a table entry nor a state record.
        if (slot == kNoSlot) return nullptr;
        return new (kMemCategory_Physics, tag, 0) Body(bp, *bp.fparams.As<RBComplexParams>(), slot);
    }

private:
    static const UMath::Vector3& AsVector3(const UMath::Vector4& v)
    {
        return *reinterpret_cast<const UMath::Vector3*>(&v);
    }
    void SetStatus(unsigned short bit, bool on);
    void Wake();
    void RefreshInverseTensor();
    UMath::Vector3 WorldCenterOfGravity() const;
    void DoObbCollision(float dt);
    void DoBarrierCollision(float dt);
    void DoInstanceCollision3d(float dt);
    void DoInstanceCollision2d(float dt);
    void AddPrimitive(Primitive* primitive);
    // Posts the record in a collision event on queue 0.
    static void PostCollision(const Sim::Collision::Info& info);
    // The contact plane with its friction (kinetic at most static, both
    // scaled) and the moment's elasticity along the normal.
    void SetUpContact(Dynamics::Collision::Plane& plane, Dynamics::Collision::Moment& moment,
                      const UMath::Vector3& point, const UMath::Vector3& normal, float staticFriction,
                      float kineticFriction, float frictionScale, const UMath::Vector3& elasticity) const;
    // The tuned elasticity per body axis, taken along a world normal.
    float ElasticityAlong(const UMath::Vector3& normal, const UMath::Vector3& elasticity) const;
    // Calls test(geometry, primitive) for every enabled primitive that
    // collides with the world, placed in the world for this tick.
    template <class Test>
    void ForEachWorldPrimitive(const Test& test);
    // The parts of a world or ground record that every kind fills alike.
    void FillWorldRecord(Sim::Collision::Info& info, const Dynamics::Collision::Moment& moment,
                         const UMath::Vector3& normal, const UMath::Vector3& point,
                         const UMath::Vector3& velocityBefore) const;

    State* mState;
    Attrib::Gen::rigidbodyspecs mSpecs;
    UMath::Matrix4 mInvWorldTensor;
    UMath::Vector4 mGroundNormal;
    UMath::Vector3 mDimension;
    WCollider* mWCollider;
    UMath::Vector3 mCOG;
    const CollisionGeometry::Bounds* mGeoms;
    RBGrid* mGrid;
    unsigned int mCollisionMask;
    SimableType mSimableType;
    float mDetachForce;
    bool mCanWeSkipEveryOtherFrame;
    PrimList mPrimitives;
    PassiveCollisionCache* mPassiveCollisions = nullptr;

    MeshList mMeshes;

    void CreateGeometries();
};
static_assert(sizeof(RigidBody::CollisionPacket) == 48);
