// The run and turn blenders: pair choice, phase continuity, heading
// alignment across cycle wrap-arounds, and the cycle arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "anim/qxgl4/CycleBlend.h"
#include "anim/qxgl4/RunBlender.h"
#include "anim/qxgl4/TurnBlender.h"
#include "AnimTestSupport.h"

using namespace QxGL4Anim;

namespace {

// A cycle whose root faces along (sin a, cos a) in the ground plane, a
// turning by `turn` degrees over the frames of the cycle; every evaluation
// is logged with the cycle's name.
class TurningCycle : public FnAnim {
public:
    TurningCycle(std::string name, std::string& log, float turn, float lastFrame)
        : FnAnim(AnimTypeId::ANIM_INVALID), mName(std::move(name)), mLog(log), mTurn(turn), mLast(lastFrame) {}
    static void RootAt(float degrees, float* q)
    {
        const float up[3] = {1.5707964f, 0, 0}, heading[3] = {0, degrees * 3.1415927f / 180.0f, 0};
        float a[4], b[4];
        EulToQuat(up, a);
        EulToQuat(heading, b);
        QuatMult(a, b, q);
    }
    bool EvalSQT(float time, float* pose, const BoneMask*) override
    {
        mLog += mName + "@" + std::to_string(int(std::lround(time))) + " ";
        RootAt(mTurn * time / mLast, pose + kPoseRotation);
        pose[kPoseTranslation] = time;
        return true;
    }
    bool EvalVel2D(float, float* velocity) override
    {
        velocity[0] = mVel[0], velocity[1] = mVel[1];
        return true;
    }
    std::string mName;
    std::string& mLog;
    float mTurn, mLast;
    float mVel[2] = {0, 1};
};

// Hands out the test's cycles for their records and keeps the pool's own
// blocks out of it.
class CyclePool : public MemoryPoolManager {
public:
    FnAnim* NewFnAnimAux(AnimMemoryMap* record) override
    {
        made += std::to_string(index.at(record)) + " ";
        return cycles.at(record);
    }
    void DeleteFnAnimAux(FnAnim* anim) override
    {
        if (anim) deleted += static_cast<TurningCycle*>(anim)->mName + " ";
    }
    void DeleteBlockAux(void*) override {}

    std::map<AnimMemoryMap*, FnAnim*> cycles;
    std::map<AnimMemoryMap*, int> index;
    std::string made, deleted;
};

struct PhaseRecord {
    PhaseChan chan;
    u8 cycles[2];
};

constexpr int kCycles = 4;

class Blenders : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureAnimEngine();
        AnimBankWriter writer;
        writer.AddSkeleton("Two", 1, {MakeBone(-1, 0), MakeBone(0, 1)});
        skeletonImage = std::make_unique<LoadedImage>(writer.Finish());
        skeleton = static_cast<Skeleton*>(skeletonImage->Symbol("Skeleton"));
        saved = gMemoryManager;
        gMemoryManager = &pool;
        for (int i = 0; i < kCycles; ++i) {
            // Cycles of 31, 21, 41 and 31 frames; cycle lengths 30, 20, 40, 30.
            const int frames = i == 1 ? 21 : (i == 2 ? 41 : 31);
            phases[i] = PhaseRecord{{{{AnimTypeId::ANIM_PHASE}, 0}, u16(frames), 0, PhaseChan::kLeft, 2},
                                    {u8(frames - 1), u8(frames - 1)}};
            phasePointers[i] = &phases[i].chan;
            recordPointers[i] = &records[i];
            cycles[i] = std::make_unique<TurningCycle>("c" + std::to_string(i), log, 0.0f, float(frames - 1));
            pool.cycles[&records[i]] = cycles[i].get();
            pool.index[&records[i]] = i;
        }
        run.mAnims = recordPointers;
        run.mPhases = phasePointers;
        run.mNumAnims = 3;
        run.mSkeleton = skeleton;
        UseScratchPose(0, skeleton->mNumBones);
    }
    void TearDown() override
    {
        run.~FnRunBlender();
        new (&run) FnRunBlender();
        gMemoryManager = saved;
    }
    float Position() const { return (run.mPrevTime + run.mOffset) * run.mFreq; }

    std::string log;
    CyclePool pool;
    MemoryPoolManager* saved = nullptr;
    std::unique_ptr<LoadedImage> skeletonImage;
    Skeleton* skeleton = nullptr;
    AnimMemoryMap records[kCycles] = {};
    AnimMemoryMap* recordPointers[kCycles];
    PhaseRecord phases[kCycles];
    PhaseChan* phasePointers[kCycles];
    std::unique_ptr<TurningCycle> cycles[kCycles];
    FnRunBlender run;
    float pose[24] = {};
};

