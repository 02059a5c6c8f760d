// The models of props at rest. A prop owns no physics body while it stands:
// it knows its bounds, its "smackable" attributes, its model hierarchy and its
// place, and it puts a trigger volume or static collision boxes into the
// collision world. A car entering the trigger spawns the physics object,
// which attaches to the model; the model is then drawn itself and the static
// scenery instance that drew the prop at rest is hidden.
#pragma once

#include <vector>

#include "attrib/gen/AttribGen.h"
#include "core/containers/QxSTLAllocator.h"
#include "physics/IBoundable.h"
#include "sim/SimModel.h"
#include "sim/interfaces/IBody.h"
#include "sim/interfaces/IPlaceableScenery.h"
#include "sim/interfaces/ISceneryModel.h"
#include "sim/interfaces/ITriggerableModel.h"

// Gives a prop one model object that lasts through standing, being simulated and being put back.
// BaseModel joins the simulation's model class to the body and trigger interfaces and holds the
// pointers to what a resting prop may have out in the world: a trigger, a collision scene and an
// avoidable. Scenery takes its place from a spawner and shows or hides that spawner's scenery
// instance, and Animation follows a spawner whose pose changes. Placeable has no spawner and
// stands where its caller puts it. The OnBegin and OnEnd hooks let derived models react when
// simulation or drawing starts and stops.
class SmackableTrigger;
struct ModelHeirarchy;
struct WCollisionObject;

namespace Props {

struct Spawner;

// Scenery::InitScene starts from ENV_TRIGGER and falls back to ENV_NONE when NO_TRIGGER is set or
// no transform can be worked out.
enum eEnvironmentMode { ENV_NONE = 0, ENV_TRIGGER = 1, ENV_COLLISION = 2 };

// The model drawn when a prop names none that is loaded.
constexpr unsigned int kFallbackModelKey = 0x0c7395a8u;
constexpr unsigned int kSmackableDrawService = 0x804c146eu;
// Scenery::CreateInstance refuses once the count reaches this: with 255 alive one more is made,
// with 256 it returns null.
constexpr int kMaxSceneryModels = 256;
// Tested in Placeable::Construct before anything is allocated, so a fourteenth placeable is
// refused while thirteen exist.
constexpr int kMaxPlaceables = 13;

class BaseModel : public Sim::Model, public IBody, public ITriggerableModel {
public:
    // The static collision boxes of a prop at rest.
    class CollisionScene : public CollisionGeometry::IBoundable,
                           public UTL::Collections::Countable<CollisionScene> {
    public:
        struct Context {
            UMath::Vector4 Orientation;
            UMath::Vector3 Position;
        };
        // One box, placed relative to the scene's Context; Transform takes both to work out a
        // matrix.
        struct Node {
            UMath::Vector4 mLocalOrient;
            UMath::Vector3 mLocalOffset;
            WCollisionObject* mObject;
        };

        CollisionScene(const UMath::Matrix4& matrix, const CollisionGeometry::Bounds* bounds);
        virtual ~CollisionScene();
        // The nodes hold plain WCollisionObject pointers, so a copied scene would point at the
        // same objects as the first.
        CollisionScene(const CollisionScene&) = delete;
        CollisionScene& operator=(const CollisionScene&) = delete;

        void Move(const UMath::Matrix4& matrix);
        void Enable(bool on);

        const CollisionGeometry::Bounds* GetGeometryNode() const override { return mBounds; }
        bool AddCollisionPrimitive(UCrc32 name, const UMath::Vector3& dim, float radius, const UMath::Vector3& offset,
                                   const SimSurface& surface, const UMath::Vector4& orient,
                                   unsigned int flags) override;
        // Answers true but adds no node, so a mesh in the geometry leaves nothing in this scene.
        bool AddCollisionMesh(UCrc32, const UMath::Vector4*, unsigned int, const SimSurface&, unsigned int,
                              bool) override
        {
            return true;
        }

        static void Transform(const Context& context, const Node& node, float halfheight, UMath::Matrix4& out);

        Context mContext;
        const CollisionGeometry::Bounds* mBounds;
        std::vector<Node, xcore::qxstl_std_allocator<Node, _kCategoryIndex_Physics, 0>> mNodes;
        bool mEnabled;
    };

    // What AI drivers steer round while the prop is avoidable; its owner is
    // the model at rest and the attached simable while it is simulated.
    class Avoidable : public UTL::Collections::Countable<Avoidable> {
    public:
        explicit Avoidable(BaseModel* model) : mModel(model), mUnk(static_cast<IBody*>(model)) {}
        // Goes through the model's virtual method, so a derived prop can answer with its own
        // position and sweep.
        bool OnUpdateAvoidable(UMath::Vector3& pos, float& sweep) { return mModel->OnUpdateAvoidable(pos, sweep); }
        BaseModel* mModel;
        UCOM::IUnknown* mUnk;
    };

    // Scenery and Placeable both pass a null parent, hierarchy node 0 and visible as false: they
    // start as root models that are not drawn themselves.
    BaseModel(unsigned int rendermesh, const CollisionGeometry::Bounds* geometry, UCrc32 name, IModel* parent,
              const Attrib::Collection* attribs, const ModelHeirarchy* heirarchy, unsigned int heirarchynode,
              bool visible, unsigned int interfaces = 0);
    ~BaseModel() override;

