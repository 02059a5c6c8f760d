// Binned delta channels: the codes of physical values and deltas, bin
// boundaries and partial bins, times before the first key, the held key
// pair of the fast kinds, and the single-axis framing.
#include <gtest/gtest.h>

#include <cstring>

#include "anim/qxgl4/DeltaFloatChannels.h"
#include "anim/qxgl4/DeltaQuatChannels.h"
#include "anim/qxgl4/DeltaSingleQChannel.h"
#include "anim/qxgl4/Transform.h"
#include "ChannelTestSupport.h"

using namespace channel_test;

namespace {

template <typename T>
void Put(std::vector<uint8_t>& bytes, const T& value)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof(T));
}

// An F1 record of one entry (float 8) and one constant (float 20 = 7.5):
// min 1, range 2, delta codes min 40000 and range 30000; keys in bins of 2.
// Bin 0: physical 0x8000, delta 200; bin 1 (partial): physical 0xFFFF.
uint32_t HandMadeF1(AnimBankWriter& w)
{
    std::vector<uint8_t> bytes;
    DeltaF1 head = {};
    head.mAnimTypeId.mId = AnimTypeId::ANIM_DELTAF1;
    head.mNumFrames = 3;
    head.mNumBones = 1;
    head.mBinLengthPower = 1;
    head.mNumConstBones = 1;
    Put(bytes, head);
    Put(bytes, DeltaF1::DofInfo{{1}, {2}, {40000}, {30000}});
    Put(bytes, uint16_t(0x8000)), Put(bytes, uint8_t(200)), Put(bytes, uint8_t(0));  // bin 0, padded to even
    Put(bytes, uint16_t(0xFFFF));                                                  // bin 1
    Put(bytes, uint16_t(20));                                                      // const position (ends on a multiple of 4)
    Put(bytes, 7.5f);
    const uint32_t at = w.Append(bytes.data(), bytes.size());
    const uint16_t position = 8;
    w.PointTo(at + 4, w.Append(&position, 2, 2));
    return at;
}

TEST(BinnedFloat, PhysicalsAndDeltasDecodeByTheirRanges)
{
    OneRecord bank(HandMadeF1);
    FnAnim* channel = bank.Fresh();
    const float physRange = 2 * 1.5259021893143654e-05f;
    const float key0 = 0x8000 * physRange + 1;
    const float deltaMin = 2 * (2 * 40000 * 1.5259021893143654e-05f) - 2;
    const float deltaRange = 2 * (2 * 30000 * 1.5259021893143654e-05f) * 0.003921568859368563f;
    const float key1 = key0 + (200 * deltaRange + deltaMin);
    const float key2 = 0xFFFF * physRange + 1;  // the partial bin's physical
    struct Case {
        float time, value;
    };
    const Case cases[] = {{0, key0}, {1, key1}, {2, key2}, {5, key2}, {0.5f, key0 + 0.5f * (key1 - key0)},
                          {1.25f, key1 + 0.25f * (key2 - key1)}, {-0.5f, key0 - 0.5f * (key1 - key0)},
                          {-1.5f, key0 - 0.5f * (key1 - key0)}};
    for (const Case& c : cases) {
        const std::vector<float> pose = EvalPose(channel, c.time);
        EXPECT_FLOAT_EQ(pose[8], c.value) << c.time;
        EXPECT_EQ(pose[20], 7.5f) << "the constant entry, at " << c.time;
    }
    EXPECT_NEAR(key2, 3, 1e-6f);
    // A masked evaluation writes constants only for bones in the mask too.
    BoneMask entryBone = {}, constBone = {};
    entryBone.SetBone(0);
    constBone.SetBone(1);
    std::vector<float> pose = EvalPose(channel, 1, &entryBone);
    EXPECT_FLOAT_EQ(pose[8], key1);
    EXPECT_EQ(pose[20], kSentinel);
    pose = EvalPose(channel, 1, &constBone);
    EXPECT_EQ(pose[8], kSentinel);
    EXPECT_EQ(pose[20], 7.5f);
}

TEST(BinnedFloat, KeyTimesBlendFromKeyZeroByTheFirstStoredTime)
{
    const std::vector<float> keys = {0, 4, 6};
    OneRecord bank([&](AnimBankWriter& w) { return w.AddDeltaFloat(1, 1, 4, {0}, {4, 6}, keys); });
    FnAnim* channel = bank.Fresh();
    const float key0 = EvalPose(channel, 0)[0], key1 = EvalPose(channel, 4)[0];
    EXPECT_NEAR(key1, 4, 5e-3f);  // the delta step is about 0.008
    EXPECT_FLOAT_EQ(EvalPose(channel, 1)[0], key0 + 0.25f * (key1 - key0));
    EXPECT_FLOAT_EQ(EvalPose(channel, -2)[0], key0 - 0.5f * (key1 - key0));
}

