// The animation controller: its clock over loops, ping-pong, ranges and
// delays, and its pose made once a render frame.
#include <gtest/gtest.h>

#include "anim/AnimCtrl.h"
#include "render/RenderServices.h"
#include "AnimTestSupport.h"

using namespace QxGL4Anim;

namespace {

TEST(AnimCtrlClock, LoopsPingPongAndRanges)
{
    struct Case {
        const char* what;
        unsigned int flags;
        float start;
        float frames;  // advanced by
        float end;
        bool reachedEnd;
    };
    const Case cases[] = {
        {"a loop wraps back by its length", CAnimCtrl::kLoop, 59, 3, 2, false},
        {"a play once stops at its end", 0, 59, 3, 60, true},
        {"a ping-pong past its end stands as far before it", CAnimCtrl::kPingPong, 58, 6, 56, false},
        {"a loop range replaces the animation's length", CAnimCtrl::kLoop | CAnimCtrl::kUseLoopRange, 19, 3, 12, false},
    };
    for (const Case& c : cases) {
        CAnimCtrl ctrl;
        ctrl.m_animLength = 60;
        ctrl.m_f_loop_start = 10;
        ctrl.m_f_loop_end = 20;
        ctrl.m_flags = c.flags;
        ctrl.m_evalTime = c.start;
        EXPECT_EQ(ctrl.AdvanceAnimTime(c.frames / 30), c.reachedEnd) << c.what;
        EXPECT_NEAR(ctrl.m_evalTime, c.end, 1e-4f) << c.what;
    }

    // Back from the ping-pong's end to its start, then forward again.
    CAnimCtrl ctrl;
    ctrl.m_animLength = 60;
    ctrl.m_flags = CAnimCtrl::kPingPong;
    ctrl.m_evalTime = 58;
    ctrl.AdvanceAnimTime(6.0f / 30);
    EXPECT_EQ(ctrl.PlayDirection, eACPD_REV);
    ctrl.AdvanceAnimTime(70.0f / 30);
    EXPECT_EQ(ctrl.m_evalTime, 0);
    EXPECT_EQ(ctrl.PlayDirection, eACPD_FWD);

    // A local delay holds the start, then the frames past it carry in.
    CAnimCtrl delayed;
    delayed.m_animLength = 60;
    delayed.m_flags = CAnimCtrl::kDelayLocal;
    delayed.m_localDelayTime = 0.5f;
    delayed.AdvanceAnimTime(0.4f);
    EXPECT_EQ(delayed.m_evalTime, 0);
    delayed.AdvanceAnimTime(0.2f);
    EXPECT_NEAR(delayed.m_evalTime, 3, 1e-4f);
}

// Counts its evaluations and moves the root along x by the time.
class CountingChannel : public FnAnim {
public:
    CountingChannel() : FnAnim(AnimTypeId::ANIM_INVALID) {}
    bool EvalSQT(float time, float* pose, const BoneMask*) override
    {
        ++evaluations;
        pose[kPoseTranslation] = time;
        return true;
    }
    int evaluations = 0;
};

TEST(AnimCtrlPose, OnceARenderFrameUnlessForced)
{
    EnsureAnimEngine();
    AnimBankWriter writer;
    BoneData root = MakeBone(-1, 0, 0, 0, 0);
    // The inverse base matrix of a bone standing 5 up.
    for (int i = 0; i < 16; ++i) root.mInvBaseMatrix[i] = i % 5 == 0 ? 1.0f : 0.0f;
    root.mInvBaseMatrix[13] = -5;
    writer.AddSkeleton("One", 1, {root});
    LoadedImage image(writer.Finish());
    CAnimSkeleton skeleton;
    skeleton.m_pSkeleton = static_cast<Skeleton*>(image.Symbol("Skeleton"));

    CountingChannel channel;
    CAnimCtrl ctrl;
    ASSERT_TRUE(ctrl.m_animPart.Init(&skeleton));
    ctrl.m_pFnAnim[CAnimCtrl::kChannelRots] = &channel;
    ctrl.m_evalTime = 7;
    ++eFrameCounter;
    EXPECT_EQ(ctrl.UpdateAnimPose(false), 0);
    EXPECT_EQ(ctrl.UpdateAnimPose(false), 1);
    EXPECT_EQ(channel.evaluations, 1);
    EXPECT_FLOAT_EQ(ctrl.m_animPart.m_pGlobalMatrices[0].m[3][0], 7);
    ctrl.UpdateAnimPose(true);
    ++eFrameCounter;
    ctrl.UpdateAnimPose(false);
    EXPECT_EQ(channel.evaluations, 3);

    // With flag 1 each global matrix takes its bone's inverse base matrix.
    ctrl.m_flags = CAnimCtrl::kApplyInvBaseMatrix;
    ctrl.m_animPart.m_pSQTs[kPoseTranslation + 1] = 5;
    channel.evaluations = 0;
    ctrl.m_evalTime = 0;
    ctrl.UpdateAnimPose(true);
    EXPECT_FLOAT_EQ(ctrl.m_animPart.m_pGlobalMatrices[0].m[3][1], 0) << "5 up, less the base's 5";
    ctrl.m_pFnAnim[CAnimCtrl::kChannelRots] = nullptr;
    skeleton.m_pSkeleton = nullptr;
}

}  // namespace
