// Space nodes: a reference-counted transform hierarchy. Each node keeps its
// matrix and velocities relative to its parent and works out the world ones
// only when they are asked for after a change. A node whose last reference
// goes waits in the trash list until the next sweep deletes it, so that
// nodes released during a frame stay valid until the frame's end.
#pragma once

#include "core/list/bList.hpp"
#include "core/math/bVector.h"

class SpaceNode : public bTNode<SpaceNode> {
public:
    explicit SpaceNode(SpaceNode* parent);
    // Removes the children and leaves the parent.
    virtual ~SpaceNode();
    SpaceNode(const SpaceNode&) = delete;
    SpaceNode& operator=(const SpaceNode&) = delete;

    void SetParent(SpaceNode* newParent);
    // A child holds one reference on its parent.
    void AddChild(SpaceNode* child);
    void RemoveChild(SpaceNode* child);
    void RemoveFromParent();
    void RemoveAllChildren();
    void Lock() { ++ReferenceCount; }
    // The last reference gone: the node leaves its parent and waits in the trash list.
    void Unlock();
    void SetLocalMatrix(const bMatrix4* m);
    // Marks this node and every descendant for recomputation.
    void ReallySetDirty();
    const bMatrix4* GetWorldMatrix();
    const bVector3* GetWorldVelocity();
    const bVector3* GetWorldAngularVelocity();

    bTList<SpaceNode> ChildrenList;
    bMatrix4 WorldMatrix;
    bMatrix4 LocalMatrix;
    bVector3 WorldVelocity;
    bVector3 LocalVelocity;
    bVector3 WorldAngularVelocity;
    bVector3 LocalAngularVelocity;
    unsigned int NameHash = 0;
    const char* Name = nullptr;
    int ReferenceCount = 0;
    unsigned int LastUpdateTimeStamp = 0;
    SpaceNode* Parent = nullptr;
    unsigned int Dirty = 1;
    bMatrix4* BlendingMatrices = nullptr;
    unsigned int pad1 = 0;

private:
    void Update();
};

// Nodes whose count fell to zero, deleted by ServiceSpaceNodes.
extern bTList<SpaceNode> SpaceNodeTrashList;

// A new node under parent with one reference for the caller.
SpaceNode* CreateSpaceNode(SpaceNode* parent);
// Drops the caller's reference.
void DeleteSpaceNode(SpaceNode* node);
// Deletes every node in the trash list: once a frame, and when a track unloads.
void ServiceSpaceNodes();