TEST(CycleBlend, CycleTimeAndIndex)
{
    struct Case {
        float t;
        float time;
        int index;
    };
    for (const Case& c : {Case{-1, 9, 0}, Case{25, 5, 2}, Case{3, 3, 0}, Case{10, 0, 1}, Case{-25, 5, 2}})
    {
        EXPECT_FLOAT_EQ(CycleTime(c.t, 0, 10), c.time) << c.t;
        EXPECT_EQ(ComputeCycleIdx(c.t, 0, 10), c.index) << c.t;
    }
    EXPECT_EQ(CycleTime(7, 4, 4), 4) << "an empty range has one time";
    EXPECT_EQ(ComputeCycleIdx(7, 4, 4), 0);
}

TEST_F(Blenders, WeightSelectsThePairAndTheFractionInsideIt)
{
    struct Case {
        float weight;
        int idx;
        float fraction;
        const char* made;
    };
    // From no pair, a step up by one, a step back by one, then a jump.
    run.mNumAnims = 4;
    const Case cases[] = {{0.5f, 0, 0.5f, "0 1 "}, {1.25f, 1, 0.25f, "2 "}, {-1, 0, -1, "0 "}, {7, 2, 5, "2 3 "}};
    for (const Case& c : cases) {
        pool.made.clear();
        run.SetWeight(c.weight);
        EXPECT_EQ(run.mIdx, c.idx) << c.weight;
        EXPECT_FLOAT_EQ(run.mWeight, c.fraction) << c.weight;
        EXPECT_EQ(pool.made, c.made) << c.weight;
        EXPECT_EQ(run.mFnAnims[0], cycles[c.idx].get());
        EXPECT_EQ(run.mFnAnims[1], cycles[c.idx + 1].get());
    }
    EXPECT_EQ(pool.deleted, "c0 c2 c0 c1 ") << "each step frees only what leaves the pair";

    // Three animations: 2.25 is pair (1, 2) at 1.25.
    run.mNumAnims = 3;
    run.SetWeight(2.25f);
    EXPECT_EQ(run.mIdx, 1);
    EXPECT_FLOAT_EQ(run.mWeight, 1.25f);
}

TEST_F(Blenders, WeightChangeKeepsTheCyclePosition)
{
    ASSERT_TRUE(run.EvalSQT(12, pose, nullptr));
    EXPECT_FLOAT_EQ(run.mFreq, 1.0f / 30) << "weight 0 runs at the first cycle's rate";
    const float before = Position();
    run.SetWeight(0.75f);
    EXPECT_FLOAT_EQ(run.mFreq, 0.75f / 20 + 0.25f / 30);
    EXPECT_NEAR(Position(), before, 1e-5f);
    run.SetWeight(0.2f);
    EXPECT_NEAR(Position(), before, 1e-5f);
}

TEST_F(Blenders, WeightZeroNeverEvaluatesTheSecondAnimation)
{
    for (float t : {0.0f, 10.0f, 29.0f, 31.0f, 65.0f}) ASSERT_TRUE(run.EvalSQT(t, pose, nullptr));
    EXPECT_EQ(log.find("c1"), std::string::npos) << log;
    EXPECT_NE(log.find("c0@30"), std::string::npos) << "the wrap-arounds read the cycle's end: " << log;

    // With a weight both play, at their own frames of the same cycle position.
    log.clear();
    run.SetWeight(0.5f);
    ASSERT_TRUE(run.EvalSQT(65, pose, nullptr));
    EXPECT_NE(log.find("c1@"), std::string::npos) << log;
}

