// Raw pose and raw linear channels: frame choice, decoders, masks and the
// load-time binding of the pose signature.
#include <gtest/gtest.h>

#include <cmath>

#include "anim/qxgl4/AnimBank.h"
#include "anim/qxgl4/RawLinearChannel.h"
#include "anim/qxgl4/RawPoseChannel.h"
#include "anim/qxgl4/Transform.h"
#include "AnimTestSupport.h"

using namespace QxGL4Anim;

namespace {

// Three bones: bone 0 a translation then a quaternion, bone 1 nothing,
// bone 2 Euler angles in degrees then a translation. Frame f translates
// bone 0 by (10 f, 1, 2) and turns bone 2 by 45 f degrees about x.
class RawPose : public ::testing::Test {
protected:
    static constexpr int kFrames = 3;
    static constexpr float kSentinel = -5;

    void SetUp() override
    {
        EnsureAnimEngine();
        gMemoryManager->ResetPoolAux();
        std::vector<float> frames;
        for (int f = 0; f < kFrames; ++f) {
            const float s = std::sin(0.1f * f), c = std::cos(0.1f * f);
            const float frame[13] = {10.0f * f, 1, 2, s, 0, 0, c, 45.0f * f, 0, 0, 7, 8, 9.0f + f};
            frames.insert(frames.end(), frame, frame + 13);
        }
        using R = RawPoseChannel;
        AnimBankWriter writer;
        record = writer.AddRawPose(1, {{R::kTranF3, R::kQuatF4}, {}, {R::kEulF3, R::kTranF3}}, 13, frames);
        writer.AddBank("Raw", {{"pose", record}});
        image = std::make_unique<LoadedImage>(writer.Finish());
        channel = static_cast<FnRawPoseChannel*>(gMemoryManager->NewFnAnimAux(Record()));
    }
    void TearDown() override { gMemoryManager->ResetPoolAux(); }
    RawPoseChannel* Record() { return reinterpret_cast<RawPoseChannel*>(image->Section() + record); }
    std::vector<float> Eval(float time, const BoneMask* mask = nullptr)
    {
        std::vector<float> pose = FilledPose(3, kSentinel);
        EXPECT_TRUE(channel->EvalSQT(time, pose.data(), mask));
        return pose;
    }

