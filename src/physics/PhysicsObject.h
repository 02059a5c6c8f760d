// The simulation object of everything that moves or collides: a car, a prop,
// an explosion, a projectile. It owns one behaviour per mechanic and runs
// them every physics step in the order its tuning gives.
#pragma once

#include <list>

#include "attrib/Instance.h"
#include "core/containers/QxSTLAllocator.h"
#include "core/containers/XMap.h"
#include "core/utl/UCollections.h"
#include "core/utl/UContainer.h"
#include "physics/BehaviorMechanics.h"
#include "physics/SimableType.h"
#include "sim/IAttachable.h"
#include "sim/SimObject.h"
#include "sim/interfaces/IBody.h"
#include "sim/interfaces/ISimable.h"

class Behavior;

class PhysicsObject : public Sim::Object,
                      public ISimable,
                      public IBody,
                      public IAttachable,
                      public UTL::Collections::GarbageNode<PhysicsObject, 160>,
                      public UTL::Collections::Container<Behavior> {
public:
    // The deferred-deletion collector of physics objects; the kernel collects
    // it first at the start of every step.
    typedef UTL::Collections::GarbageNode<PhysicsObject, 160> Garbage;

    // The behaviour for each mechanic hash.
    typedef xcore::xmap<unsigned int, Behavior*, _kCategoryIndex_Physics, MEM_PERM> Mechanics;

    // The run order: ascending priority, equal priorities in loading order.
    class Behaviors {
    public:
        typedef std::list<Behavior*, xcore::qxstl_std_allocator<Behavior*, _kCategoryIndex_Physics, MEM_PERM>> List;

        void Add(Behavior* behavior);
        // Halts with "iter!=end()" for a behaviour not in the list.
        void Remove(Behavior* behavior);
        void Simulate(float dt);
        void Changed(const UCrc32& mechanic);
        void Reset();
        void OwnerAttached(IAttachable* other);
        void OwnerDetached(IAttachable* other);

        const List& GetList() const { return mList; }
        unsigned int size() const { return mCount; }

    private:
        List mList;
        unsigned int mCount = 0;
    };

    // Attributes, type, world id (0: the handle with bit 24 set) and the
    // number of interfaces a subclass adds.
    PhysicsObject(const Attrib::Instance& attributes, SimableType objType, unsigned int wuid, unsigned int num_interfaces);
    // Attribute class and collection names, type, owner and world id.
    PhysicsObject(const char* attributeClass, const char* attributeCollection, SimableType objType, HSIMABLE owner,
                  unsigned int wuid);
    ~PhysicsObject() override;

    // ---- behaviours
    Behavior* LoadBehavior(const UCrc32& mechanic, const UCrc32& signature, Sim::Param params);
    void ReleaseBehavior(const UCrc32& mechanic);
    void ReleaseBehaviors();
    Behavior* FindBehavior(const UCrc32& mechanic) const;
    bool IsBehaviorActive(const UCrc32& mechanic) const;
    void PauseBehavior(const UCrc32& mechanic, bool pause);
    bool ResetBehavior(const UCrc32& mechanic);
    const Behaviors& GetBehaviors() const { return mBehaviors; }
    // The interface T of this object (or one of its behaviours) when the
    // mechanic is the one that serves T; false, leaving out alone, otherwise.
    template <typename T>
    bool QueryBehavior(const UCrc32& mechanic, T** out) const
    {
        if (mechanic.GetValue() != BehaviorMechanicOf<T>::Get()) return false;
        return static_cast<const ISimable*>(this)->QueryInterface(out);
    }

    virtual void Reset();
    virtual void GetDimension(UMath::Vector3& dimension) const override;
    void DetachAll();

    // ---- ISimable, IBody, IAttachable
    SimableType GetSimableType() const override { return mObjType; }
    void Kill() override;
    bool Attach(UCOM::IUnknown* object) override;
    bool Detach(UCOM::IUnknown* object) override;
    bool IsAttached(const UCOM::IUnknown* object) const override;
    void OnAttached(IAttachable* other) override;
    void OnDetached(IAttachable* other) override;
    const Sim::Attachments* GetAttachments() const override { return mAttachments; }
    void AttachEntity(Sim::IEntity* entity) override;
    void DetachEntity() override;
    IPlayer* GetPlayer() const override { return mPlayer; }
    bool IsPlayer() const override { return mPlayer != nullptr; }
    bool IsOwnedByPlayer() const override;
    Sim::IEntity* GetEntity() const override { return mEntity; }
    void DebugObject() override;
    HSIMABLE GetOwnerHandle() const override { return mOwner; }
    ISimable* GetOwner() const override;
    bool IsOwnedBy(ISimable* queriedOwner) const override;
    void SetOwnerObject(ISimable* owner) override;
    const Attrib::Instance& GetAttributes() const override { return mAttributes; }
    WWorldPos& GetWPos() override { return *mWPos; }
    const WWorldPos& GetWPos() const override { return *mWPos; }
    IRigidBody* GetRigidBody() override { return mRigidBody; }
    const IRigidBody* GetRigidBody() const override { return mRigidBody; }
    bool IsRigidBodySimple() const override;
    bool IsRigidBodyComplex() const override { return !IsRigidBodySimple(); }
    const UMath::Vector3& GetPosition() const override;
    void GetTransform(UMath::Matrix4& transform) const override;
    void GetLinearVelocity(UMath::Vector3& velocity) const override;
    void GetAngularVelocity(UMath::Vector3& velocity) const override;
    unsigned int GetWorldID() const override { return mWorldID; }
    EventSequencer::IEngine* GetEventSequencer() override { return nullptr; }
    void ProcessStimulus(unsigned int stimulus) override;
    void SetCausality(HCAUSE cause, float time) override;
    HCAUSE GetCausality() const override;
    float GetCausalityTime() const override;
    bool SetSmackableHit() override { return false; }

    // ---- simulation
    bool OnTask(HSIMTASK task, float dt) override;
    bool OnService(HSIMSERVICE service, Sim::Packet* packet) override;
    virtual void OnTaskSimulate(float dt) = 0;
    virtual void OnBehaviorChange(const UCrc32& mechanic);

    bool IsDying() const { return _mDirty; }
    HSIMTASK GetSimulateTask() const { return mSimulateTask; }
    HSIMSERVICE GetBodyService() const { return mBodyService; }

private:
    void Construct(SimableType objType, unsigned int wuid, const char* taskName);

    WWorldPos* mWPos;
    SimableType mObjType;
    HSIMABLE mOwner;
    Attrib::Instance mAttributes;
    IRigidBody* mRigidBody;
    HSIMTASK mSimulateTask;
    Sim::IEntity* mEntity;
    IPlayer* mPlayer;
    HSIMSERVICE mBodyService;
    unsigned int mWorldID;
    Mechanics mMechanics;
    Behaviors mBehaviors;
    Sim::Attachments* mAttachments;
};
