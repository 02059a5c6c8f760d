// The pose blender, event blender, cycle, graft, pose mirror and the pose
// animation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "anim/qxgl4/AnimBank.h"
#include "anim/qxgl4/Combinators.h"
#include "anim/qxgl4/PoseAnim.h"
#include "anim/qxgl4/PoseBlender.h"
#include "AnimTestSupport.h"

using namespace QxGL4Anim;

namespace {

// Fills every bone with its rotation and translation, and logs its calls.
class FixedPose : public FnAnim {
public:
    // The rotation and translation are copied, but the log is held by reference: several poses
    // write to one string, and a test reads the order of calls across them from it.
    FixedPose(std::string name, std::string& log, const float* q, const float* t)
        : FnAnim(AnimTypeId::ANIM_INVALID), mName(std::move(name)), mLog(log)
    {
        for (int k = 0; k < 4; ++k) mQ[k] = q[k];
        for (int k = 0; k < 3; ++k) mT[k] = t[k];
    }
    bool EvalSQT(float time, float* pose, const BoneMask* mask) override
    {
        // The time is truncated towards zero. The two entry points log differently, "name@time"
        // here and "name(previous,current)" in Eval, so the log also shows which one was called.
        mLog += mName + "@" + std::to_string(int(time)) + " ";
        Fill(pose, mask);
        return true;
    }
    void Eval(float previousTime, float currentTime, float* out) override
    {
        mLog += mName + "(" + std::to_string(int(previousTime)) + "," + std::to_string(int(currentTime)) + ") ";
        Fill(out, nullptr);
    }
    // Writes three bones whatever the skeleton, so every buffer passed in needs 36 floats. A bone
    // takes 12 floats: rotation at 4 to 7, translation at 8 to 10. The others are left alone,
    // which lets tests check them against a fill value. The bone's index is added to each
    // translation component to tell bones apart: bone 2 of a pose at (10, 20, 30) gets (12, 22,
    // 32).
    void Fill(float* pose, const BoneMask* mask)
    {
        for (int i = 0; i < 3; ++i) {
            if (!IsBoneSelected(mask, i)) continue;
            for (int k = 0; k < 4; ++k) pose[i * 12 + 4 + k] = mQ[k];
            for (int k = 0; k < 3; ++k) pose[i * 12 + 8 + k] = mT[k] + i;
        }
    }

    std::string mName;
    std::string& mLog;
    float mQ[4], mT[3];
};

const float kIdentity[4] = {0, 0, 0, 1};
// A unit quaternion about z, since 0.36 + 0.64 = 1.
const float kTurned[4] = {0, 0, 0.6f, 0.8f};
const float kFromT[3] = {0, 0, 0};
const float kToT[3] = {10, 20, 30};

class Combinators : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureAnimEngine();
        AnimBankWriter writer;
        // The second argument names the bone's mirror partner: the root mirrors to itself, and
        // bones 1 and 2 to each other.
        writer.AddSkeleton("Three", 1, {MakeBone(-1, 0), MakeBone(0, 2), MakeBone(0, 1)});
        skeletonImage = std::make_unique<LoadedImage>(writer.Finish());
        skeleton = static_cast<Skeleton*>(skeletonImage->Symbol("Skeleton"));
        blender.mpSkel = skeleton;
        // The blender works in buffers owned by the fixture, each with 12 floats for each of the
        // three bones.
        blender.mPose[0] = buffers[0];
        blender.mPose[1] = buffers[1];
        blender.mAnim[0] = &from;
        blender.mAnim[1] = &to;
        blender.mTimeOffset[0] = 0;
        // The offset is subtracted from the blend's time, so time 20 plays the second animation at
        // -80.
        blender.mTimeOffset[1] = 100;
        // Start, duration and end are set by hand and must agree: 10 + 10 = 20. Times 10 and 20
        // are the window's edges, and 15 is half way.
        blender.mStartTransTime = 10;
        blender.mDuration = 10;
        blender.mEndTransTime = 20;
    }

    // Declared before the two poses that keep a reference to it, so it outlives them.
    std::string log;
    FixedPose from{"from", log, kIdentity, kFromT};
    FixedPose to{"to", log, kTurned, kToT};
    std::unique_ptr<LoadedImage> skeletonImage;
    Skeleton* skeleton = nullptr;
    float buffers[2][36] = {};
    FnPoseBlender blender;
};