TEST_F(Blenders, HeadingStaysContinuousAcrossCycleWrapArounds)
{
    // Each cycle turns the root a quarter turn; without alignment it would
    // jump back a quarter turn at every wrap-around.
    for (auto& cycle : cycles) cycle->mTurn = 90;
    auto facing = [&](float t) {
        EXPECT_TRUE(run.EvalSQT(t, pose, nullptr));
        float f[2];
        FacingOfQuat(pose + kPoseRotation, f);
        return std::atan2(f[0], f[1]) * 180.0f / 3.1415927f;
    };
    // Degrees turned from a to b, the short way round.
    auto turned = [](float a, float b) { return std::remainder(b - a, 360.0f); };
    EXPECT_NEAR(facing(0), 0, 0.01f) << "the first evaluation starts the alignment";
    EXPECT_EQ(run.mCycleIdx, -1);
    // The next one, in cycle 0, aligns once by a whole cycle's turn.
    const float start = facing(15);
    EXPECT_NEAR(turned(45, start), 90, 0.05f);
    const float beforeWrap = facing(29.9f);
    const float afterWrap = facing(30.1f);
    EXPECT_NEAR(turned(start, beforeWrap), 44.7f, 0.05f);
    EXPECT_NEAR(turned(beforeWrap, afterWrap), 0.6f, 0.05f) << "the second cycle starts where the first ended";
    EXPECT_NEAR(turned(start, facing(45)), 90, 0.05f);
    EXPECT_EQ(run.mCycleIdx, 1);
    // A step back a cycle takes the cycle's turn back out.
    EXPECT_NEAR(turned(start, facing(15)), 0, 0.05f);
    EXPECT_EQ(run.mCycleIdx, 0);
    EXPECT_NEAR(turned(start, facing(45)), 90, 0.05f);

    // Velocities turn with the alignment: two quarter turns reverse forward.
    float vel[2];
    run.mVels = recordPointers;
    ASSERT_TRUE(run.EvalVel2D(45, vel));
    EXPECT_NEAR(vel[0], 0, 1e-5f);
    EXPECT_NEAR(vel[1], -1, 1e-5f);
}

TEST_F(Blenders, VelocityBlendKeepsTheBlendedSpeed)
{
    float v[2];
    const float a[2] = {2, 0}, b[2] = {0, 4};
    BlendVel2D(0.5f, a, b, v);
    EXPECT_NEAR(std::hypot(v[0], v[1]), 3, 1e-5f) << "lengths blend, not just components";
    EXPECT_NEAR(v[0], v[1] / 2, 1e-5f) << "direction of the component blend";
    float q[4];
    const float ahead[2] = {0, 1}, side[2] = {1, 0};
    ComputeAlignQ(ahead, ahead, q);
    EXPECT_FLOAT_EQ(q[3], 1);
    ComputeAlignQ(ahead, side, q);
    EXPECT_NEAR(q[1], std::sqrt(0.5f), 1e-6f);
    const float none[2] = {0, 0};
    ComputeAlignQ(none, side, q);
    EXPECT_EQ(q[3], 1) << "a facing without length turns nothing";
}

TEST_F(Blenders, TurnBlenderPairsRunBlendersAndPlaysTheirCycles)
{
    // Two run blenders: the first at 1/30 cycles a frame from offset 3, the
    // second at 1/20.
    static FnRunBlender runs[2];
    for (int i = 0; i < 2; ++i) {
        runs[i].mAnims = recordPointers + 2 * i;
        runs[i].mPhases = phasePointers + 2 * i;
        runs[i].mNumAnims = 2;
        runs[i].mSkeleton = skeleton;
        runs[i].mFreq = i == 0 ? 1.0f / 30 : 1.0f / 20;
        runs[i].mOffset = i == 0 ? 3 : 0;
    }
    FnRunBlender* pair[2] = {&runs[0], &runs[1]};
    FnTurnBlender turn;
    turn.mAnims = pair;
    turn.mSkeleton = skeleton;
    turn.mNumAnims = 2;
    UseScratchPose(1, skeleton->mNumBones);
    ReportLog reports;
    runs[0].mVels = recordPointers;
    runs[1].mVels = recordPointers + 2;
    // The first weight rescales the blend's time to 30 x t: 210, 3.5 cycles of 60 frames.
    ASSERT_TRUE(turn.EvalSQT(7, pose, nullptr));
    EXPECT_EQ(turn.mFnAnims[0], &runs[0]);
    EXPECT_FLOAT_EQ(turn.mCycles[0], 30);
    EXPECT_FLOAT_EQ(turn.mCycles[1], 20);
    EXPECT_FLOAT_EQ(turn.mOffsets[0], 3);
    EXPECT_NEAR(runs[0].mPrevTime, 27, 1e-3f) << "the first run blender plays at its cycle time less its offset";
    EXPECT_EQ(log.find("c2"), std::string::npos) << "weight 0: the second run blender is not played";

    turn.SetWeight(0.5f);
    float vel[2];
    ASSERT_TRUE(turn.EvalVel2D(61, vel));
    EXPECT_NE(reports.Text().find("turn align[0] Q: "), std::string::npos) << reports.Text();
    EXPECT_NE(reports.Text().find("Facing: "), std::string::npos);
    for (FnRunBlender& r : runs) {
        r.~FnRunBlender();
        new (&r) FnRunBlender();
    }
}

}  // namespace