TEST(BinnedFloat, StepsBackWithinABinSubtractRowsOrReloadWhenAskedTo)
{
    OneRecord bank([](AnimBankWriter& w) { return w.AddDeltaFloat(3, 1, 3, {0}, {}, TrackKeys(8, 1, 3)); });
    for (bool reverse : {true, false}) {
        FnAnim::gReverseDeltaSumEnabled = reverse;
        auto* channel = bank.Fresh<FnDeltaF3>();
        auto* fresh = bank.Fresh<FnDeltaF3>();
        EvalPose(channel, 6);
        const std::vector<float> back = EvalPose(channel, 5);
        const std::vector<float> direct = EvalPose(fresh, 5);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(back[c], direct[c], 1e-5f) << reverse;
        EXPECT_EQ(channel->mPrevKey, 5);
        // Key 0 starts the bin: it reloads the physical values, exactly.
        const std::vector<float> start = EvalPose(channel, 0);
        auto* atStart = bank.Fresh<FnDeltaF3>();
        const std::vector<float> physical = EvalPose(atStart, 0);
        for (int c = 0; c < 3; ++c) EXPECT_EQ(start[c], physical[c]) << reverse;
        gMemoryManager->DeleteFnAnimAux(atStart);
        gMemoryManager->DeleteFnAnimAux(channel);
        gMemoryManager->DeleteFnAnimAux(fresh);
    }
    FnAnim::gReverseDeltaSumEnabled = true;
}

// Rebinding an object to a record with more entries decodes that record:
// the buffers, arrays and ranges of the first one are given back.
TEST(BinnedChannels, RebindingToALargerRecordDecodesIt)
{
    struct Kind {
        const char* name;
        int width;  // floats per entry: 1 (F1) or 4 (rotations)
        std::function<uint32_t(AnimBankWriter&, int)> build;  // a record of n entries
    };
    auto bones = [](int n) {
        std::vector<uint8_t> b;
        for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(i));
        return b;
    };
    const Kind kinds[] = {
        {"F1", 1, [](AnimBankWriter& w, int n) {
             std::vector<uint16_t> positions;
             for (int i = 0; i < n; ++i) positions.push_back(static_cast<uint16_t>(i * kPoseFloatsPerBone + kPoseTranslation));
             return w.AddDeltaFloat(1, 1, 2, positions, {}, TrackKeys(3, n, 1));
         }},
        {"Q", 4, [&](AnimBankWriter& w, int n) { return w.AddDeltaQuat(false, 1, 2, bones(n), {}, TrackKeys(3, n, 4)); }},
        {"QFast", 4, [&](AnimBankWriter& w, int n) { return w.AddDeltaQuat(true, 1, 2, bones(n), {}, TrackKeys(3, n, 4)); }},
        {"single-axis", 4, [](AnimBankWriter& w, int n) {
             std::vector<AnimBankWriter::SingleAxisBone> axes;
             std::vector<float> keys;
             for (int i = 0; i < n; ++i) axes.push_back({static_cast<uint8_t>(i), 2, 0, 0});
             for (int k = 0; k < 3; ++k)
                 for (int i = 0; i < n; ++i) keys.push_back(std::sin(0.1f * k + i)), keys.push_back(std::cos(0.1f * k + i));
             return w.AddDeltaSingleQ(1, 2, axes, {}, keys);
         }},
    };
    for (const Kind& kind : kinds) {
        AnimBankWriter writer;
        const uint32_t one = kind.build(writer, 1);
        const uint32_t many = kind.build(writer, 12);
        writer.AddBank("Two", {{"many", many}, {"one", one}});
        EnsureAnimEngine();
        gMemoryManager->ResetPoolAux();
        LoadedImage image(writer.Finish());
        auto record = [&](uint32_t at) { return reinterpret_cast<AnimMemoryMap*>(image.Section() + at); };
        FnAnim* channel = gMemoryManager->NewFnAnimAux(record(one));
        FnAnim* fresh = gMemoryManager->NewFnAnimAux(record(many));
        EvalPose(channel, 1, nullptr, 12);
        static_cast<FnAnimMemoryMap*>(channel)->SetAnimMemoryMap(record(many));
        const std::vector<float> rebound = EvalPose(channel, 2, nullptr, 12);
        const std::vector<float> direct = EvalPose(fresh, 2, nullptr, 12);
        for (int i = 0; i < 12 * kPoseFloatsPerBone; ++i) EXPECT_EQ(rebound[i], direct[i]) << kind.name << " float " << i;
        EXPECT_NE(rebound[11 * kPoseFloatsPerBone + (kind.width == 4 ? kPoseRotation : kPoseTranslation)], kSentinel) << kind.name;
        // Binding back and forth reuses the blocks it gave back.
        u32 usage = 0;
        for (int round = 0; round < 20; ++round) {
            static_cast<FnAnimMemoryMap*>(channel)->SetAnimMemoryMap(record(one));
            EvalPose(channel, 1, nullptr, 12);
            static_cast<FnAnimMemoryMap*>(channel)->SetAnimMemoryMap(record(many));
            EvalPose(channel, 1, nullptr, 12);
            if (round == 0) usage = gMemoryManager->GetMemoryPoolUsageAux();
        }
        EXPECT_EQ(gMemoryManager->GetMemoryPoolUsageAux(), usage) << kind.name;
        gMemoryManager->DeleteFnAnimAux(channel);
        gMemoryManager->DeleteFnAnimAux(fresh);
        gMemoryManager->ResetPoolAux();
    }
}

