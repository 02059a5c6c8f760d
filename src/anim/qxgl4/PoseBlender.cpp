// The pose blender's three cases: before, inside and after the window.
#include "anim/qxgl4/PoseBlender.h"

namespace QxGL4Anim {

// Cross-fades two animations by time: up to the window's start only the first is evaluated, from
// its end only the second, and between them both fill their mPose buffers for BlendBuffers to mix.
// Each animation gets the time less its own offset. The second animation's root is aligned both
// inside and after the window, so it keeps the same placement when the blend ends. The skeleton,
// both animations and both buffers must be set before a blend inside the window.
void FnPoseBlender::Blend(int boneCount, float weight, const float* a, const float* b, float* out,
                          const BoneMask* mask)
{
    for (int i = 0; i < boneCount; ++i) {
        if (!IsBoneSelected(mask, i)) continue;
        const int at = i * kPoseFloatsPerBone;
        FastQuatBlendF4(weight, a + at + kPoseRotation, b + at + kPoseRotation, out + at + kPoseRotation);
        LinearBlendF3(weight, a + at + kPoseTranslation, b + at + kPoseTranslation, out + at + kPoseTranslation);
    }
}

void FnPoseBlender::Align(float* bone) const
{
    QxGL4::Transform local, aligned;
    // Scale goes into the matrix, but only rotation and translation are written back, so the
    // bone's scale floats stay as they were.
    local.BuildSQT(bone[0], bone[1], bone[2], bone[4], bone[5], bone[6], bone[7], bone[8], bone[9], bone[10]);
    MultMatrix(local, mAlignMatrix, aligned);
    // ExtractQuatTrans gets a four-float local, and just three are copied on, which leaves the
    // pose word after the translation alone.
    float translation[4];
    aligned.ExtractQuatTrans(bone + kPoseRotation, translation);
    for (int k = 0; k < 3; ++k) bone[kPoseTranslation + k] = translation[k];
}

void FnPoseBlender::BlendBuffers(float weight, float* out, const BoneMask* mask)
{
    const float* a = mPose[0];
    float* b = mPose[1];
    for (int i = mpSkel->mNumBones - 1; i >= 0; --i) {
        if (!IsBoneSelected(mask, i)) continue;
        const int at = i * kPoseFloatsPerBone;
        if (mAlignRootBoneIdx >= 0 && i == mAlignRootBoneIdx) {
            // This rewrites the bone inside mPose[1], so it must precede both blends of the bone,
            // and the buffer must be evaluated afresh before the next call or the alignment would
            // be applied twice.
            Align(b + at);
            LinearBlendF3(weight, a + at + kPoseTranslation, b + at + kPoseTranslation, out + at + kPoseTranslation);
        }
        FastQuatBlendF4(weight, a + at + kPoseRotation, b + at + kPoseRotation, out + at + kPoseRotation);
    }
    // Without alignment only the root moves between the two.
    if (mAlignRootBoneIdx < 0 && IsBoneSelected(mask, 0))
        LinearBlendF3(weight, a + kPoseTranslation, b + kPoseTranslation, out + kPoseTranslation);
}

bool FnPoseBlender::EvalSQT(float time, float* pose, const BoneMask* mask)
{
    if (time <= mStartTransTime) return mAnim[0]->EvalSQT(time - mTimeOffset[0], pose, mask);
    if (time >= mEndTransTime) {
        if (!mAnim[1]->EvalSQT(time - mTimeOffset[1], pose, mask)) return false;
        // A root the mask leaves out is not aligned, as that would transform whatever the caller's
        // pose already held.
        if (mAlignRootBoneIdx >= 0 && IsBoneSelected(mask, mAlignRootBoneIdx))
            Align(pose + mAlignRootBoneIdx * kPoseFloatsPerBone);
        return true;
    }
    // The weight runs from 0 to 1 provided mEndTransTime equals mStartTransTime plus mDuration: a
    // window from 10 to 14 gives 0.25 at time 11. With a zero duration the two tests above then
    // return before this division.
    const float weight = (time - mStartTransTime) / mDuration;
    // The still pose has to go in before the evaluations, so that bones an animation does not
    // write start from it and not from an earlier call's values.
    for (int k = 0; k < 2; ++k)
        if (mResetBuffers[k]) mpSkel->GetStillPose(mPose[k], mask);
    // A failure of either animation returns before pose is written.
    if (!mAnim[0]->EvalSQT(time - mTimeOffset[0], mPose[0], mask)) return false;
    if (!mAnim[1]->EvalSQT(time - mTimeOffset[1], mPose[1], mask)) return false;
    BlendBuffers(weight, pose, mask);
    return true;
}

void FnPoseBlender::Eval(float previousTime, float currentTime, float* out)
{
    if (currentTime <= mStartTransTime) {
        // Both times shift by the same offset, so the interval between them is kept.
        mAnim[0]->Eval(previousTime - mTimeOffset[0], currentTime - mTimeOffset[0], out);
        return;
    }
    if (currentTime >= mEndTransTime) {
        mAnim[1]->Eval(previousTime - mTimeOffset[1], currentTime - mTimeOffset[1], out);
        if (mAlignRootBoneIdx >= 0) Align(out + mAlignRootBoneIdx * kPoseFloatsPerBone);
        return;
    }
    const float weight = (currentTime - mStartTransTime) / mDuration;
    for (int k = 0; k < 2; ++k)
        if (mResetBuffers[k]) mpSkel->GetStillPose(mPose[k], nullptr);
    for (int k = 0; k < 2; ++k) mAnim[k]->Eval(previousTime - mTimeOffset[k], currentTime - mTimeOffset[k], mPose[k]);
    BlendBuffers(weight, out, nullptr);
}

}  // namespace QxGL4Anim
