// Rest pose, mirroring and global transforms of a skeleton.
#include "anim/qxgl4/Skeleton.h"

#include <utility>

namespace QxGL4Anim {

void Skeleton::GetStillPose(float* pose, const BoneMask* mask) const
{
    for (int i = 0; i < mNumBones; ++i) {
        if (!IsBoneSelected(mask, i)) continue;
        const BoneData& bone = Bone(i);
        float* out = pose + i * kPoseFloatsPerBone;
        out[0] = bone.mS[0], out[1] = bone.mS[1], out[2] = bone.mS[2];
        // Element 3 is the extra factor that PoseSQTToGlobal applies to the first matrix column; 1
        // leaves it unchanged.
        out[3] = mInvBoneScales ? mInvBoneScales[i] : 1.0f;
        for (int k = 0; k < 4; ++k) out[kPoseRotation + k] = bone.mQ[k];
        for (int k = 0; k < 3; ++k) out[kPoseTranslation + k] = bone.mT[k];
        out[11] = 1.0f;
    }
}

namespace {
// The mirror image of one bone's rotation and translation.
void MirrorInto(const float* from, float* to)
{
    // Reflects across the plane z = 0: translation z and rotation x and y change sign. Both
    // results are complete before anything is written, so `from` and `to` may be the same bone.
    const float q[4] = {-from[kPoseRotation], -from[kPoseRotation + 1], from[kPoseRotation + 2], from[kPoseRotation + 3]};
    const float t[3] = {from[kPoseTranslation], from[kPoseTranslation + 1], -from[kPoseTranslation + 2]};
    for (int k = 0; k < 4; ++k) to[kPoseRotation + k] = q[k];
    for (int k = 0; k < 3; ++k) to[kPoseTranslation + k] = t[k];
}
}  // namespace

void Skeleton::MirrorPose(const float* source, float* destination, bool mirrorLocal, const BoneMask* mask) const
{
    if (source == destination) {
        for (int i = 0; i < mNumBones; ++i) {
            if (!IsBoneSelected(mask, i)) continue;
            const int j = Bone(i).mLeftRightIdx;
            float* a = destination + i * kPoseFloatsPerBone;
            if (j == i) {
                MirrorInto(a, a);
            } else if (j > i) {
                float* b = destination + j * kPoseFloatsPerBone;
                float oldA[kPoseFloatsPerBone];
                for (int k = 0; k < kPoseFloatsPerBone; ++k) oldA[k] = a[k];
                MirrorInto(b, a);
                MirrorInto(oldA, b);
            }
        }
    } else {
        for (int i = 0; i < mNumBones; ++i) {
            if (!IsBoneSelected(mask, i)) continue;
            const float* from = source + i * kPoseFloatsPerBone;
            // The mask is tested on the source bone, while the result lands in its partner's slot:
            // bone 5 with partner 8 writes slot 8.
            float* to = destination + Bone(i).mLeftRightIdx * kPoseFloatsPerBone;
            to[0] = from[0], to[1] = from[1], to[2] = from[2];
            MirrorInto(from, to);
        }
    }
    if (mirrorLocal) return;
    float* root = destination;
    // Multiplies by the half turn (0, 1, 0, 0) about y, so the identity (0, 0, 0, 1) becomes (0,
    // 1, 0, 0). Bone 0 is turned whatever the mask says.
    const float q[4] = {root[kPoseRotation + 2], root[kPoseRotation + 3], -root[kPoseRotation], -root[kPoseRotation + 1]};
    for (int k = 0; k < 4; ++k) root[kPoseRotation + k] = q[k];
    root[kPoseTranslation] = -root[kPoseTranslation];
    root[kPoseTranslation + 2] = -root[kPoseTranslation + 2];
}

void Skeleton::PoseSQTToGlobal(const float* pose, QxGL4::Transform* transforms, const BoneMask* mask) const
{
    for (int i = 0; i < mNumBones; ++i) {
        if (!IsBoneSelected(mask, i)) continue;
        const float* p = pose + i * kPoseFloatsPerBone;
        QxGL4::Transform& t = transforms[i];
        t.BuildSQT(p[0], p[1], p[2], p[4], p[5], p[6], p[7], p[8], p[9], p[10]);
        for (int r = 0; r < 3; ++r) t.m[r][0] *= p[3];
        const int parent = Bone(i).mParentIdx;
        // The parent's entry must already be global, which holds because parents precede their
        // children. If the mask leaves a parent out, its entry is used as the caller supplied it.
        if (parent >= 0) MatrixMultiply(t, transforms[parent], t);
    }
}

}  // namespace QxGL4Anim