TEST_F(Combinators, PoseBlenderUsesOneAnimationAtTheWindowsEdges)
{
    std::vector<float> pose = FilledPose(3, 1);
    EXPECT_TRUE(blender.EvalSQT(10, pose.data(), nullptr));
    EXPECT_EQ(log, "from@10 ");
    // The pose was filled with 1, so a 0 here shows that the root's translation was written.
    EXPECT_EQ(pose[8], 0);

    // At the end the second animation alone, its root re-expressed through
    // the alignment matrix (a shift of 5 along x).
    log.clear();
    blender.mAlignRootBoneIdx = 0;
    blender.mAlignMatrix.BuildSQT(1, 1, 1, 0, 0, 0, 1, 5, 0, 0);
    EXPECT_TRUE(blender.EvalSQT(20, pose.data(), nullptr));
    EXPECT_EQ(log, "to@-80 ");
    // The animation's x of 10 plus the shift of 5; y keeps its 20.
    EXPECT_FLOAT_EQ(pose[8], 15);
    EXPECT_FLOAT_EQ(pose[9], 20);
    EXPECT_NEAR(pose[6], 0.6f, 1e-6f);
    // 10 plus the bone's index 1, without the shift.
    EXPECT_FLOAT_EQ(pose[12 + 8], 11) << "other bones are not aligned";
}

TEST_F(Combinators, PoseBlenderWithoutAlignmentMovesOnlyTheRootBetweenTheTwo)
{
    std::vector<float> pose = FilledPose(3, -1);
    EXPECT_TRUE(blender.EvalSQT(15, pose.data(), nullptr));
    // Inside the window both animations are evaluated, each at its own time: 15 - 100 = -85 for
    // the second.
    EXPECT_EQ(log, "from@15 to@-85 ");
    // Half way from 0 to 10; the z below is half of 30 in the same way.
    EXPECT_FLOAT_EQ(pose[8], 5);
    EXPECT_FLOAT_EQ(pose[10], 15);
    // The fill value survives, so the translations of bones below the root never reach the output,
    // although their rotations are blended like the root's.
    for (int bone : {1, 2})
        for (int k = 8; k < 11; ++k) EXPECT_EQ(pose[bone * 12 + k], -1) << "bone " << bone;
    float half[4];
    FastQuatBlendF4(0.5f, kIdentity, kTurned, half);
    for (int bone = 0; bone < 3; ++bone) EXPECT_NEAR(pose[bone * 12 + 6], half[2], 1e-6f);
    EXPECT_EQ(pose[0], -1) << "scales are not written";

    // A reset buffer starts from the still pose; a failed evaluation fails.
    blender.mResetBuffers[0] = true;
    FnAnim nothing(AnimTypeId::ANIM_INVALID);
    // A bare FnAnim has no pose to give, and its failure must come out of the blender even though
    // the second animation could still play.
    blender.mAnim[0] = &nothing;
    EXPECT_FALSE(blender.EvalSQT(15, pose.data(), nullptr));
    EXPECT_EQ(buffers[0][7], 1) << "still pose";
}

TEST_F(Combinators, EventBlenderRoutesByTriggerInsideTheWindow)
{
    FnEventBlender events;
    events.mAnim[0] = &from;
    events.mAnim[1] = &to;
    events.mTimeOffset[1] = 1;
    events.mStartTransTime = 10;
    events.mEndTransTime = 20;
    struct Case {
        FnEventBlender::TriggerType trigger;
        float time;
        const char* log;
    };
    // The trigger type counts only strictly inside the window. At time 10 the first animation
    // fires even under SECOND_ONLY, and at 20 the second fires even under FIRST_ONLY. Both ends of
    // the interval move by the offset of 1, so (14, 15) becomes (13, 14).
    const Case cases[] = {
        {FnEventBlender::BOTH, 15, "from(14,15) to(13,14) "},
        {FnEventBlender::FIRST_ONLY, 15, "from(14,15) "},
        {FnEventBlender::SECOND_ONLY, 15, "to(13,14) "},
        {FnEventBlender::SECOND_ONLY, 10, "from(9,10) "},
        {FnEventBlender::FIRST_ONLY, 20, "to(18,19) "},
    };
    float out[36];
    for (const Case& c : cases) {
        log.clear();
        events.mTriggerType = c.trigger;
        events.Eval(c.time - 1, c.time, out);
        EXPECT_EQ(log, c.log) << c.trigger << " at " << c.time;
    }
}