// --- quaternions --------------------------------------------------------------------

// A Q record of one bone (bone 2) and three keys in bins of 2: bin 0's
// physical x 0.6 (w positive), its delta adding about 2 to y, so that x, y, z
// leave the unit sphere; bin 1's physical has w's sign bit set.
uint32_t HandMadeQ(AnimBankWriter& w)
{
    std::vector<uint8_t> bytes(18, 0);
    const AnimMemoryMap head = {{AnimTypeId::ANIM_DELTAQ}, 1};
    std::memcpy(bytes.data(), &head, 4);
    bytes[4] = 3;   // keys
    bytes[6] = 1;   // bones
    bytes[16] = 1;  // bins of 2
    for (uint16_t code : {32768, 32768, 32768, 0, 65535, 0}) Put(bytes, code);  // mins about 0; y range 2
    const uint16_t x = static_cast<uint16_t>(std::lround(1.6f / 6.103701889514923e-05f));
    Put(bytes, uint16_t(x << 1)), Put(bytes, uint16_t(32768)), Put(bytes, uint16_t(32768));  // bin 0
    Put(bytes, uint8_t(0)), Put(bytes, uint8_t(255)), Put(bytes, uint8_t(0)), Put(bytes, uint8_t(0));
    Put(bytes, uint16_t(1 | (16384 << 1))), Put(bytes, uint16_t(32768)), Put(bytes, uint16_t(0xC000));  // bin 1
    const uint32_t at = w.Append(bytes.data(), bytes.size());
    const uint8_t bone = 2;
    w.PointTo(at + 12, w.Append(&bone, 1, 1));
    return at;
}

TEST(BinnedQuat, CodesDecodeToTheirComponentsAndWIsDerived)
{
    OneRecord bank(HandMadeQ);
    FnAnim* channel = bank.Fresh();
    std::vector<float> pose = EvalPose(channel, 0);
    const float* slot = pose.data() + 2 * kPoseFloatsPerBone + kPoseRotation;
    auto evaluate = [&](float time) {
        pose = EvalPose(channel, time);
        slot = pose.data() + 2 * kPoseFloatsPerBone + kPoseRotation;
    };
    const float x0 = std::lround(1.6f / 6.103701889514923e-05f) * 6.103701889514923e-05f - 1;
    const float y0 = 32768 * 3.051804378628731e-05f - 1;
    EXPECT_FLOAT_EQ(slot[0], x0);
    EXPECT_FLOAT_EQ(slot[1], y0);
    EXPECT_FLOAT_EQ(slot[3], std::sqrt(1 - x0 * x0 - 2 * y0 * y0));
    // Key 1: y about 2.0, beyond the unit sphere: normalised, w 0.
    evaluate(1);
    const float min = 32768 * 3.051804378628731e-05f - 1;
    const float y1 = y0 + 255 * (65535 * 3.051804378628731e-05f / 255) + min;
    const float x1 = x0 + min, z1 = y0 + min;
    const float n = std::sqrt(x1 * x1 + y1 * y1 + z1 * z1);
    EXPECT_FLOAT_EQ(slot[0], x1 / n);
    EXPECT_FLOAT_EQ(slot[1], y1 / n);
    EXPECT_EQ(slot[3], 0);
    // Key 2 starts bin 1: its w takes the physical's sign.
    evaluate(2);
    const float z2 = 0xC000 * 3.051804378628731e-05f - 1;
    EXPECT_FLOAT_EQ(slot[2], z2);
    EXPECT_LT(slot[3], 0);
    EXPECT_NEAR(Length4(slot), 1, 1e-5f);
}

