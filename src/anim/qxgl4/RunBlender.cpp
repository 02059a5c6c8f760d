// The run blender's pair, timing, pose and velocity blend and alignment.
#include "anim/qxgl4/RunBlender.h"

#include <cmath>

#include "anim/qxgl4/CycleBlend.h"
#include "anim/qxgl4/MemoryPoolManager.h"
#include "anim/qxgl4/PoseBlender.h"
#include "anim/qxgl4/QxGL4Internal.h"
#include "anim/qxgl4/ScratchBuffer.h"
#include "anim/qxgl4/Transform.h"

namespace QxGL4Anim {

namespace {
// Every FnRunBlender shares this one buffer, so its contents hold only within a single evaluation
// step.
constexpr int kRunScratch = 0;

// The frame at which a cycle is aligned: its start, past its first cycle
// unless bit 0 says the start is already aligned.
float AlignFrameOf(const PhaseChan* phase)
{
    const float start = phase->mStartTime;
    // With mStartTime 4 and a first cycle of 15 frames, the result is 4 when the bit is set and 19
    // when it is clear.
    return (phase->mFlag & PhaseChan::kLeft) ? start : start + phase->Cycles()[0];
}

// The mean of the first two cycle entries, so both must be present: 30 and 34 frames give 32.
float CycleLengthOf(const PhaseChan* phase) { return (phase->Cycles()[0] + phase->Cycles()[1]) * 0.5f; }
}  // namespace

// Growing replaces the shared buffer without copying its contents, so a pointer kept from an
// earlier call goes stale. That is why the evaluators fetch the address again through ScratchPose.
float* UseScratchPose(int index, int bones)
{
    ScratchBuffer* scratch = ScratchBuffer::GetScratchBuffer(index);
    const int bytes = bones * kPoseFloatsPerBone * static_cast<int>(sizeof(float));
    if (!scratch->mBuffer || scratch->mSize < bytes) {
        void* grown = QxGL4Internal::QxGL4Malloc(bytes, "QxGL4Anim blender scratch pose");
        // The new block is obtained before the old one is freed, so a failed allocation leaves the
        // buffer, its size and its reference count as they were.
        if (!grown) return nullptr;
        if (scratch->mBuffer) QxGL4Internal::QxGL4Free(scratch->mBuffer, scratch->mSize);
        scratch->mBuffer = grown;
        scratch->mSize = bytes;
    }
    // Counted only on success. Each counted use needs one matching FreeBuffer, or the buffer is
    // freed too early or not at all.
    ++scratch->mRefCount;
    return static_cast<float*>(scratch->mBuffer);
}

float* ScratchPose(int index) { return static_cast<float*>(ScratchBuffer::GetScratchBuffer(index)->mBuffer); }

void RebuildBlendPair(FnAnim** pair, AnimMemoryMap** records, int i, int current)
{
    MemoryPoolManager* pool = gMemoryManager;
    // Stepping up by one, the old second animation becomes the first. From index 2 (records 2 and
    // 3) to 3, object 3 is kept, object 2 is deleted and object 4 is made. The delete must come
    // before pair[0] is overwritten, or the pointer is lost.
    if (i == current + 1) {
        pool->DeleteFnAnimAux(pair[0]);
        pair[0] = pair[1];
        pair[1] = pool->NewFnAnimAux(records[i + 1]);
    } else if (i == current - 1) {
        pool->DeleteFnAnimAux(pair[1]);
        pair[1] = pair[0];
        pair[0] = pool->NewFnAnimAux(records[i]);
    } else {
        // Any other distance shares no object that is reused, so both are remade. A `current` of
        // -100 leads here for every valid index.
        pool->DeleteFnAnimAux(pair[0]);
        pool->DeleteFnAnimAux(pair[1]);
        pair[0] = pool->NewFnAnimAux(records[i]);
        pair[1] = pool->NewFnAnimAux(records[i + 1]);
    }
}

FnRunBlender::~FnRunBlender()
{
    MemoryPoolManager* pool = gMemoryManager;
    for (FnAnim*& anim : mFnAnims) pool->DeleteFnAnimAux(anim), anim = nullptr;
    for (FnAnim*& anim : mFnVelAnims) pool->DeleteFnAnimAux(anim), anim = nullptr;
    // A nonzero mNumAnims stands for a scratch reference held, so whoever sets the count must also
    // have taken one with UseScratchPose.
    if (mNumAnims != 0) ScratchBuffer::GetScratchBuffer(kRunScratch)->FreeBuffer();
    pool->DeleteBlockAux(mAnims);
    pool->DeleteBlockAux(mPhases);
    pool->DeleteBlockAux(mVels);
    pool->DeleteBlockAux(mSpeed);
}

void FnRunBlender::Eval(float, float currentTime, float* out) { EvalSQT(currentTime, out, nullptr); }

void FnRunBlender::SetWeight(float weight)
{
    // A blend needs a pair.
    if (mNumAnims < 2) return;
    // Weight 2.25 selects animations 2 and 3 and leaves 0.25 in mWeight, the blend inside the
    // pair.
    const int i = BlendPairIndex(weight, mNumAnims, mWeight);
    if (i != mIdx) {
        RebuildBlendPair(mFnAnims, mAnims, i, mIdx);
        if (mVels) RebuildBlendPair(mFnVelAnims, mVels, i, mIdx);
        mAlignFrame[0] = AlignFrameOf(mPhases[i]);
        mAlignFrame[1] = AlignFrameOf(mPhases[i + 1]);
        mIdx = i;
        // The cycle lengths must belong to the new pair before RetimeCycle reads them below.
        mCycles[0] = CycleLengthOf(mPhases[i]);
        mCycles[1] = CycleLengthOf(mPhases[i + 1]);
    }
    // Runs even when the pair is unchanged, because a new weight alone changes the blended cycle
    // length. It starts from the old frequency and offset and the time of the last evaluation, so
    // the phase carries on.
    const CycleRetime retimed = RetimeCycle(mWeight, mCycles[0], mCycles[1], mFreq, mPrevTime, mOffset);
    mOffset = retimed.offset;
    mFreq = retimed.freq;
}

float FnRunBlender::LastFrame(int which) const { return static_cast<float>(mPhases[mIdx + which]->mNumFrames) - 1.0f; }

// Both times come from one cycle count, which keeps the two animations in phase. With u = 30,
// mFreq = 0.05, cycles of 20 and 24 frames and align frames 4 and 6, 1.5 cycles have passed, so ta
// = 34 and tb = 42 before wrapping.
void FnRunBlender::PairTimes(float t, float& ta, float& tb, int& k) const
{
    const float u = t + mOffset;
    ta = u * mFreq * mCycles[0] + mAlignFrame[0];
    tb = u * mFreq * mCycles[1] + mAlignFrame[1];
    // The cycle index needs the unwrapped ta, so it is taken before CycleTime folds ta into the
    // clip. The first animation alone decides it.
    k = ComputeCycleIdx(ta, 0.0f, LastFrame(0));
    ta = CycleTime(ta, 0.0f, LastFrame(0));
    tb = CycleTime(tb, 0.0f, LastFrame(1));
}

bool EvalBlendPair(FnAnim* const* pair, float weight, float ta, float tb, const Skeleton& skeleton, float* pose,
                   float* scratch)
{
    // Bones that the animation does not write keep their rest values instead of whatever the
    // caller's buffer held.
    skeleton.GetStillPose(pose, nullptr);
    if (!pair[0]->EvalSQT(ta, pose, nullptr)) return false;
    // Leaving here means a zero weight needs no scratch buffer at all.
    if (weight == 0.0f) return true;
    if (!scratch) return false;
    skeleton.GetStillPose(scratch, nullptr);
    if (!pair[1]->EvalSQT(tb, scratch, nullptr)) return false;
    FnPoseBlender::Blend(skeleton.mNumBones, weight, pose, scratch, pose, nullptr);
    return true;
}

void AlignRootRotation(float* pose, const float* alignQ)
{
    float* root = pose + kPoseRotation;
    float aligned[4];
    // The product goes to a temporary because the root rotation is both an input and the
    // destination.
    QuatMult(root, alignQ, aligned);
    for (int i = 0; i < 4; ++i) root[i] = aligned[i];
}

bool FnRunBlender::EvalSQT(float time, float* pose, const BoneMask*)
{
    // Stored before SetWeight, which hands it to RetimeCycle as the reference time.
    mPrevTime = time;
    if (!mFnAnims[0]) SetWeight(0.0f);
    // With fewer than two animations SetWeight makes no pair, so the evaluation fails here.
    if (!mFnAnims[0] || !mFnAnims[1] || !mSkeleton) return false;
    float ta, tb;
    int k;
    PairTimes(time, ta, tb, k);
    if (!EvalBlendPair(mFnAnims, mWeight, ta, tb, *mSkeleton, pose, ScratchPose(kRunScratch))) return false;
    // Must follow the pose blend, since it evaluates root rotations in the same scratch buffer,
    // and must precede the use of mAlignQ, which it may update for a new cycle.
    AlignCycleBeginEnd(k);
    AlignRootRotation(pose, mAlignQ);
    return true;
}

bool FnRunBlender::BlendVel(float ta, float tb, float* velocity)
{
    float va[2] = {}, vb[2] = {};
    if (!mFnVelAnims[0] || !mFnVelAnims[0]->EvalVel2D(ta, va)) return false;
    if (mWeight == 0.0f) {
        velocity[0] = va[0], velocity[1] = va[1];
        return true;
    }
    if (!mFnVelAnims[1] || !mFnVelAnims[1]->EvalVel2D(tb, vb)) return false;
    BlendVel2D(mWeight, va, vb, velocity);
    return true;
}

bool FnRunBlender::EvalVel2D(float time, float* velocity)
{
    mPrevTime = time;
    if (!mVels) return false;
    if (!mFnVelAnims[0]) SetWeight(0.0f);
    // mIdx is still negative when SetWeight found fewer than two animations.
    if (mIdx < 0) return false;
    // Velocities given after the pair was made get their pair now.
    if (!mFnVelAnims[0]) RebuildBlendPair(mFnVelAnims, mVels, mIdx, -100);
    float ta, tb;
    int k;
    PairTimes(time, ta, tb, k);
    if (!BlendVel(ta, tb, velocity)) return false;
    AlignCycleBeginEnd(k);
    AlignVel2D(mAlignQ, velocity);
    return true;
}

// Evaluates whole poses but keeps only the root rotation, without the alignment. It overwrites the
// shared scratch pose.
bool FnRunBlender::ComputeRootQ(float ta, float tb, float* q)
{
    float* scratch = ScratchPose(kRunScratch);
    if (!scratch || !mSkeleton || !mFnAnims[0]) return false;
    mSkeleton->GetStillPose(scratch, nullptr);
    if (!mFnAnims[0]->EvalSQT(ta, scratch, nullptr)) return false;
    float first[4];
    // Copied out because the second animation is evaluated into the same scratch buffer.
    for (int i = 0; i < 4; ++i) first[i] = scratch[kPoseRotation + i];
    if (mWeight == 0.0f) {
        for (int i = 0; i < 4; ++i) q[i] = first[i];
        return true;
    }
    mSkeleton->GetStillPose(scratch, nullptr);
    if (!mFnAnims[1] || !mFnAnims[1]->EvalSQT(tb, scratch, nullptr)) return false;
    FastQuatBlendF4(mWeight, first, scratch + kPoseRotation, q);
    return true;
}

bool FnRunBlender::ComputeEndRootQ(float* q) { return ComputeRootQ(LastFrame(0), LastFrame(1), q); }

bool FnRunBlender::BlendFacing(float ta, float tb, float* facing)
{
    float q[4];
    if (!ComputeRootQ(ta, tb, q)) return false;
    FacingOfQuat(q, facing);
    return true;
}

void FnRunBlender::AlignCycleBeginEnd(int k)
{
    AlignCycleStep(k, mCycleIdx, mAlignQ, mInit, [this](float* begin, float* end) {
        // Frame 0 and the last frame of both animations give the blended facing at the two ends of
        // the clip, at the current weight.
        BlendFacing(0.0f, 0.0f, begin);
        BlendFacing(LastFrame(0), LastFrame(1), end);
    });
}

bool FnRunBlender::FindMatchTime(const MatchPhaseInput& input, float& time)
{
    int n = static_cast<int>(std::trunc(2.0f * (mCycles[0] + mWeight * (mCycles[1] - mCycles[0]))));
    // A limit of 10.5 gives n = 11, so frames 0 to 10 are sampled.
    if (input.mFrameLimit > 0 && input.mFrameLimit < static_cast<float>(n))
        n = static_cast<int>(std::trunc(input.mFrameLimit)) + 1;
    auto phaseAt = [this](int frame) {
        PhaseValue phase = {0.0f};
        EvalPhase(static_cast<float>(frame), phase);
        return phase.mAngle;
    };
    float earlier = phaseAt(0);
    float best = std::fabs(input.mPhase - earlier);
    int bestFrame = 0;
    for (int i = 1; i < n; ++i) {
        const float later = phaseAt(i);
        if (earlier <= input.mPhase && input.mPhase <= later && (later - earlier) * input.mDirection >= 0) {
            // Equal samples would divide by zero, so the midpoint of the interval is taken
            // instead.
            time = later == earlier ? i - 1 + 0.5f : i - 1 + (input.mPhase - earlier) / (later - earlier);
            return true;
        }
        if (std::fabs(input.mPhase - later) < best) {
            best = std::fabs(input.mPhase - later);
            bestFrame = i;
        }
        earlier = later;
    }
    time = static_cast<float>(bestFrame);
    return true;
}

}  // namespace QxGL4Anim