TEST_F(Combinators, CycleMapsTimesIntoItsRange)
{
    FnCycle cycle;
    cycle.mStartTime = 0, cycle.mEndTime = 10, cycle.mLength = 10;
    // Whole lengths are added or removed until the time is in range: -11 + 20 = 9 and 31 - 30 = 1.
    // The end, 10, stays 10 rather than wrapping to 0, so the cycle's last frame can be reached.
    const float cases[][2] = {{25, 5}, {-1, 9}, {5, 5}, {10, 10}, {0, 0}, {-11, 9}, {31, 1}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(cycle.MapTime(c[0]), c[1]) << c[0];
    // An empty range has one time (rather than a division by zero).
    FnCycle empty;
    empty.mStartTime = empty.mEndTime = 4;
    EXPECT_EQ(empty.MapTime(25), 4);
    cycle.mpAnim = &from;
    float out[36];
    EXPECT_TRUE(cycle.EvalSQT(27, out, nullptr));
    // The two times are mapped separately, -2 to 8 and 12 to 2, so the previous time handed on may
    // be later than the current one.
    cycle.Eval(-2, 12, out);
    EXPECT_EQ(log, "from@7 from(8,2) ");
}

TEST_F(Combinators, GraftEvaluatesEveryAnimationInOrder)
{
    // Listed opposite to the order of declaration in the fixture, so the log proves that the array
    // decides the order.
    FnAnim* anims[] = {&to, &from};
    FnGraft graft;
    graft.mppAnim = anims;
    graft.mNumAnims = 2;
    float out[36];
    graft.Eval(1, 2, out);
    EXPECT_EQ(log, "to(1,2) from(1,2) ");
}

TEST_F(Combinators, PoseMirrorMirrorsOrPassesThrough)
{
    float buffer[36];
    FnPoseMirror mirror;
    mirror.mpAnim = &to;
    mirror.mpSkeleton = skeleton;
    mirror.mpPoseBuffer = buffer;
    mirror.mMirrorLocal = true;
    std::vector<float> pose = FilledPose(3, -1);
    // The unmirrored pass comes first and gives bone 1 its own x, 10 + 1 = 11, as the value to
    // compare with.
    mirror.mMirror = false;
    EXPECT_TRUE(mirror.EvalSQT(0, pose.data(), nullptr));
    EXPECT_EQ(pose[12 + 8], 11);
    EXPECT_FLOAT_EQ(pose[6], 0.6f);
    mirror.mMirror = true;
    EXPECT_TRUE(mirror.EvalSQT(0, pose.data(), nullptr));
    EXPECT_EQ(pose[12 + 8], 12) << "bone 1 takes bone 2's translation";
    // Bone 2's z, 30 + 2, with its sign flipped. The root's rotation is about z, the axis being
    // flipped, so its 0.6 stays as it was.
    EXPECT_EQ(pose[12 + 10], -32);
    EXPECT_FLOAT_EQ(pose[6], 0.6f);
}

class PoseAnims : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureAnimEngine();
        AnimBankWriter writer;
        // Target checksum 4 and palette 1; key 0 at time 0 shows pose 2, and key 1 at time 10
        // shows pose 0.
        const u32 record = writer.AddPoseAnim(4, 1, {2, 0}, {0, 10});
        writer.AddBank("Faces", {{"smile", record}});
        image = std::make_unique<LoadedImage>(writer.Finish());
        bank = static_cast<AnimBank*>(image->Symbol("AnimationBank"));
        anim = static_cast<FnPoseAnim*>(bank->NewFnAnim(0));
        // Palette 1: one quaternion and one vector slot, three poses.
        palette.mpData = data;
        palette.mpOffsets = offsets;
        palette.mNumQuats = 1;
        palette.mNumVectors = 1;
        palettes = reinterpret_cast<PosePaletteBank*>(paletteBank);
        palettes->mNumPalettes = 2;
        // The pointer table follows the bank's header directly. Slot 0 is null because the
        // animation asks only for palette 1, yet the bank must count two palettes for index 1 to
        // be in range.
        PosePalette* table[2] = {nullptr, &palette};
        std::memcpy(paletteBank + sizeof(PosePaletteBank), table, sizeof(table));
    }

    // Three poses of eight floats, each a quaternion followed by a vector padded to four. No key
    // uses the pose of nines, so a 9 in the output would mean the wrong pose was read.
    float data[3 * 8] = {0, 0, 0, 1, 1, 1, 1, 0,  9, 9, 9, 9, 9, 9, 9, 9,  0, 0, 0.6f, 0.8f, 11, 21, 31, 0};
    // Output positions by slot: the quaternion goes to floats 4 to 7 and the vector to 0 to 2, the
    // reverse of their order in the data.
    u16 offsets[2] = {4, 0};
    PosePalette palette = {};
    alignas(4) unsigned char paletteBank[sizeof(PosePaletteBank) + 2 * sizeof(PosePalette*)] = {};
    PosePaletteBank* palettes = nullptr;
    std::unique_ptr<LoadedImage> image;
    AnimBank* bank = nullptr;
    FnPoseAnim* anim = nullptr;
};

