// What every keyed compressed channel shares, over one table of kinds:
// decoded keys stay within the record's quantisation, keys hold without
// blending, the last key holds past the end, going back in time decodes as
// a fresh object would, and masks limit what is written.
#include <gtest/gtest.h>

#include "anim/qxgl4/DeltaChannels.h"
#include "ChannelTestSupport.h"

using namespace channel_test;

namespace {

// Runs the same four tests on every row of the Kinds table. A row's builder writes one record
// through AnimBankWriter, the fixture holds it in a OneRecord, and the tests compare poses from a
// function object used many times with poses from newly made ones, so that state kept between
// evaluations shows up as a difference. Expected values are computed apart from the record, and
// Positions and Slot have to agree on where an entry lands in the pose.
constexpr int kKeys = 10;  // bins of 4 leave a partial bin of 2
constexpr int kEntries = 2;

struct Kind {
    const char* name;
    int width;     // floats per bone: 1, 3 or 4 (a rotation)
    int keyStep;   // frames between keys
    float tolerance;
    std::function<uint32_t(AnimBankWriter&)> build;
};

// With perEntry 3 each float gets its own position, giving 8, 9, 10, 20, 21, 22 for a width of 3.
// With 1 just the first float of each bone's part is named, giving 8 and 20, or 4 and 16 for
// rotations.
std::vector<uint16_t> Positions(int width, int perEntry)
{
    std::vector<uint16_t> positions;
    const int slot = width == 4 ? kPoseRotation : kPoseTranslation;
    for (int b = 0; b < kEntries; ++b)
        for (int i = 0; i < perEntry; ++i) positions.push_back(static_cast<uint16_t>(b * kPoseFloatsPerBone + slot + i));
    return positions;
}

// Key 0 is left out because it lies at frame 0, so ten keys need nine times: a step of 3 gives 3,
// 6 and so on up to 27.
std::vector<uint16_t> Times(int step)
{
    std::vector<uint16_t> times;
    for (int k = 1; k < kKeys; ++k) times.push_back(static_cast<uint16_t>(step * k));
    return times;
}

const std::vector<uint8_t> kBones = {0, 1};

std::vector<Kind> Kinds()
{
    using W = AnimBankWriter;
    // keyStep must match the times a builder passes: rows with a step of 1 pass none and have a
    // key on each frame, the others pass Times(keyStep). The tests turn key numbers into frames
    // with keyStep, so a mismatch would make them look at the wrong key.
    return {
        {"delta lerp", 3, 1, 2e-4f,
         [](W& w) { return w.AddDeltaChannel(AnimTypeId::ANIM_DELTALERP, 1, 16, Positions(3, 3), 6, TrackKeys(kKeys, 2, 3)); }},
        {"delta quaternion", 4, 1, 2e-3f,
         [](W& w) { return w.AddDeltaChannel(AnimTypeId::ANIM_DELTAQUAT, 1, 8, Positions(4, 1), 8, TrackKeys(kKeys, 2, 4)); }},
        {"key lerp", 3, 3, 2e-4f,
         [](W& w) { return w.AddDeltaChannel(AnimTypeId::ANIM_KEYLERP, 1, 16, Positions(3, 3), 6, TrackKeys(kKeys, 2, 3), Times(3)); }},
        {"key quaternion", 4, 2, 2e-3f,
         [](W& w) { return w.AddDeltaChannel(AnimTypeId::ANIM_KEYQUAT, 1, 8, Positions(4, 1), 8, TrackKeys(kKeys, 2, 4), Times(2)); }},
        {"binned F1", 1, 1, 2e-2f, [](W& w) { return w.AddDeltaFloat(1, 1, 2, Positions(1, 1), {}, TrackKeys(kKeys, 2, 1)); }},
        {"binned F3", 3, 2, 4e-2f, [](W& w) { return w.AddDeltaFloat(3, 1, 2, Positions(3, 1), Times(2), TrackKeys(kKeys, 2, 3)); }},
        {"binned Q", 4, 1, 2e-3f, [](W& w) { return w.AddDeltaQuat(false, 1, 2, kBones, {}, TrackKeys(kKeys, 2, 4)); }},
        {"binned QFast", 4, 3, 4e-3f, [](W& w) { return w.AddDeltaQuat(true, 1, 2, kBones, Times(3), TrackKeys(kKeys, 2, 4)); }},
        {"stateless F3", 3, 1, 1e-3f, [](W& w) { return w.AddStatelessF3(1, 30, {}, Positions(3, 1), TrackKeys(kKeys, 2, 3)); }},
        {"stateless Q", 4, 2, 1e-2f, [](W& w) { return w.AddStatelessQ(1, 30, Times(2), kBones, TrackKeys(kKeys, 2, 4)); }},
        {"single-axis Q", 4, 1, 2e-2f,
         [](W& w) {
             std::vector<float> keys;
             for (int k = 0; k < kKeys; ++k)
                 for (int b = 0; b < kEntries; ++b) keys.push_back(std::sin(0.05f * k + b)), keys.push_back(std::cos(0.05f * k + b));
             return w.AddDeltaSingleQ(1, 2, {{0, 0, 0, 0}, {1, 2, 0, 0}}, {}, keys);
         }},
    };
}

// The values a kind should give for entry b at key k.
std::vector<float> Expected(const Kind& kind, int k, int b)
{
    std::vector<float> values(kind.width);
    // This kind has a width of 4 like the other rotations but keys of its own, so it is told apart
    // by name. The std::string makes this a comparison of text and not of pointers. Entry 1 turns
    // about axis 2, so its key 0 gives (0, 0, sin 1, cos 1).
    if (kind.name == std::string("single-axis Q")) {
        values = {0, 0, 0, std::cos(0.05f * k + b)};
        values[b == 0 ? 0 : 2] = std::sin(0.05f * k + b);
    } else if (kind.width == 4) {
        QuatTrack(k, b, values.data());
    } else {
        for (int c = 0; c < kind.width; ++c) values[c] = FloatTrack(k, b, c);
    }
    return values;
}

int Slot(const Kind& kind, int b) { return b * kPoseFloatsPerBone + (kind.width == 4 ? kPoseRotation : kPoseTranslation); }

class KeyedChannels : public ::testing::TestWithParam<int> {
protected:
    // kind has to stay declared before bank, because members are initialised in that order and
    // bank is built from kind.build. The row is copied, as the vector it comes from is a
    // temporary.
    Kind kind = Kinds()[GetParam()];
    OneRecord bank{kind.build};