    u32 record = 0;
    std::unique_ptr<LoadedImage> image;
    FnRawPoseChannel* channel = nullptr;
};

TEST_F(RawPose, TimesPickFramesOrBlendNeighbours)
{
    struct Case {
        float time;
        bool interp;
        float x;  // bone 0's translation x
    };
    const Case cases[] = {
        {0, true, 0},     {1, true, 10},    {1, false, 10},  {0.5f, true, 5},  {1.25f, true, 12.5f},
        {0.5f, false, 0}, {1.9f, false, 10}, {2, true, 20},  {2, false, 20},   {7.5f, true, 20},
        {-3, true, 0},    {-0.5f, true, 0}, {-0.5f, false, 0}, {1e30f, true, 20}, {-1e30f, true, 0},
    };
    for (const Case& c : cases) {
        channel->mInterp = c.interp;
        const std::vector<float> pose = Eval(c.time);
        EXPECT_FLOAT_EQ(pose[8], c.x) << "time " << c.time << " interp " << c.interp;
        EXPECT_FLOAT_EQ(pose[9], 1) << c.time;
        EXPECT_EQ(pose[0], kSentinel) << "scales are not written";
    }
    float length = 0;
    EXPECT_TRUE(channel->GetLength(length));
    EXPECT_EQ(length, 3);
}

TEST_F(RawPose, DecodersWriteTheirPartOfTheBoneSlot)
{
    // A time on a frame copies it, with no blend even when blending is on.
    std::vector<float> pose = Eval(2);
    EXPECT_FLOAT_EQ(pose[4 + 0], std::sin(0.2f));
    EXPECT_FLOAT_EQ(pose[4 + 3], std::cos(0.2f));
    const float angles[3] = {1.57079637f, 0, 0};
    float q[4];
    EulToQuat(angles, q);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(pose[24 + 4 + k], q[k], 1e-6f) << "90 degrees about x";
    EXPECT_FLOAT_EQ(pose[24 + 10], 11);
    for (int k = 0; k < kPoseFloatsPerBone; ++k) EXPECT_EQ(pose[12 + k], kSentinel) << "a group of 0 entries";
    // Between frames quaternions blend as FastQuatBlendF4 does, Euler angles too.
    pose = Eval(0.5f);
    const float q0[4] = {0, 0, 0, 1}, q1[4] = {std::sin(0.1f), 0, 0, std::cos(0.1f)};
    FastQuatBlendF4(0.5f, q0, q1, q);
    EXPECT_NEAR(pose[4], q[0], 1e-6f);
    EXPECT_NEAR(pose[24 + 4], std::sin(1.57079637f / 8), 1e-5f) << "halfway between 0 and 45 degrees";
}

TEST_F(RawPose, MaskedEvaluationSkipsDataOfUnselectedBones)
{
    BoneMask mask = {};
    mask.SetBone(2);
    for (bool interp : {false, true}) {
        channel->mInterp = interp;
        const std::vector<float> pose = Eval(1.5f, &mask);
        for (int k = 0; k < 24; ++k) EXPECT_EQ(pose[k], kSentinel) << "bone " << k / 12;
        EXPECT_FLOAT_EQ(pose[24 + 8], 7);
        EXPECT_FLOAT_EQ(pose[24 + 10], interp ? 10.5f : 10);
    }
}

TEST_F(RawPose, UnknownSignatureCodesAreReportedAtLoad)
{
    ReportLog log;
    AnimBankWriter writer;
    const u32 bad = writer.AddRawPose(1, {{RawPoseChannel::kTranF3, 7}}, 3, {1, 2, 3});
    writer.AddBank("Bad", {{"bad", bad}});
    LoadedImage loaded(writer.Finish());
    EXPECT_EQ(log.Text(), "Bad signature channel type\nBad signature channel type\n") << "once per signature copy";
    auto* record = reinterpret_cast<RawPoseChannel*>(loaded.Section() + bad);
    EXPECT_EQ(record->Signature(1)[2], 7u);
    // Evaluating it stops at the unknown code instead of reading past the frame.
    std::vector<float> pose = FilledPose(1, kSentinel);
    record->Eval(0, pose.data(), true, nullptr);
    EXPECT_EQ(pose[8], 1);
}

TEST(RawLinear, DofsGoToTheirPositions)
{
    EnsureAnimEngine();
    AnimBankWriter writer;
    // Three dofs (odd, so the frames start after padding) over four frames.
    const u32 at = writer.AddRawLinear(2, {5, 0, 2}, {0, 1, 2, 10, 11, 12, 20, 21, 22, 30, 31, 32});
    LoadedImage image(writer.Finish());
    auto* record = reinterpret_cast<RawLinearChannel*>(image.Section() + at);
    FnRawLinearChannel channel;
    channel.SetAnimMemoryMap(record);
    struct Case {
        float time;
        bool interp;
        float expected[3];
    };
    const Case cases[] = {
        {0, true, {0, 1, 2}},         {1.5f, true, {15, 16, 17}}, {1.5f, false, {10, 11, 12}},
        {3, true, {30, 31, 32}},      {9, true, {30, 31, 32}},    {-2, true, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        float out[6] = {-1, -1, -1, -1, -1, -1};
        channel.mInterp = c.interp;
        channel.Eval(0, c.time, out);
        EXPECT_FLOAT_EQ(out[5], c.expected[0]) << c.time;
        EXPECT_FLOAT_EQ(out[0], c.expected[1]) << c.time;
        EXPECT_FLOAT_EQ(out[2], c.expected[2]) << c.time;
        EXPECT_EQ(out[1], -1) << c.time;
    }
    float length = 0;
    EXPECT_TRUE(channel.GetLength(length));
    EXPECT_EQ(length, 4);
    EXPECT_FALSE(channel.EvalSQT(0, nullptr, nullptr));
    // A channel without frames writes nothing (there is no frame 0 to read).
    record->mNumFrames = 0;
    float out[6] = {-1, -1, -1, -1, -1, -1};
    channel.Eval(0, 0, out);
    EXPECT_EQ(out[5], -1);
}

}  // namespace
