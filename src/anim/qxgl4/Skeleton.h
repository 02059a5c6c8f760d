// The skeleton record of a skeleton bank and the pose operations on it:
// rest pose, mirroring and conversion of a local pose to global transforms.
#pragma once

#include "anim/qxgl4/FnAnim.h"
#include "anim/qxgl4/Transform.h"

namespace QxGL4Anim {

struct AnimationTarget {
    u16 mCheckSum;
    u16 mNumDofs;
};

struct SkeletonData : AnimationTarget {
    u16 mCoreSkelCheckSum;
    u16 mFlags;
    int mNumBones;
    float* mInvBoneScales;  // mNumBones floats, or null
};
static_assert(sizeof(SkeletonData) == 16);

struct BoneData {
    float mS[3];
    int mParentIdx;  // negative for a root; parents precede their children
    float mQ[4];
    float mT[3];
    int mLeftRightIdx;  // the mirror partner; the bone itself on the mirror plane
    float mInvBaseMatrix[16];
};
static_assert(sizeof(BoneData) == 112);

// The bones follow the skeleton data in the record.
struct Skeleton : SkeletonData {
    BoneData& Bone(int index) { return reinterpret_cast<BoneData*>(this + 1)[index]; }
    const BoneData& Bone(int index) const { return reinterpret_cast<const BoneData*>(this + 1)[index]; }

    // The rest pose of the selected bones; others are left as they are.
    void GetStillPose(float* pose, const BoneMask* mask) const;
    // Mirrors a pose across the skeleton's plane (source may be destination);
    // unless mirrorLocal, the root also turns half a turn about the vertical.
    void MirrorPose(const float* source, float* destination, bool mirrorLocal, const BoneMask* mask) const;
    void PoseSQTToGlobal(const float* pose, QxGL4::Transform* transforms, const BoneMask* mask) const;
};

}  // namespace QxGL4Anim