    std::vector<float> Fresh(float time, const BoneMask* mask = nullptr)
    {
        FnAnim* channel = bank.Fresh();
        const std::vector<float> pose = EvalPose(channel, time, mask);
        gMemoryManager->DeleteFnAnimAux(channel);
        return pose;
    }
    void ExpectNear(const std::vector<float>& a, const std::vector<float>& b, float tolerance, const char* what)
    {
        for (int b2 = 0; b2 < kEntries; ++b2)
            for (int c = 0; c < kind.width; ++c)
                EXPECT_NEAR(a[Slot(kind, b2) + c], b[Slot(kind, b2) + c], tolerance) << kind.name << ": " << what;
    }
};

TEST_P(KeyedChannels, KeysDecodeWithinTheirQuantisationAndHoldWithoutBlending)
{
    FnAnim* playing = bank.Fresh();
    for (int k = 0; k < kKeys; ++k) {
        const float time = static_cast<float>(k * kind.keyStep);
        const std::vector<float> pose = Fresh(time);
        for (int b = 0; b < kEntries; ++b) {
            const std::vector<float> expected = Expected(kind, k, b);
            for (int c = 0; c < kind.width; ++c)
                EXPECT_NEAR(pose[Slot(kind, b) + c], expected[c], kind.tolerance) << kind.name << " key " << k << " entry " << b;
        }
        // Played forward through every key, and between them, it decodes the same.
        ExpectNear(EvalPose(playing, time), pose, 1e-5f, "played forward");
        // This leaves the object halfway between two keys, so the next key is reached from there
        // and not straight from the key before.
        EvalPose(playing, time + 0.5f * kind.keyStep);
    }
    float length = 0;
    ASSERT_TRUE(playing->GetLength(length));
    // The length counts the frames from 0 up to and including the last key, so a step of 3 gives 9
    // * 3 + 1 = 28.
    EXPECT_EQ(length, (kKeys - 1) * kind.keyStep + 1) << kind.name;
    gMemoryManager->DeleteFnAnimAux(playing);
}

TEST_P(KeyedChannels, TimesAtOrPastTheLastKeyGiveTheLastKey)
{
    const float last = static_cast<float>((kKeys - 1) * kind.keyStep);
    const std::vector<float> atLast = Fresh(last);
    // 1e30 is far beyond what an int can hold, so the time has to be limited before it becomes a
    // frame number. The comparison is exact because all these times must decode the same key.
    for (float time : {last + 0.25f, last + 3.5f, 1e6f, 1e30f}) {
        const std::vector<float> pose = Fresh(time);
        for (int b = 0; b < kEntries; ++b)
            for (int c = 0; c < kind.width; ++c) EXPECT_EQ(pose[Slot(kind, b) + c], atLast[Slot(kind, b) + c]) << kind.name << " " << time;
    }
}

TEST_P(KeyedChannels, GoingBackDecodesAsAFreshObject)
{
    FnAnim* channel = bank.Fresh();
    const float step = static_cast<float>(kind.keyStep);
    // Back within a bin, back across bins, back onto a bin's first key.
    const float pairs[][2] = {{3.5f, 2.25f}, {9, 6}, {7.75f, 1.5f}, {5, 4}, {8.5f, 0}};
    // The times are in keys and scaled by the step, so {9, 6} is frame 27 and then 18 for a step
    // of 3. One object runs through all the pairs, so each pair starts from the state the one
    // before left behind.
    for (const auto& pair : pairs) {
        EvalPose(channel, pair[0] * step);
        ExpectNear(EvalPose(channel, pair[1] * step), Fresh(pair[1] * step), 1e-4f, "after going back");
    }
    gMemoryManager->DeleteFnAnimAux(channel);
}

TEST_P(KeyedChannels, AMaskedEvaluationWritesOnlyItsBonesAndAnUnmaskedOneAllAgain)
{
    BoneMask second = {};
    second.SetBone(1);
    FnAnim* channel = bank.Fresh();
    const float t = 5.5f * kind.keyStep;
    const std::vector<float> masked = EvalPose(channel, t, &second);
    const std::vector<float> whole = Fresh(t);
    for (int c = 0; c < kind.width; ++c) {
        EXPECT_EQ(masked[Slot(kind, 0) + c], kSentinel) << kind.name << ": bone 0 is outside the mask";
        EXPECT_NEAR(masked[Slot(kind, 1) + c], whole[Slot(kind, 1) + c], 1e-5f) << kind.name;
    }
    // Then forward unmasked: every entry, decoded as a fresh object decodes it.
    ExpectNear(EvalPose(channel, t + kind.keyStep), Fresh(t + kind.keyStep), 1e-5f, "unmasked after masked");
    // And a different mask selects its own bones.
    BoneMask first = {};
    first.SetBone(0);
    // This also goes back by one key, from 6.5 to 5.5, so the changed mask and the backward step
    // are tried together.
    const std::vector<float> other = EvalPose(channel, t, &first);
    for (int c = 0; c < kind.width; ++c) {
        EXPECT_EQ(other[Slot(kind, 1) + c], kSentinel) << kind.name;
        EXPECT_NEAR(other[Slot(kind, 0) + c], whole[Slot(kind, 0) + c], 1e-5f) << kind.name;
    }
    gMemoryManager->DeleteFnAnimAux(channel);
}

// Range leaves out its end, so the eleven rows give parameters 0 to 10, and a new row is picked up
// without a change here.
INSTANTIATE_TEST_SUITE_P(Kinds, KeyedChannels, ::testing::Range(0, static_cast<int>(Kinds().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             std::string name = Kinds()[info.param].name;
                             // GoogleTest takes just letters, digits and underscores in a
                             // parameter name, so "single-axis Q" becomes single_axis_Q. The names
                             // must still differ after this, as duplicates are refused.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
