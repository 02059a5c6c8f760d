// A prop knocked loose by a car (a sign, a bin, a barrier piece): a physics
// object with a full or simple body that turns collisions and explosions
// into event-sequencer stimuli for the prop's effects and ends its own life
// by sinking away, re-arming its scenery or dropping out of the world. A
// manager keeps the number of full bodies down by demoting far props.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "events/EventSequencerContext.h"
#include "physics/PhysicsObject.h"
#include "sim/SimActivity.h"
#include "sim/SimCollision.h"
#include "sim/interfaces/IDisposable.h"
#include "sim/interfaces/IExplodeable.h"
#include "sim/interfaces/IRenderable.h"

class ICollisionBody;
class ISimpleBody;
class IModel;
namespace CollisionGeometry { struct Bounds; }

// The request the simable factory's "Smackable" takes.
struct SmackableParams {
    static const char* TypeName() { return "SmackableParams"; }
    SmackableParams(const UMath::Matrix4& matrix, bool virginSpawn, IModel* scenery, bool simplePhysics)
        : fMatrix(matrix), fVirginSpawn(virginSpawn), fScenery(scenery), fSimplePhysics(simplePhysics)
    {
    }
    UMath::Matrix4 fMatrix;  // row 3 is the position
    bool fVirginSpawn;       // spawned from untouched scenery
    IModel* fScenery;        // the scenery model being replaced
    bool fSimplePhysics;     // asks for a simple body
};

// Live RBSmackable bodies.
extern int Smackable_RigidCount;

class Smackable : public PhysicsObject,
                  public IDisposable,
                  public IRenderable,
                  public Sim::Collision::IListener,
                  public UTL::Collections::Listable<Smackable, 160>,
                  public IExplodeable,
                  public EventSequencer::IContext {
public:
    // Full bodies the manager allows before it demotes one.
    static constexpr int kMaxRigidBodies = 10;
    static constexpr float kDeathGrace = 0.125f;
    static constexpr float kOffWorldLimit = 1.0f;

    // Sorts the props by demotion weight and demotes one while more than ten
    // full bodies live.
    class Manager : public Sim::Activity, public UTL::Collections::Singleton<Manager> {
    public:
        Manager();
        ~Manager() override;
        bool OnTask(HSIMTASK task, float dt) override;
        // Sorts the table and demotes at most one prop.
        void Sort();

    private:
        HSIMTASK mSortTask;
    };

    static ISimable* Construct(Sim::Param param);
    Smackable(const UMath::Matrix4& matrix, const Attrib::Gen::smackable& attributes,
              const CollisionGeometry::Bounds* geometry, bool virgin, IModel* model, bool simple, bool persistent);
    ~Smackable() override;

    // Demotes the first prop in table order that can be demoted.
    static bool TrySimplify();
    // element 0 of DROPOUT when both elements are above 0, else 0.
    static float GetDropTimer(const Attrib::Gen::smackable& attributes);

    // ISimable
    void Kill() override;
    EventSequencer::IEngine* GetEventSequencer() override;
    IModel* GetModel() override { return mModel; }
    const IModel* GetModel() const override { return mModel; }
    bool SetSmackableHit() override;

    // IDisposable
    bool IsRequired() const override { return false; }

    // IRenderable
    bool InView() const override;
    bool IsRenderable() const override { return mModel != nullptr; }
    HMODEL GetModelHandle() const override;
    float DistanceToView() const override;

    // Sim::Collision::IListener
    void OnCollision(const Sim::Collision::Info& info) override;

    // IExplodeable
    bool OnExplosion(const UMath::Vector3& normal, const UMath::Vector3& point, float dt,
                     IExplosion* explosion) override;

    // EventSequencer::IContext
    UCOM::IUnknown* GetContextOwner() override { return static_cast<ISimable*>(this); }
    bool GetDynamicData(const EventSequencer::System* system, EventSys::DynamicData* data) override;
    const char* GetContextDebugName(char*, unsigned long) override { return nullptr; }

    // PhysicsObject
    void OnTaskSimulate(float dt) override;
    void OnBehaviorChange(const UCrc32& mechanic) override;
    void OnDetached(IAttachable* other) override;
    bool OnTask(HSIMTASK task, float dt) override;

    // Part queries of a model: a prop shows all of itself.
    void HidePart(const UCrc32&) {}
    void ShowPart(const UCrc32&) {}
    bool IsPartVisible(const UCrc32&) const { return true; }

    // Demotes a full, non-persistent body to a simple one; true when done.
    bool Simplify();
    // The management task: death, off-world, demotion weight.
    void Manage(float dt);

    float GetSimplifyWeight() const { return mSimplifyWeight; }
    float GetAge() const { return mAge; }
    float GetLife() const { return mLife; }
    float GetDropOutTimerMax() const { return mDropOutTimerMax; }
    float GetOffWorldTimer() const { return mOffWorldTimer; }
    bool IsDroppingOut() const { return mDroppingOut; }
    bool IsPersistant() const { return mPersistant; }
    bool IsVirgin() const { return mVirgin; }
    bool IsSimple() const { return mSimpleBody != nullptr; }
    const UMath::Vector3& GetLastImpactSpeed() const { return mLastImpactSpeed; }

private:
    bool ShouldDie() const;
    void ProcessDeath(float dt);
    bool ProcessDropout(float dt);
    void ProcessOffWorld(float dt);
    void CalcSimplificationWeight();
    void OnImpact(float impulse, float speed, int type, ISimable* other);
    void DoImpactStimulus(unsigned int system, float strength);
    void ReleaseSceneryModel();

    Attrib::Gen::smackable mAttributes;
    float mSimplifyWeight;
    float mAge;
    float mLife;
    float mDropTimer;
    float mDropOutTimerMax;
    float mOffWorldTimer;
    float mAutoSimplify;
    bool mVirgin;
    IModel* mModel;
    const CollisionGeometry::Bounds* mGeometry;
    HSIMTASK mManageTask;
    bool mDroppingOut;
    bool mPersistant;
    bool mWasHit;
    ICollisionBody* mCollisionBody;
    ISimpleBody* mSimpleBody;
    UMath::Vector3 mLastImpactSpeed;
    Attrib::Gen::rigidbodyspecs mRBSpecs;
    UMath::Vector4 mLastCollisionPosition;
};
