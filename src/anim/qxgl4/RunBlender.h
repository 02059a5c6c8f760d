// The run blender: blends neighbouring cycles of an ordered set (slow to
// fast) by a continuous weight, keeping the cycle phase continuous while the
// weight changes and the heading continuous across cycle wrap-arounds.
#pragma once

#include "anim/qxgl4/FnAnim.h"
#include "anim/qxgl4/PhaseChannel.h"
#include "anim/qxgl4/Skeleton.h"

namespace QxGL4Anim {

// The phase search of a blender: the wanted phase, a direction factor and a
// frame limit (0 or less: none).
struct MatchPhaseInput {
    float mPhase;
    float mDirection;
    float mFrameLimit;
};

class FnRunBlender : public FnAnim {
public:
    FnRunBlender() : FnAnim(AnimTypeId::ANIM_RUNBLENDER) {}
    // Returns the current objects, the scratch reference and the arrays to the pool.
    ~FnRunBlender() override;

    void Eval(float previousTime, float currentTime, float* out) override;
    bool EvalSQT(float time, float* pose, const BoneMask* mask) override;
    bool EvalPhase(float, PhaseValue&) override { return false; }
    bool EvalVel2D(float time, float* velocity) override;
    bool FindMatchTime(const MatchPhaseInput& input, float& time) override;

    // The pair is animations trunc(weight) and the next (within the set); the
    // fraction past the first is the blend inside the pair.
    void SetWeight(float weight);

    // The blended root rotation of the pair at ta and tb.
    bool ComputeRootQ(float ta, float tb, float* q);
    bool ComputeEndRootQ(float* q);

    AnimMemoryMap** mAnims = nullptr;  // the cycles, in order
    PhaseChan** mPhases = nullptr;     // the phase of each cycle
    AnimMemoryMap** mVels = nullptr;   // root velocity of each cycle, or null
    FnAnim* mFnAnims[2] = {};          // the current pair
    FnAnim* mFnVelAnims[2] = {};
    float mWeight = 0.0f;
    int mNumAnims = 0;
    int mIdx = -100;  // no pair yet
    Skeleton* mSkeleton = nullptr;
    float mAlignFrame[2] = {};  // frame at which each cycle of the pair is aligned
    float mCycles[2] = {};      // cycle length of each, frames
    float mFreq = 1.0f;         // cycles per time unit of the blend
    float mPrevTime = 0.0f;
    float mOffset = 0.0f;
    int mCycleIdx = -100;
    float mAlignQ[4] = {};
    bool mInit = false;
    float mRootQ[4] = {};
    float* mSpeed = nullptr;

private:
    // Times of the pair's two animations for a blend time, and its cycle index.
    void PairTimes(float t, float& ta, float& tb, int& k) const;
    float LastFrame(int which) const;
    bool BlendVel(float ta, float tb, float* velocity);
    bool BlendFacing(float ta, float tb, float* facing);
    void AlignCycleBeginEnd(int k);
};

// Rebuilds a pair of objects from records[i] and records[i + 1] with as
// little work as possible, given the pair was made for index `current`.
void RebuildBlendPair(FnAnim** pair, AnimMemoryMap** records, int i, int current);

// The pair's poses at ta and tb blended by weight into pose (the second
// only when the weight is not 0, through the scratch pose); false when an
// evaluation fails.
bool EvalBlendPair(FnAnim* const* pair, float weight, float ta, float tb, const Skeleton& skeleton, float* pose,
                   float* scratch);
// The root's rotation followed by the blender's alignment rotation.
void AlignRootRotation(float* pose, const float* alignQ);

// Blender scratch pose buffers: a reference on buffer `index` grown to hold
// `bones` bones; null when it cannot be had.
float* UseScratchPose(int index, int bones);
float* ScratchPose(int index);

}  // namespace QxGL4Anim
