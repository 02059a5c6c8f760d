// Small combinators of function objects: the event blender, the cycle, the
// graft and the pose mirror.
#pragma once

#include "anim/qxgl4/FnAnim.h"
#include "anim/qxgl4/Skeleton.h"

namespace QxGL4Anim {

// Routes evaluation across a transition window.
class FnEventBlender : public FnAnim {
public:
    enum TriggerType { FIRST_ONLY = 0, SECOND_ONLY = 1, BOTH = 2 };

    FnEventBlender() : FnAnim(AnimTypeId::ANIM_EVENTBLENDER) {}
    void Eval(float previousTime, float currentTime, float* out) override;

    FnAnim* mAnim[2] = {};
    float mTimeOffset[2] = {};
    float mStartTransTime = 0;
    float mEndTransTime = 0;
    float mDuration = 0;
    TriggerType mTriggerType = FIRST_ONLY;
};

// Loops the time range [mStartTime, mEndTime] of another animation.
class FnCycle : public FnAnim {
public:
    FnCycle() : FnAnim(AnimTypeId::ANIM_CYCLE) {}

    // A time mapped into the range.
    float MapTime(float time) const;

    void Eval(float previousTime, float currentTime, float* out) override;
    bool EvalEvent(float previousTime, float currentTime, EventHandler** handlers, void* context) override;
    bool EvalSQT(float time, float* pose, const BoneMask* mask) override;
    bool EvalPhase(float time, PhaseValue& phase) override;

    float mStartTime = 0;
    float mEndTime = 0;
    float mLength = 0;  // mEndTime - mStartTime
    FnAnim* mpAnim = nullptr;
};

// Evaluates several animations into one output.
class FnGraft : public FnAnim {
public:
    FnGraft() : FnAnim(AnimTypeId::ANIM_GRAFT) {}
    void Eval(float previousTime, float currentTime, float* out) override;

    FnAnim** mppAnim = nullptr;
    int mNumAnims = 0;
};

// Evaluates another animation mirrored across the skeleton's plane.
class FnPoseMirror : public FnAnim {
public:
    FnPoseMirror() : FnAnim(AnimTypeId::ANIM_POSEMIRROR) {}
    bool EvalSQT(float time, float* pose, const BoneMask* mask) override;
    void Eval(float previousTime, float currentTime, float* out) override;

    FnAnim* mpAnim = nullptr;
    Skeleton* mpSkeleton = nullptr;
    float* mpPoseBuffer = nullptr;  // skeleton-sized
    bool mMirrorLocal = false;
    bool mMirror = true;
};

}  // namespace QxGL4Anim
