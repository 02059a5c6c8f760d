// The turn blender: blends neighbouring run blenders by a continuous weight,
// one level above the run blender, with the same phase and heading care.
#pragma once

#include "anim/qxgl4/RunBlender.h"

namespace QxGL4Anim {

class FnTurnBlender : public FnAnim {
public:
    FnTurnBlender() : FnAnim(AnimTypeId::ANIM_TURNBLENDER) {}
    // Returns the scratch reference and the array to the pool; the run
    // blenders belong to whoever built them.
    ~FnTurnBlender() override;

    void Eval(float previousTime, float currentTime, float* out) override;
    bool EvalSQT(float time, float* pose, const BoneMask* mask) override;
    bool EvalPhase(float, PhaseValue&) override { return false; }
    bool EvalVel2D(float time, float* velocity) override;

    void SetWeight(float weight);

    FnRunBlender** mAnims = nullptr;
    FnRunBlender* mFnAnims[2] = {};  // the current pair, taken from mAnims
    float mWeight = 0.0f;
    int mNumAnims = 0;
    int mIdx = -100;
    Skeleton* mSkeleton = nullptr;
    float mCycles[2] = {};
    float mOffsets[2] = {};
    float mFreq = 1.0f;
    float mPrevTime = 0.0f;
    float mOffset = 0.0f;
    int mCycleIdx = -100;
    float mAlignQ[4] = {};
    bool mInit = false;

private:
    void PairTimes(float t, float& ta, float& tb, int& k) const;
    void AlignCycleBeginEnd(int k);
    // The facing of the pair's blended root rotations, begin or end of cycle.
    void BlendFacing(bool end, float* facing);
};

}  // namespace QxGL4Anim
