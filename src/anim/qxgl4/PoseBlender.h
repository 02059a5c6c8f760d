// The pose blender: cross-fades from one animation to another over a
// transition window, optionally re-aligning a root bone of the second.
#pragma once

#include "anim/qxgl4/FnAnim.h"
#include "anim/qxgl4/Skeleton.h"
#include "anim/qxgl4/Transform.h"

namespace QxGL4Anim {

class FnPoseBlender : public FnAnim {
public:
    FnPoseBlender() : FnAnim(AnimTypeId::ANIM_POSEBLENDER) {}

    // Blends rotations and translations of the selected bones; scales and the
    // fourth and twelfth words of out are not written. out may be a.
    static void Blend(int boneCount, float weight, const float* a, const float* b, float* out, const BoneMask* mask);

    bool EvalSQT(float time, float* pose, const BoneMask* mask) override;
    void Eval(float previousTime, float currentTime, float* out) override;

    Skeleton* mpSkel = nullptr;
    float* mPose[2] = {};  // the two animations' buffers, skeleton-sized
    FnAnim* mAnim[2] = {};  // from, to
    float mTimeOffset[2] = {};
    int mAlignRootBoneIdx = -1;  // -1: no alignment
    QxGL4::Transform mAlignMatrix = {};
    float mStartTransTime = 0;
    float mDuration = 0;
    float mEndTransTime = 0;
    bool mResetBuffers[2] = {};  // start each buffer from the still pose

private:
    // The bone re-expressed through mAlignMatrix.
    void Align(float* bone) const;
    // The blend of the two buffers inside the window.
    void BlendBuffers(float weight, float* out, const BoneMask* mask);
};

}  // namespace QxGL4Anim