TEST_F(PoseAnims, KeysAreSteppedOrBlendedWithASmoothstep)
{
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->mType, AnimTypeId::ANIM_POSEANIM);
    EXPECT_EQ(anim->GetAnimMemoryMap(), bank->mAnims[0]);
    EXPECT_EQ(anim->GetTargetCheckSum(), 4);
    float length = 1;
    EXPECT_TRUE(anim->GetLength(length));
    EXPECT_EQ(length, 0);
    struct Case {
        float time;
        float weight;  // of the second key's pose
    };
    // The weight is 3u² - 2u³ for u = time / 10: at 2.5, u is 0.25 and the weight 0.1875 - 0.03125
    // = 0.15625, which takes the first component from 11 to 9.4375. Times outside the keys hold
    // the nearest one.
    const Case cases[] = {{-1, 0}, {0, 0}, {5, 0.5f}, {2.5f, 0.15625f}, {10, 1}, {12, 1}, {7.5f, 0.84375f}};
    for (const Case& c : cases) {
        float out[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
        EXPECT_TRUE(anim->EvalPose(c.time, palettes, out));
        // Key 0 uses pose 2, key 1 pose 0.
        EXPECT_FLOAT_EQ(out[0], 11 + c.weight * (1 - 11)) << c.time;
        EXPECT_FLOAT_EQ(out[2], 31 + c.weight * (1 - 31)) << c.time;
        EXPECT_EQ(out[3], -1) << "vectors write three floats";
        float q[4];
        const float* a = data + 16;
        FastQuatBlendF4(c.weight, a, data, q);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(out[4 + k], q[k], 1e-6f) << c.time;
    }
    // This depends on the order of the cases: the last one, 7.5, blends from key 0.
    EXPECT_EQ(anim->mPrevKey, 0) << "the last blended key";
    float out[8];
    // The pointer to palette 1 is still in the table; the count alone makes the call fail.
    palettes->mNumPalettes = 1;
    EXPECT_FALSE(anim->EvalPose(5, palettes, out)) << "palette 1 is not in the bank";
}

}  // namespace

namespace {

TEST(PoseAnimObjects, TheInBankObjectTakesThePoseAnimationsClassWhateverTheBankHeld)
{
    EnsureAnimEngine();
    gMemoryManager->ResetPoolAux();
    AnimBankWriter writer;
    const u32 record = writer.AddPoseAnim(1, 0, {0}, {0});
    const int32_t wrongType = AnimTypeId::ANIM_CYCLE;
    // The animation object lies in the image right before its record, and its type is 4 bytes in.
    // It is spoiled before loading, so a correct type afterwards can only have been set when the
    // object was handed out.
    writer.Write(record - sizeof(FnPoseAnim) + 4, &wrongType, 4);
    writer.AddBank("Faces", {{"blank", record}});
    LoadedImage image(writer.Finish());
    AnimBank* bank = static_cast<AnimBank*>(image.Symbol("AnimationBank"));
    FnAnimMemoryMap* anim = bank->NewFnAnim(0);
    EXPECT_EQ(anim->mType, AnimTypeId::ANIM_POSEANIM);
    const u32 usage = gMemoryManager->GetMemoryPoolUsageAux();
    gMemoryManager->DeleteFnAnimAux(anim);
    // Deleting an object that lives in the bank must give nothing back to the pool, so usage stays
    // the same.
    EXPECT_EQ(gMemoryManager->GetMemoryPoolUsageAux(), usage);
    EXPECT_EQ(MemoryPoolManager::gFreeList[AnimTypeId::ANIM_CYCLE], nullptr) << "the bank's object is not pooled";
    // A deleted in-bank object can be asked for again and comes back at the same address.
    EXPECT_EQ(bank->NewFnAnim(0), anim);
}

}  // namespace
