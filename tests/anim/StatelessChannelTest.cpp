// Stateless channels: objects in the bank shared by every user, seconds
// through the record's frame rate, rotation codes, and the companion
// translations evaluated at the rotation's key and weight.
#include <gtest/gtest.h>

#include "anim/qxgl4/StatelessChannels.h"
#include "ChannelTestSupport.h"

using namespace channel_test;

namespace {

TEST(Stateless, RotationCodesAreFloatsCutToTheirHighBits)
{
    struct Case {
        u16 code;
        float value;
    };
    // The cases fit a sign bit, the low seven bits of a float's exponent and eight bits of
    // mantissa. 0xFEC0 is negative with exponent 0x7E, which is 0.5, and mantissa 0xC0 / 256 =
    // 0.75: -0.5 x 1.75 = -0.875.
    const Case cases[] = {{0x7F00, 1.0f}, {0xFF00, -1.0f}, {0, 0.0f}, {0x7E00, 0.5f}, {0x7F80, 1.5f}, {0xFEC0, -0.875f}};
    for (const Case& c : cases) EXPECT_EQ(StatelessQuatComponent(c.code), c.value) << std::hex << c.code;
}

TEST(Stateless, UsersOfOneRecordShareItsObjectAndGetIndependentResults)
{
    OneRecord bank([](AnimBankWriter& w) { return w.AddStatelessF3(1, 30, {}, {8}, TrackKeys(12, 1, 3)); });
    FnAnim* first = bank.Fresh();
    FnAnim* second = bank.Fresh();
    EXPECT_EQ(first, second);
    // The object lies in the bank, in the 24 bytes directly before its record.
    EXPECT_EQ(reinterpret_cast<char*>(first) + 24, reinterpret_cast<char*>(bank.Record()));
    // The keys jump back and forth between the two pointers. A position remembered from the call
    // before would show in the values.
    for (int k : {2, 9, 3, 11, 0, 7}) {
        const std::vector<float> pose = EvalPose(k % 2 ? first : second, static_cast<float>(k));
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(pose[8 + c], FloatTrack(k, 0, c), 1e-3f) << k;
    }
    gMemoryManager->DeleteFnAnimAux(first);  // frees nothing: the bank owns it
    EXPECT_NEAR(EvalPose(second, 4)[8], FloatTrack(4, 0, 0), 1e-3f);
}

TEST(Stateless, SecondsUseTheRecordsFrameRate)
{
    OneRecord at30([](AnimBankWriter& w) { return w.AddStatelessQ(1, 30, {}, {0}, TrackKeys(40, 1, 4)); });
    FnAnim* channel = at30.Fresh();
    const std::vector<float> key30 = EvalPose(channel, 30);
    channel->UseFPS(true);
    const std::vector<float> second = EvalPose(channel, 1.0f);
    // One second at 30 frames a second is key 30 exactly, so the results must be equal and not
    // just near.
    for (int c = 0; c < 4; ++c) EXPECT_EQ(second[kPoseRotation + c], key30[kPoseRotation + c]);
    EXPECT_EQ(static_cast<FnStatelessQ*>(channel)->mFPS, 30);
    // Put back because the object is shared: the setting would stay for its next user.
    channel->UseFPS(false);

    OneRecord zero([](AnimBankWriter& w) { return w.AddStatelessQ(1, 0, {}, {0}, TrackKeys(40, 1, 4)); });
    FnAnim* still = zero.Fresh();
    const std::vector<float> key0 = EvalPose(still, 0);
    still->UseFPS(true);
    // With a rate of 0 each time in seconds comes to frame 0.
    for (float time : {0.5f, 1.0f, 20.0f}) EXPECT_EQ(EvalPose(still, time)[kPoseRotation], key0[kPoseRotation]) << time;
    still->UseFPS(false);
}

TEST(Stateless, RotationsBlendComponentWiseAndTheCompanionFollowsTheirKeyAndWeight)
{
    // Rotation keys at frames 0, 10 and 20; the companion's own record has
    // no times, so on its own it would take frame numbers as keys.
    const std::vector<float> rotations = {0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0};
    const std::vector<float> translations = {0, 0, 0, 10, 20, 30, 40, 50, 60};
    OneRecord bank([&](AnimBankWriter& w) {
        const uint32_t f3 = w.AddStatelessF3(1, -1, {}, {8}, translations);
        // Two times serve three keys, as the first key stands at frame 0 without a stored time.
        return w.AddStatelessQ(1, -1, {10, 20}, {0}, rotations, {}, {}, f3);
    });
    FnAnim* channel = bank.Fresh();
    // Frame 5 is halfway from key 0 to key 1, so the companion gives x = 5 and z = 15.
    const std::vector<float> pose = EvalPose(channel, 5);
    EXPECT_FLOAT_EQ(pose[kPoseRotation + 0], 0.5f);
    EXPECT_FLOAT_EQ(pose[kPoseRotation + 3], 0.5f);
    // The blend (0.5, 0, 0, 0.5) has length 0.707: it is not brought back to unit length.
    EXPECT_LT(Length4(pose.data() + kPoseRotation), 0.75f);
    EXPECT_NEAR(pose[8], 5, 1e-3f);
    EXPECT_NEAR(pose[10], 15, 1e-3f);
    const std::vector<float> later = EvalPose(channel, 15);
    // Frame 15 is halfway from key 1 to key 2: y lies between 20 and 50.
    EXPECT_NEAR(later[9], 35, 1e-3f);
}

TEST(Stateless, MaskedEvaluationsWriteOnlyTheMaskedBonesConstantsIncluded)
{
    OneRecord bank([](AnimBankWriter& w) {
        // Translations are addressed by pose float, rotations by bone: float 20 is 12 + 8, in bone
        // 1, and the constant at 32 is 24 + 8, in bone 2.
        const uint32_t f3 = w.AddStatelessF3(1, -1, {}, {8, 20}, TrackKeys(3, 2, 3), {32}, {1, 2, 3});
        return w.AddStatelessQ(1, -1, {}, {0, 1}, TrackKeys(3, 2, 4), {2}, {0, 0, 0, 1}, f3);
    });
    BoneMask mask = {};
    mask.SetBone(1);
    FnAnim* channel = bank.Fresh();
    const std::vector<float> masked = EvalPose(channel, 1.5f, &mask);
    const std::vector<float> whole = EvalPose(channel, 1.5f);
    for (int i = 0; i < 3 * kPoseFloatsPerBone; ++i) {
        const bool bone1 = i / kPoseFloatsPerBone == 1;
        // Floats of bone 1 that no track writes hold the sentinel in both poses and so compare
        // equal too.
        if (bone1) EXPECT_EQ(masked[i], whole[i]) << i;
        else EXPECT_EQ(masked[i], kSentinel) << i;
    }
    EXPECT_EQ(whole[32], 1);
    EXPECT_EQ(whole[2 * kPoseFloatsPerBone + kPoseRotation + 3], 1);
}

}  // namespace