TEST(BinnedQuat, FastCodesUseTwelveAndSixBits)
{
    // One bone, two keys in one bin: physical x 0 (code 2047.5 rounds), y, z, w.
    std::vector<uint8_t> bytes(18, 0);
    const AnimMemoryMap head = {{AnimTypeId::ANIM_DELTAQFAST}, 1};
    std::memcpy(bytes.data(), &head, 4);
    bytes[4] = 2, bytes[6] = 1, bytes[16] = 1;
    for (uint16_t code : {0, 0, 0, 0, 65535, 65535, 65535, 65535}) Put(bytes, code);  // mins -1, ranges 2
    // x 4095, y 0, z 2048, w 0xABC.
    Put(bytes, uint16_t(4095 << 4 | 0xA)), Put(bytes, uint16_t(0 << 4 | 0xB)), Put(bytes, uint16_t(2048 << 4 | 0xC));
    // Deltas x 63, y 0, z 32, w 0b10_01_11.
    Put(bytes, uint8_t(63 << 2 | 2)), Put(bytes, uint8_t(0 << 2 | 1)), Put(bytes, uint8_t(32 << 2 | 3));
    Put(bytes, uint8_t(0));  // a full bin is padded to an even size
    OneRecord bank([&](AnimBankWriter& w) {
        const uint32_t at = w.Append(bytes.data(), bytes.size());
        const uint8_t bone = 0;
        w.PointTo(at + 12, w.Append(&bone, 1, 1));
        return at;
    });
    FnAnim* channel = bank.Fresh();
    const float unit = 0.0004884005174972117f;
    const float key0[4] = {4095 * unit - 1, -1, 2048 * unit - 1, 0xABC * unit - 1};
    std::vector<float> pose = EvalPose(channel, 0);
    for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(pose[kPoseRotation + c], key0[c]) << c;
    const float range = 65535 * 3.051804378628731e-05f, min = -1;
    const int codes[4] = {63, 0, 32, 0b100111};
    pose = EvalPose(channel, 1);
    for (int c = 0; c < 4; ++c)
        EXPECT_FLOAT_EQ(pose[kPoseRotation + c], key0[c] + (codes[c] * (range * 0.01587301678955555f) + min)) << c;
}

TEST(BinnedQuat, FastStepBackReusesTheHeldKeyAsTheNextOne)
{
    OneRecord bank([](AnimBankWriter& w) { return w.AddDeltaQuat(true, 1, 3, {0, 1}, {}, TrackKeys(8, 2, 4)); });
    auto* channel = bank.Fresh<FnDeltaQFast>();
    auto* fresh = bank.Fresh<FnDeltaQFast>();
    const std::vector<float> key3 = EvalPose(channel, 3);
    const std::vector<float> back = EvalPose(channel, 2.5f);
    EXPECT_EQ(channel->mPrevKey, 2);
    EXPECT_EQ(channel->mNextKey, 3);
    const std::vector<float> direct = EvalPose(fresh, 2.5f);
    for (int i = 0; i < 2 * kPoseFloatsPerBone; ++i) EXPECT_NEAR(back[i], direct[i], 1e-5f) << i;
    // Forward again: the next key, the held one copied, comes back by exchange.
    const std::vector<float> again = EvalPose(channel, 3);
    for (int i = 0; i < 2 * kPoseFloatsPerBone; ++i) EXPECT_EQ(again[i], key3[i]) << i;
    EXPECT_EQ(channel->mPrevKey, 3);
    EXPECT_EQ(channel->mNextKey, 2);
    // On a key too the step back keeps the key it left as the next one.
    EvalPose(channel, 4);
    EvalPose(channel, 3);
    EXPECT_EQ(channel->mPrevKey, 3);
    EXPECT_EQ(channel->mNextKey, 4);
    gMemoryManager->DeleteFnAnimAux(channel);
    gMemoryManager->DeleteFnAnimAux(fresh);
}

