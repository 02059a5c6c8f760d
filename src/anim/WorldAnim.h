// A world animation: one scenery tree of up to eight nodes, each with a
// space node and a world model, moved by key frames from the tree's time
// controller and by its own spin or swing, and offered to props through an
// animator interface so that a prop can ride a node.
#pragma once

#include "anim/RotationAnim.h"
#include "anim/WorldAnimCtrl.h"
#include "anim/WorldAnimRecords.h"
#include "core/list/bList.hpp"
#include "world/Props.h"

class SpaceNode;
class WorldModel;
class WorldAnim;

struct WorldAnimNode {
    WorldAnimRTNode* pAnimNnode;
    bMatrix4* pKeyFrames;  // null: the node has no keys
};

class WorldAnimNodeInterface : public Props::IAnimator {
public:
    WorldAnimNodeInterface(unsigned int meshNameHash, int nodeIndex, WorldAnim* anim)
        : mAnim(anim), mTreeIndex(static_cast<int>(meshNameHash)), mNodeIndex(nodeIndex) {}

    // The node's world matrix and velocities in simulation axes; false without a space node.
    bool GetPropPose(UMath::Matrix4* pose, UMath::Vector3* linear, UMath::Vector3* angular) override;
    // State 0 shows or hides the node's model; state 1 on holds the tree still and shown, off plays it.
    void SetPropState(Props::State state, bool on) override;
    bool GetPropState(Props::State state) override;

    WorldAnim* mAnim;
    int mTreeIndex;
    int mNodeIndex;
};

class WorldAnim : public bTNode<WorldAnim> {
public:
    explicit WorldAnim(int numNodes);
    ~WorldAnim();
    WorldAnim(const WorldAnim&) = delete;
    WorldAnim& operator=(const WorldAnim&) = delete;

    // Takes the loader's tree: node records and key arrays, used in place.
    void AddAnimNode(const struct SWorldAnimTree* tree);
    // Space nodes, models, prop interfaces, rotations and the controller; then shown and playing.
    void Init();
    bool Update(float dt);
    void MoveToFrame(unsigned int frame, float dt);
    void Play() { m_pAnimCtrl->Play(); }
    void JumpToBeginForTrigger();
    void Show();
    unsigned int GetNameHash() const;
    bool IsAudio(int i) const { return Flags(i) & kWorldAnimNode_Audio; }
    bool IsPingPong(int i) const { return Flags(i) & kWorldAnimNode_PingPong; }
    bool IsLooped(int i) const { return Flags(i) & kWorldAnimNode_Looped; }
    // Seconds: bits 20 to 31 and 8 to 19 of the node's parent_and_delays, in 1/30 s.
    float GetMasterDelay(int i) const;
    float GetLoopDelay(int i) const;

    int mNumNodes;
    WorldAnimCtrl* m_pAnimCtrl;
    WorldAnimNode mNodes[kWorldAnimMaxNodes];
    SpaceNode* mSpaceNodes[kWorldAnimMaxNodes];
    WorldModel* mWorldModels[kWorldAnimMaxNodes];
    Props::AnimHandle* mProps[kWorldAnimMaxNodes];
    WorldAnimNodeInterface* mInterfaces[kWorldAnimMaxNodes];
    RotationAnim m_RotationAnim[kWorldAnimMaxNodes];

    // The node's key frames; a node without a key array has none, whatever its count says.
    int KeyCount(int i) const { return mNodes[i].pKeyFrames ? mNodes[i].pAnimNnode->mNumKeys : 0; }

private:
    u16 Flags(int i) const { return mNodes[i].pAnimNnode->properties_and_flags; }
};

// The tree of node records the loader gathers from a tree chunk.
struct SWorldAnimTree {
    int m_NumOfNodes = 0;
    WorldAnimRTNode* m_NodePtrArray[kWorldAnimMaxNodes] = {};
    bMatrix4* m_pKeyArray[kWorldAnimMaxNodes] = {};
};

// Every live world animation, in slots.
class WorldAnimTreePool {
public:
    static constexpr int kMaxTrees = 256;

    WorldAnimTreePool() { Reset(); }
    // Deletes every live tree.
    void Reset();
    // -1 when the pool is full.
    int FindFreeSlot() const;
    // A new tree in the first free slot; null when the pool is full.
    WorldAnim* AllocateTree(int numNodes);
    // Deletes the trees of a section.
    void DeAllocTree(unsigned int sectionNumber);
    void UpdateAllTrees(float dt);
    // The first live tree named by the upper-case hash; null when none.
    WorldAnim* FindAnimTree(unsigned int nameHash);

    WorldAnim* mTrees[kMaxTrees] = {};
    int mNumAnimTrees = 0;
};

extern WorldAnimTreePool g_WorldAnimTrees;