    // IModel and IBody
    void OnProcessFrame(float dt) override;
    void GetTransform(UMath::Matrix4& matrix) const override;
    void GetDimension(UMath::Vector3& dim) const override;
    const Attrib::Instance& GetAttributes() const override { return smackable; }
    // This and the two velocity calls below pass on to Sim::Model by its qualified name; a plain
    // call would come back to the override itself and recurse without end.
    unsigned int GetWorldID() const override { return Sim::Model::GetWorldID(); }
    void GetLinearVelocity(UMath::Vector3& v) const override { Sim::Model::GetLinearVelocity(v); }
    void GetAngularVelocity(UMath::Vector3& v) const override { Sim::Model::GetAngularVelocity(v); }
    IModel* SpawnModel(UCrc32 rendernode, UCrc32 collisionnode, UCrc32 attributes) override;
    void HidePart(const UCrc32& name) override;
    void ShowPart(const UCrc32& name) override;
    bool IsPartVisible(const UCrc32& name) const override;
    const char* GetContextDebugName(char*, unsigned long) override { return nullptr; }

    // ITriggerableModel
    void PlaceTrigger(const UMath::Matrix4& matrix, bool enabled) override;

    virtual bool OnUpdateAvoidable(UMath::Vector3& pos, float& sweep);
    virtual void MakeAIAvoidable(bool on);
    virtual bool IsAIAvoidable() const;
    virtual bool OnRemoveOffScreen(float dt);
    virtual unsigned int GetExcludeFlags() const { return 0; }

    void SetEnvironment(eEnvironmentMode mode, bool enabled, const UMath::Matrix4& matrix);
    void DisableEnvironment();
    void UpdateEnvironment();
    void SetCameraAvoidable(bool on);
    // Index of the child of this model's node with that name, or -1.
    int FindHeirarchyChild(UCrc32 name) const;

    Attrib::Gen::smackable smackable;
    const ModelHeirarchy* mHeirarchy;
    unsigned int mRenderMesh;
    SmackableTrigger* mTrigger;
    float mOffScreenTimer;
    unsigned short mHeirarchyNode;
    unsigned short mFlags;  // bit 0: in the camera's avoidance list
    unsigned int mChildVisibility;
    Avoidable* mAvoidable;
    CollisionScene* mCollisionScene;

protected:
    void OpenDraw();
    void OnBeginSimulation() override;
    void OnEndSimulation() override;
    void OnBeginDraw() override;
    bool OnDraw(Sim::Packet* packet) override;
    void OnEndDraw() override;

private:
    void DestroyEnvironment(bool trigger, bool scene);
};

class Scenery : public BaseModel, public ISceneryModel {
public:
    static Scenery* CreateInstance(Spawner* spawner, const Attrib::Collection* attribs);
    static void DestroyInstance(Scenery* model);
    // Raised in the constructor and lowered in the destructor, so animated props count towards the
    // limit as well.
    static inline int mSceneryCount = 0;

    Scenery(Spawner* spawner, const CollisionGeometry::Bounds* root, const Attrib::Collection* attribs);
    ~Scenery() override;

    // ISceneryModel
    bool GetSceneryTransformOk(UMath::Matrix4& m) const;
    // Drops the result: without bounds or a spawner m is left unwritten, so code that must know
    // whether it got a transform calls GetSceneryTransformOk instead.
    void GetSceneryTransform(UMath::Matrix4& m) const override { GetSceneryTransformOk(m); }
    void RestoreScene() override { InitScene(); }
    unsigned int GetSpawnerID() const override;
    unsigned int GetOverrideInfoNumber() const override;
    void WakeUp() override;
    int GetWakeCount() const override { return mWakeCount; }

    bool IsHidden() const override;
    void HideModel() override;
    void ReleaseModel() override;
    void GetTransform(UMath::Matrix4& matrix) const override;
    unsigned int GetExcludeFlags() const override;

    void InitScene();

    // Not owned. The spawner points back through mSimModel, and the destructor clears that pointer
    // so that it does not dangle.
    Spawner* mSpawner;
    // Simulations begun since the last InitScene, which sets it back to zero.
    int mWakeCount;

protected:
    void OnBeginSimulation() override;
    void OnEndSimulation() override { BaseModel::OnEndSimulation(); }
    void OnBeginDraw() override;
};

// The list node is part of the object, so an Animation has to leave the list before its memory
// goes; the destructor sees to that.
class Animation : public Scenery, public bTNode<Animation> {
public:
    Animation(Spawner* spawner, const CollisionGeometry::Bounds* root, const Attrib::Collection* attribs);
    ~Animation() override;
    void Pose();
    void GetLinearVelocity(UMath::Vector3& v) const override;
    void GetAngularVelocity(UMath::Vector3& v) const override;

    // Both velocities are filled by Spawner::Pose and are zero when the animator gives no pose.
    // They are reported only while Drives() holds.
    UMath::Vector3 mAngularVel;
    UMath::Vector3 mLinearVel;

private:
    bool Drives() const;
};

class Placeable : public BaseModel, public IPlaceableScenery {
public:
    static Placeable* Construct(const char* name, unsigned long attributes);
    Placeable(unsigned int rendermesh, const CollisionGeometry::Bounds* root, const Attrib::Collection* attribs,
              const ModelHeirarchy* heirarchy);

    void PickUp() override;
    bool Place(const UMath::Matrix4& matrix, bool snap) override;
    // Names Sim::Model's version because the override below only picks the prop up and keeps the
    // object for another Place.
    void Destroy() override { Sim::Model::ReleaseModel(); }
    void ReleaseModel() override { PickUp(); }
    bool OnRemoveOffScreen(float) override { return false; }
};

bool CreateInstance(IPlaceableScenery** out, const char* name, unsigned long attributes);

}  // namespace Props