TEST(BinnedQuat, ConstantBonesAreWrittenAtEveryEvaluation)
{
    const std::vector<float> constant = {0, 0.6f, 0, 0.8f};
    for (bool fast : {false, true}) {
        OneRecord bank([&](AnimBankWriter& w) { return w.AddDeltaQuat(fast, 1, 2, {0}, {}, TrackKeys(5, 1, 4), {3}, constant); });
        FnAnim* channel = bank.Fresh();
        for (float time : {0.0f, 1.5f, 4.0f, 9.0f}) {
            const std::vector<float> pose = EvalPose(channel, time);
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(pose[3 * kPoseFloatsPerBone + kPoseRotation + c], constant[c], fast ? 1e-3f : 1e-4f) << fast << time;
        }
    }
}

// --- single axis ------------------------------------------------------------------

TEST(SingleAxis, TheAnimatedPairIsFramedAndNormalisedOnlyBetweenKeys)
{
    // Pairs (x or axis component, w) not of unit length.
    const std::vector<float> keys = {0.6f, -0.2f, 0.6f, -0.2f, 0.6f, -0.2f, 0.2f, 0.5f, 0.2f, 0.5f, 0.2f, 0.5f};
    OneRecord bank([&](AnimBankWriter& w) {
        return w.AddDeltaSingleQ(1, 2, {{0, 0, 0, 0}, {1, 2, 0.4f, 0.7f}, {2, 7, 0.4f, 0.7f}}, {}, keys);
    });
    FnAnim* channel = bank.Fresh();
    std::vector<float> pose = EvalPose(channel, 0);
    const float* x = pose.data() + kPoseRotation;
    const float x0 = std::lround((0.6f + 1) * 255 / 2) * 0.007843137718737125f - 1;
    const float w0 = std::lround((-0.2f + 1) * 255 / 2) * 0.007843137718737125f - 1;
    // Framing angles of 0 come out within their code's step of 0.
    EXPECT_NEAR(x[0], x0, 1e-4f);
    EXPECT_NEAR(x[1], 0, 1e-4f);
    EXPECT_NEAR(x[2], 0, 1e-4f);
    EXPECT_NEAR(x[3], w0, 1e-4f);
    // An axis other than 0 and 1 is z.
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(pose[2 * kPoseFloatsPerBone + kPoseRotation + c], pose[kPoseFloatsPerBone + kPoseRotation + c]) << c;
    pose = EvalPose(channel, 0.5f);
    EXPECT_NEAR(Length4(pose.data() + kPoseRotation), 1, 1e-5f);
    EXPECT_NEAR(Length4(pose.data() + kPoseFloatsPerBone + kPoseRotation), 1, 1e-5f);
}

TEST(SingleAxis, EachAxisComposesItsFramingRotations)
{
    const float a0 = 0.4f, a1 = 0.7f;
    const std::vector<float> keys = {0.3f, 0.9f, 0.3f, 0.9f, 0.3f, 0.9f};
    OneRecord bank([&](AnimBankWriter& w) { return w.AddDeltaSingleQ(1, 2, {{0, 0, a0, a1}, {1, 1, a0, a1}, {2, 2, a0, a1}}, {}, keys); });
    FnAnim* channel = bank.Fresh();
    const std::vector<float> pose = EvalPose(channel, 0);
    auto alignment = [](float angle) {
        return std::lround((angle + 3.1415927410125732f) / 9.587526437826455e-05f) * 9.587526437826455e-05f - 3.1415927410125732f;
    };
    const float c0 = alignment(a0), c1 = alignment(a1);
    const float v = std::lround((0.3f + 1) * 255 / 2) * 0.007843137718737125f - 1;
    const float w = std::lround((0.9f + 1) * 255 / 2) * 0.007843137718737125f - 1;
    float expected[3][4];
    const float identity[4] = {0, 0, 0, 1};
    for (int axis = 0; axis < 3; ++axis) {
        float animated[4] = {0, 0, 0, w};
        animated[axis] = v;
        float pre[4], post[4], tmp[4];
        const float preAngles[3][3] = {{0, 0, 0}, {c0, 0, 0}, {c0, c1, 0}};
        const float postAngles[3][3] = {{0, c0, c1}, {0, 0, c1}, {0, 0, 0}};
        EulToQuat(preAngles[axis], pre);
        EulToQuat(postAngles[axis], post);
        if (axis == 0) std::memcpy(pre, identity, 16);
        if (axis == 2) std::memcpy(post, identity, 16);
        QuatMult(pre, animated, tmp);
        QuatMult(tmp, post, expected[axis]);
    }
    for (int axis = 0; axis < 3; ++axis)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(pose[axis * kPoseFloatsPerBone + kPoseRotation + c], expected[axis][c], 1e-5f) << axis << " " << c;
}

}  // namespace
