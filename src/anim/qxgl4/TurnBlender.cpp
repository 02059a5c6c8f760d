// The turn blender's pair, timing, pose and velocity blend and alignment.
#include "anim/qxgl4/TurnBlender.h"

#include <cmath>

#include "anim/qxgl4/CycleBlend.h"
#include "anim/qxgl4/MemoryPoolManager.h"
#include "anim/qxgl4/ScratchBuffer.h"
#include "anim/qxgl4/Transform.h"
#include "host/os/OSReport.h"

namespace QxGL4Anim {

namespace {
// The destructor and EvalSQT must name the same scratch buffer, hence one shared constant.
constexpr int kTurnScratch = 1;
}  // namespace

FnTurnBlender::~FnTurnBlender()
{
    if (mNumAnims != 0) ScratchBuffer::GetScratchBuffer(kTurnScratch)->FreeBuffer();
    gMemoryManager->DeleteBlockAux(mAnims);
}

// The previous time is unused, and a failed EvalSQT is not reported to the caller.
void FnTurnBlender::Eval(float, float currentTime, float* out) { EvalSQT(currentTime, out, nullptr); }

void FnTurnBlender::SetWeight(float weight)
{
    // With fewer than two blenders there is no pair; mFnAnims stays null and both evaluators
    // return false.
    if (mNumAnims < 2) return;
    const int i = BlendPairIndex(weight, mNumAnims, mWeight);
    // mIdx starts at -100, so the first call loads a pair. The index must be at most mNumAnims -
    // 2, since mAnims[i + 1] is read.
    if (i != mIdx) {
        mFnAnims[0] = mAnims[i];
        mFnAnims[1] = mAnims[i + 1];
        mIdx = i;
        for (int k = 0; k < 2; ++k) {
            mCycles[k] = 1.0f / mFnAnims[k]->mFreq;
            mOffsets[k] = mFnAnims[k]->mOffset;
        }
    }
    // Retiming runs even when the pair is unchanged, because the weight may have moved. It needs
    // the cycles loaded above and the old mFreq and mOffset, which are replaced afterwards.
    const CycleRetime retimed = RetimeCycle(mWeight, mCycles[0], mCycles[1], mFreq, mPrevTime, mOffset);
    mOffset = retimed.offset;
    mFreq = retimed.freq;
}

void FnTurnBlender::PairTimes(float t, float& ta, float& tb, int& k) const
{
    // One time is mapped onto both blenders' clocks at the same fraction of a double cycle. With
    // mFreq = 2 and mCycles[0] = 1, u = 0.25 is a quarter of 2 / mFreq = 1 and becomes 0.5, a
    // quarter of 2. Taking off mOffsets[0] = 0.6 then gives -0.1, so results can be negative.
    const float u = t + mOffset;
    k = ComputeCycleIdx(u, 0.0f, 2.0f / mFreq);
    ta = CycleTime(u * mFreq * mCycles[0], 0.0f, 2.0f * mCycles[0]) - mOffsets[0];
    tb = CycleTime(u * mFreq * mCycles[1], 0.0f, 2.0f * mCycles[1]) - mOffsets[1];
}

bool FnTurnBlender::EvalSQT(float time, float* pose, const BoneMask*)
{
    // The time is stored before SetWeight, which hands mPrevTime to the retiming.
    mPrevTime = time;
    if (!mFnAnims[0]) SetWeight(0.0f);
    if (!mFnAnims[0] || !mFnAnims[1] || !mSkeleton) return false;
    float ta, tb;
    int k;
    PairTimes(time, ta, tb, k);
    FnAnim* const pair[2] = {mFnAnims[0], mFnAnims[1]};
    if (!EvalBlendPair(pair, mWeight, ta, tb, *mSkeleton, pose, ScratchPose(kTurnScratch))) return false;
    // This step may change mAlignQ, so it comes before the root rotation is aligned with it. A
    // failed blend returns earlier and leaves the alignment state alone.
    AlignCycleBeginEnd(k);
    AlignRootRotation(pose, mAlignQ);
    return true;
}

// Unlike EvalSQT this needs no skeleton. The velocity is two floats, written once the needed
// blenders have succeeded.
bool FnTurnBlender::EvalVel2D(float time, float* velocity)
{
    mPrevTime = time;
    if (!mFnAnims[0]) SetWeight(0.0f);
    if (!mFnAnims[0] || !mFnAnims[1]) return false;
    float ta, tb;
    int k;
    PairTimes(time, ta, tb, k);
    OSReport("currTime: %g  offset: %g   cycle: %g\n", time, mOffset, 1.0f / mFreq);
    OSReport("offset0: %g  offset1: %g\n", mOffsets[0], mOffsets[1]);
    OSReport("cycle0: %g  cycle1: %g\n", mCycles[0], mCycles[1]);
    OSReport("before offset t0: %g  t1: %g\n", ta + mOffsets[0], tb + mOffsets[1]);
    float va[2] = {}, vb[2] = {};
    if (!mFnAnims[0]->EvalVel2D(ta, va)) return false;
    // At weight 0 the second blender is not evaluated, so its failure cannot matter.
    if (mWeight == 0.0f) {
        velocity[0] = va[0], velocity[1] = va[1];
    } else {
        if (!mFnAnims[1]->EvalVel2D(tb, vb)) return false;
        BlendVel2D(mWeight, va, vb, velocity);
    }
    AlignCycleBeginEnd(k);
    AlignVel2D(mAlignQ, velocity);
    return true;
}

void FnTurnBlender::BlendFacing(bool end, float* facing)
{
    // Both blenders of the pair must be set by now. The rotations are blended first and the facing
    // taken from the result, not the other way round.
    float qa[4] = {0, 0, 0, 1}, qb[4] = {0, 0, 0, 1}, q[4];
    if (end) {
        mFnAnims[0]->ComputeEndRootQ(qa);
        mFnAnims[1]->ComputeEndRootQ(qb);
    } else {
        mFnAnims[0]->ComputeRootQ(0.0f, 0.0f, qa);
        mFnAnims[1]->ComputeRootQ(0.0f, 0.0f, qb);
    }
    FastQuatBlendF4(mWeight, qa, qb, q);
    FacingOfQuat(q, facing);
    OSReport("Facing: %g %g\n", facing[0], facing[1]);
}

void FnTurnBlender::AlignCycleBeginEnd(int k)
{
    // The counter is shared by all turn blenders and serves the log alone.
    static int alignCount = 0;
    // The callback gives AlignCycleStep the facings at both ends of the cycle, blended with the
    // current weight.
    const bool turned = AlignCycleStep(k, mCycleIdx, mAlignQ, mInit, [this](float* begin, float* end) {
        BlendFacing(false, begin);
        BlendFacing(true, end);
    });
    if (turned)
        OSReport("turn align[%d] Q: %g %g %g %g\n\n", alignCount++, mAlignQ[0], mAlignQ[1], mAlignQ[2], mAlignQ[3]);
}

}  // namespace QxGL4Anim
