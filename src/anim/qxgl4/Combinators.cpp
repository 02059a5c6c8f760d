// The event blender, cycle, graft and pose mirror.
#include "anim/qxgl4/Combinators.h"

#include <cmath>

namespace QxGL4Anim {

// Wraps other animations and forwards evaluation to them with a changed time, choice or pose. The
// event blender picks by current time and shifts both times by the chosen animation's offset, the
// cycle wraps times into its range, the graft runs its animations in order on one output, and the
// pose mirror works through a scratch buffer.
void FnEventBlender::Eval(float previousTime, float currentTime, float* out)
{
    auto eval = [&](int k) { mAnim[k]->Eval(previousTime - mTimeOffset[k], currentTime - mTimeOffset[k], out); };
    if (currentTime <= mStartTransTime) {
        eval(0);
    } else if (currentTime >= mEndTransTime) {
        eval(1);
    } else {
        if (mTriggerType != SECOND_ONLY) eval(0);
        if (mTriggerType != FIRST_ONLY) eval(1);
    }
}

// Both ends map to themselves; beyond them whole lengths are dropped and the rest is counted from
// the opposite end. With a range of 2 to 5, time 9 gives 3 and time 1 gives 4.
float FnCycle::MapTime(float time) const
{
    // An empty range has one time.
    if (!(mLength > 0)) return mStartTime;
    if (time < mStartTime) {
        const float n = std::trunc((mStartTime - time) / mLength);
        return mEndTime - ((mStartTime - time) - n * mLength);
    }
    if (time > mEndTime) {
        const float n = std::trunc((time - mEndTime) / mLength);
        return mStartTime + ((time - mEndTime) - n * mLength);
    }
    return time;
}

void FnCycle::Eval(float previousTime, float currentTime, float* out)
{
    // After a wrap the mapped previous time can be later than the mapped current time.
    mpAnim->Eval(MapTime(previousTime), MapTime(currentTime), out);
}

bool FnCycle::EvalEvent(float previousTime, float currentTime, EventHandler** handlers, void* context)
{
    return mpAnim->EvalEvent(MapTime(previousTime), MapTime(currentTime), handlers, context);
}

bool FnCycle::EvalSQT(float time, float* pose, const BoneMask* mask) { return mpAnim->EvalSQT(MapTime(time), pose, mask); }

bool FnCycle::EvalPhase(float time, PhaseValue& phase) { return mpAnim->EvalPhase(MapTime(time), phase); }

void FnGraft::Eval(float previousTime, float currentTime, float* out)
{
    for (int i = 0; i < mNumAnims; ++i) mppAnim[i]->Eval(previousTime, currentTime, out);
}

bool FnPoseMirror::EvalSQT(float time, float* pose, const BoneMask* mask)
{
    if (!mMirror) return mpAnim->EvalSQT(time, pose, mask);
    // Evaluating into the scratch buffer leaves the caller's pose unwritten on failure.
    const bool done = mpAnim->EvalSQT(time, mpPoseBuffer, mask);
    if (done) mpSkeleton->MirrorPose(mpPoseBuffer, pose, mMirrorLocal, mask);
    return done;
}

void FnPoseMirror::Eval(float previousTime, float currentTime, float* out)
{
    if (!mMirror) {
        mpAnim->Eval(previousTime, currentTime, out);
        return;
    }
    mpAnim->Eval(previousTime, currentTime, mpPoseBuffer);
    mpSkeleton->MirrorPose(mpPoseBuffer, out, mMirrorLocal, nullptr);
}

}  // namespace QxGL4Anim
