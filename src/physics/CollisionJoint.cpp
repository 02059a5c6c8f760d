// Joints made from collision bounds: the joint nodes of two bodies give the
// joint points, and their matching children the limits of the turn.
#include "core/umath/VU0.h"
#include "physics/Articulation.h"
#include "physics/ArticulationMath.h"
#include "physics/CollisionGeometry.h"
#include "physics/IBoundable.h"

namespace CollisionGeometry {

namespace {

using Dynamics::Articulation::Mul;

// The node of that name in the body's bounds when it carries flag.
const Bounds* FindJointNode(const IBoundable& body, UCrc32 name, unsigned short flag)
{
    const Bounds* root = body.GetGeometryNode();
    if (root == nullptr || root->fCollection == nullptr) return nullptr;
    const Bounds* node = root->fCollection->GetBounds(name);
    return node != nullptr && (node->fFlags & flag) ? node : nullptr;
}

// The child of node with that name and flag.
const Bounds* FindPartner(const Collection& collection, const Bounds& node, UCrc32 name)
{
    for (unsigned int i = 0; i < node.fNumChildren; ++i) {
        const Bounds* child = collection.GetChild(&node, i);
        if (child != nullptr && child->fNameHash == name && (child->fFlags & kBounds_JointPartner)) return child;
    }
    return nullptr;
}

// The constraint frame of a child: its rows are the x, -z and y axes of the
// child's frame in the body.
UMath::Matrix4 ChildFrame(const Bounds& node, const Bounds& child)
{
    UMath::Matrix4 m;
    VU0_quattom4(Mul(node.fOrientation.Decompress(), child.fOrientation.Decompress()), m);
    const UMath::Vector4 x = m.v0, y = m.v1, z = m.v2;
    m.v0 = x;
    m.v1 = {-z.x, -z.y, -z.z, 0.0f};
    m.v2 = y;
    return m;
}

}  // namespace

unsigned int CreateJoint(IBoundable* a, UCrc32 nameA, IBoundable* b, UCrc32 nameB, UMath::Vector3* pointA,
                         UMath::Vector3* pointB, unsigned int flags)
{
    if (a == nullptr || b == nullptr) return 0;
    Dynamics::IEntity* entityA = a->GetDynamicsEntity();
    Dynamics::IEntity* entityB = b->GetDynamicsEntity();
    if (entityA == nullptr || entityB == nullptr) return 0;
    const Bounds* nodeA = FindJointNode(*a, nameA, kBounds_JointFirstBody);
    const Bounds* nodeB = FindJointNode(*b, nameB, kBounds_JointSecondBody);
    if (nodeA == nullptr || nodeB == nullptr) return 0;
    const UMath::Vector3 pa = nodeA->fPosition.Decompress();
    const UMath::Vector3 pb = nodeB->fPosition.Decompress();
    if (pointA != nullptr) *pointA = pa;
    if (pointB != nullptr) *pointB = pb;
    const Dynamics::Articulation::HJOINT handle = Dynamics::Articulation::Create(entityA, pa, entityB, pb, flags);
    if (handle == 0) return 0;

    const Collection& collectionA = *nodeA->fCollection;
    const Collection& collectionB = *nodeB->fCollection;
    for (unsigned int i = 0; i < nodeA->fNumChildren; ++i) {
        const Bounds* childA = collectionA.GetChild(nodeA, i);
        if (childA == nullptr) continue;
        Dynamics::Articulation::eConstraint type;
        if (childA->fFlags & kBounds_JointConical)
            type = Dynamics::Articulation::CONICAL;
        else if (childA->fFlags & kBounds_JointPrismatic)
            type = Dynamics::Articulation::PRISMATIC;
        else
            continue;
        const Bounds* childB = FindPartner(collectionB, *nodeB, childA->fNameHash);
        if (childB == nullptr) continue;
        const UMath::Vector3 halfA = childA->fHalfDimensions.Decompress();
        const UMath::Vector3 halfB = childB->fHalfDimensions.Decompress();
        const float angle = 360.0f * VU0_Atan2(halfA.x, 2.0f * halfA.y);
        const UMath::Vector4 yB = ChildFrame(*nodeB, *childB).v2;
        const UMath::Vector3 post{yB.x * 2.0f * halfB.y, yB.y * 2.0f * halfB.y, yB.z * 2.0f * halfB.y};
        Dynamics::Articulation::Constrain(handle, entityA, ChildFrame(*nodeA, *childA), angle, angle, post, type);
    }
    return handle;
}

}  // namespace CollisionGeometry
