// Full rigid bodies for the collision tests and benchmarks: weightless tuning
// (no gravity, unit moment scales), owners of any attribute class, boxes
// made at a pose and collision bounds built in memory.
#pragma once

#include <cstring>
#include <vector>

#include "core/umath/VU0.h"
#include "lib/BoundsPackWriter.h"
#include "lib/VaultWriter.h"
#include "physics/CollisionGeometry.h"
#include "physics/PhysicsObject.h"
#include "physics/RigidBody.h"
#include "PhysicsCars.h"

namespace RigidBodyScene {

// Adds the classes and the default tuning: no gravity, moment scales of one,
// no elasticity or friction, never asleep.
inline void AddDefaults(VaultWriter::VaultBuilder& db)
{
    db.AddDatabase();
    db.AddClass("pvehicle");
    db.AddClass("smackable");
    db.AddClass("rigidbodyspecs");
    VaultWriter::CollectionBuilder* def = db.AddCollection("rigidbodyspecs", "default");
    def->Set("OBJ_MOMENT_SCALE", 0, PhysicsCars::Value(UMath::Vector4{1.0f, 1.0f, 1.0f, 0.0f}));
    def->Set("VEHICLE_MOMENT_SCALE", 0, PhysicsCars::Value(UMath::Vector4{1.0f, 1.0f, 1.0f, 0.0f}));
}

// A reaction record (walls, traffic, driver classes).
inline WallReactionRecord Reaction(float bonus, float height, float forward, float scale)
{
    return {bonus, height, forward, scale, {0.0f, 0.0f}};
}

// One bounds node.
inline BoundsPackWriter::Node Node(const char* name, unsigned short flags, const UMath::Vector3& position,
                                   const UMath::Vector3& half)
{
    BoundsPackWriter::Node node;
    node.name = UCrc32(name);
    node.flags = flags;
    node.position = position;
    node.halfDimensions = half;
    return node;
}

// Bounds of a root with a joint node "5THWHEEL" at point, which has one
// limit child "LIMIT".
inline BoundsPackWriter Hitch(const char* collection, unsigned short jointFlag, const UMath::Vector3& point,
                              unsigned short limitFlag, const UMath::Vector3& limitHalf)
{
    BoundsPackWriter w;
    w.BeginCollection(UCrc32(collection));
    const int root = w.AddNode(-1, Node("root", 0, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}));
    const int joint = w.AddNode(root, Node("5THWHEEL", jointFlag, point, {0.1f, 0.1f, 0.1f}));
    w.AddNode(joint, Node("LIMIT", limitFlag, {0.0f, 0.0f, 0.0f}, limitHalf));
    return w;
}

// An owner of any attribute class; the body's tuning is the rigidbodyspecs
// collection of the same name, or the default one.
class Owner : public PhysicsObject {
public:
    Owner(const char* cls, const char* collection, SimableType type) : PhysicsObject(cls, collection, type, nullptr, 0)
    {
    }
    IModel* GetModel() override { return nullptr; }
    const IModel* GetModel() const override { return nullptr; }
    void OnTaskSimulate(float) override {}
};

// Height of the scene's bodies: clear of the ground plane every collider
// holds, so that only the bodies touch each other.
constexpr float kHeight = 3.0f;

// A box body at rest: 1000 kg, half extents 0.5 m.
struct Box {
    UMath::Vector3 pos{0.0f, kHeight, 0.0f};
    UMath::Vector3 vel{0.0f, 0.0f, 0.0f};
    UMath::Vector3 angVel{0.0f, 0.0f, 0.0f};
    UMath::Matrix4 mat = UMath::Matrix4::kIdentity;
    float mass = 1000.0f;
    UMath::Vector3 moment{200.0f, 200.0f, 200.0f};
    UMath::Vector3 dim{0.5f, 0.5f, 0.5f};
    const CollisionGeometry::Bounds* geoms = nullptr;

    // Null when all 64 records are taken.
    RigidBody* Make(PhysicsObject* owner = nullptr) const
    {
        const RBComplexParams params{pos, vel, angVel, mat, mass, moment, dim, true, geoms, 0u};
        const Sim::Param p = Sim::Param::Of(params);
        const UCrc32 sig("RigidBody"), mech("BEHAVIOR_MECHANIC_RIGIDBODY");
        return static_cast<RigidBody*>(RigidBody::Construct(BehaviorParams(p, owner, sig, mech)));
    }
};

// One collection of bounds, resolved in place in 16-byte aligned storage.
class Bounds {
public:
    explicit Bounds(const BoundsPackWriter& writer)
    {
        const std::vector<unsigned char> image = writer.BuildCollection(0);
        mStorage.resize((image.size() + 15) / 16);
        std::memcpy(mStorage.data(), image.data(), image.size());
        mCollection = reinterpret_cast<CollisionGeometry::Collection*>(mStorage.data());
        if (CollisionGeometry::Collection::Validate(mCollection, static_cast<int>(image.size())) == nullptr)
            mCollection->Init();
        else
            mCollection = nullptr;
    }
    const CollisionGeometry::Bounds* Root() const { return mCollection ? mCollection->GetRoot() : nullptr; }

private:
    struct alignas(16) Line {
        unsigned char b[16];
    };
    std::vector<Line> mStorage;
    CollisionGeometry::Collection* mCollection = nullptr;
};

}  // namespace RigidBodyScene
