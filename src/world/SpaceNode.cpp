// Space nodes: parenting, reference counts, dirty marking and the sweep.
#include "world/SpaceNode.h"

#include "core/Korb.hpp"
#include "core/math/bMatrix.h"
#include "core/memory/MemoryOperators.h"

// Keeps a tree of nodes whose world matrices and velocities are worked out from the parent's when
// asked for. A new local matrix marks the node and its descendants dirty, and the getters update
// dirty nodes. Lifetime is by reference count: the creator holds one reference and each child
// holds one on its parent. A node whose count reaches zero leaves its parent and waits in the
// trash list until ServiceSpaceNodes deletes it.
bTList<SpaceNode> SpaceNodeTrashList;

namespace {

const bMatrix4 kIdentity = [] {
    bMatrix4 m;
    m.v0 = bVector4(1.0f, 0.0f, 0.0f, 0.0f);
    m.v1 = bVector4(0.0f, 1.0f, 0.0f, 0.0f);
    m.v2 = bVector4(0.0f, 0.0f, 1.0f, 0.0f);
    m.v3 = bVector4(0.0f, 0.0f, 0.0f, 1.0f);
    return m;
}();

}  // namespace

SpaceNode::SpaceNode(SpaceNode* parent)
    : LocalMatrix(kIdentity), LocalVelocity(0.0f, 0.0f, 0.0f), WorldAngularVelocity(0.0f, 0.0f, 0.0f),
      LocalAngularVelocity(0.0f, 0.0f, 0.0f)
{
    WorldMatrix = kIdentity;
    WorldVelocity = bVector3(0.0f, 0.0f, 0.0f);
    SetParent(parent);
}

SpaceNode::~SpaceNode()
{
    RemoveAllChildren();
    RemoveFromParent();
}

void SpaceNode::SetParent(SpaceNode* newParent)
{
    if (newParent == this) bAssertFail("new_parent != this", "SpaceNode.cpp", __LINE__);
    // Detaching first could drop the parent's last reference and send it to the trash.
    if (newParent == Parent) return;
    RemoveFromParent();
    if (newParent != nullptr) newParent->AddChild(this);
}

void SpaceNode::AddChild(SpaceNode* child)
{
    ChildrenList.AddTail(child);
    child->Parent = this;
    Lock();
}

void SpaceNode::RemoveChild(SpaceNode* child)
{
    child->Remove();
    // The child is fully detached before Unlock, which may move this node to the trash.
    child->Parent = nullptr;
    Unlock();
}

void SpaceNode::RemoveFromParent()
{
    if (Parent != nullptr) Parent->RemoveChild(this);
}

void SpaceNode::RemoveAllChildren()
{
    while (!ChildrenList.IsEmpty()) RemoveChild(ChildrenList.GetHead());
}

void SpaceNode::Unlock()
{
    --ReferenceCount;
    if (ReferenceCount != 0) return;
    if (Parent != nullptr) {
        SpaceNode* parent = Parent;
        // Child lists and the trash list share the node's links, so it must leave one before
        // joining the other. Giving up the reference on the parent can release a chain of
        // ancestors in turn.
        Remove();
        Parent = nullptr;
        parent->Unlock();
    }
    SpaceNodeTrashList.AddTail(this);
}

void SpaceNode::SetLocalMatrix(const bMatrix4* m)
{
    LocalMatrix = *m;
    ReallySetDirty();
}

void SpaceNode::ReallySetDirty()
{
    // Takes the subtree of a dirty node as already marked. Update supports this by cleaning the
    // parent before the node.
    if (Dirty) return;
    Dirty = 1;
    for (SpaceNode* c = ChildrenList.GetHead(); c != ChildrenList.EndOfList(); c = c->GetNext()) c->ReallySetDirty();
}

void SpaceNode::Update()
{
    if (Parent != nullptr) {
        const bMatrix4* parentWorld = Parent->GetWorldMatrix();
        bMulMatrix(&WorldMatrix, parentWorld, &LocalMatrix);
        // The local velocity turned into world axes, on top of the parent's.
        const bVector4 v(LocalVelocity.x, LocalVelocity.y, LocalVelocity.z, 1.0f);
        bVector4 moved;
        bMulMatrix(&moved, parentWorld, &v);
        const bVector3* parentVelocity = Parent->GetWorldVelocity();
        // With w = 1 the product includes the parent's translation, which is taken off again. For
        // an unrotated parent at x = 100 moving at 10, a local 5 gives 10 + 105 - 100 = 15.
        WorldVelocity = bVector3(parentVelocity->x + moved.x - parentWorld->v3.x,
                                 parentVelocity->y + moved.y - parentWorld->v3.y,
                                 parentVelocity->z + moved.z - parentWorld->v3.z);
    } else {
        WorldMatrix = LocalMatrix;
        WorldVelocity = LocalVelocity;
    }
    Dirty = 0;
}

const bMatrix4* SpaceNode::GetWorldMatrix()
{
    if (Dirty) Update();
    return &WorldMatrix;
}

const bVector3* SpaceNode::GetWorldVelocity()
{
    if (Dirty) Update();
    return &WorldVelocity;
}

const bVector3* SpaceNode::GetWorldAngularVelocity()
{
    if (Dirty) Update();
    return &WorldAngularVelocity;
}

SpaceNode* CreateSpaceNode(SpaceNode* parent)
{
    SpaceNode* node = new (kMemCategory_Render, "SpaceNode", 0) SpaceNode(parent);
    // The caller's reference, given back by one DeleteSpaceNode.
    node->Lock();
    return node;
}

// The node survives while children or other holders keep references.
void DeleteSpaceNode(SpaceNode* node) { node->Unlock(); }

void ServiceSpaceNodes()
{
    while (!SpaceNodeTrashList.IsEmpty()) delete SpaceNodeTrashList.GetHead()->Remove();
}
