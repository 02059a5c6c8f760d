// Delta-compressed channels: start values and steps, the blend between
// frames and keys, times before the start, row layouts of each code width,
// and the quaternion kinds' normalisation.
#include <gtest/gtest.h>

#include <cstring>

#include "anim/qxgl4/DeltaChannels.h"
#include "ChannelTestSupport.h"

using namespace channel_test;

namespace {

// A per-frame lerp record over hand-made data: N dofs written to floats 0 to
// N - 1, every dof's step code x 1 + 0 added per row.
uint32_t HandMadeDelta(AnimBankWriter& w, int dofs, int bits, int frames, const std::vector<uint8_t>& rows,
                       const std::vector<float>& starts)
{
    // The data block starts with four bytes, a 16-bit dof count, the code width in bits and a
    // spare byte, then one DofInfo per dof, then the rows.
    std::vector<uint8_t> data(4);
    const uint16_t n = static_cast<uint16_t>(dofs);
    std::memcpy(data.data(), &n, 2);
    data[2] = static_cast<uint8_t>(bits);
    for (int d = 0; d < dofs; ++d) {
        const DeltaCompressedData::DofInfo info = {0, 1, starts[d]};
        const auto* p = reinterpret_cast<const uint8_t*>(&info);
        data.insert(data.end(), p, p + sizeof(info));
    }
    // Rows go in byte for byte with no check against the width or frame count, so callers pack and
    // pad them themselves.
    data.insert(data.end(), rows.begin(), rows.end());
    const uint32_t dataAt = w.Append(data.data(), data.size());
    // Ten fixed bytes: the head in 0 to 3, the data pointer in 4 to 7, the frame count in 8 and 9.
    // The pointer stays zero until PointTo fills it in, once both blocks have offsets.
    std::vector<uint8_t> record(10);
    const AnimMemoryMap head = {{AnimTypeId::ANIM_DELTALERP}, 1};
    std::memcpy(record.data(), &head, 4);
    const uint16_t f = static_cast<uint16_t>(frames);
    std::memcpy(record.data() + 8, &f, 2);
    // Each target is a 16-bit float index with its low byte first. The high byte is always 0,
    // which limits this helper to 256 dofs.
    for (uint16_t d = 0; d < dofs; ++d) record.push_back(static_cast<uint8_t>(d)), record.push_back(0);
    const uint32_t at = w.Append(record.data(), record.size());
    w.PointTo(at + 4, dataAt);
    return at;
}

// Room for eight floats, prefilled with the sentinel so that a test can tell which ones the
// channel wrote.
std::vector<float> Eval(FnAnim* channel, float time)
{
    std::vector<float> out(8, kSentinel);
    EXPECT_TRUE(channel->EvalSQT(time, out.data(), nullptr));
    return out;
}

TEST(DeltaChannel, FourBitRowsOfAnOddDofCountArePaddedToWholeBytes)
{
    // Row 0 steps (1, 2, 3), row 1 (4, 5, 6); the high nibble of each row's
    // last byte is not a dof.
    OneRecord bank([](AnimBankWriter& w) { return HandMadeDelta(w, 3, 4, 3, {0x21, 0xF3, 0x54, 0xF6}, {10, 20, 30}); });
    FnAnim* channel = bank.Fresh();
    const std::vector<float> frame2 = Eval(channel, 2);
    // Steps add up over the rows: 10 + 1 + 4. The low nibble comes first, so 0x21 holds steps 1
    // and 2. Without the padding, row 1 would start at the 0xF nibble and step dof 0 by 15.
    EXPECT_EQ(frame2[0], 15);
    EXPECT_EQ(frame2[1], 27);
    EXPECT_EQ(frame2[2], 39);
    EXPECT_EQ(frame2[3], kSentinel);
    // Frame 1's value plus half of the next row's step, so dof 0 is 11 + 2 = 13.
    const std::vector<float> between = Eval(channel, 1.5f);
    EXPECT_FLOAT_EQ(between[0], 11 + 0.5f * 4);
    EXPECT_FLOAT_EQ(between[2], 33 + 0.5f * 6);
}

TEST(DeltaChannel, EachWidthReadsItsCodesAndAnyOtherWidthLeavesTheStartValues)
{
    struct Case {
        int bits;
        std::vector<uint8_t> row;
        float dof0, dof1;  // at frame 1
    };
    // 16-bit codes are stored low byte first, so 0x34, 0x12 is 0x1234. At 4 bits, 0x7F gives 15 to
    // dof 0 and 7 to dof 1. Widths 12 and 0 have no decoder, and their rows add nothing.
    const Case cases[] = {
        {16, {0x34, 0x12, 0x02, 0x00}, 1 + 0x1234, 2 + 2},
        {8, {0xFF, 0x07}, 1 + 255, 2 + 7},
        {4, {0x7F}, 1 + 15, 2 + 7},
        {12, {0xFF, 0xFF}, 1, 2},
        {0, {}, 1, 2},
    };
    for (const Case& c : cases) {
        OneRecord bank([&](AnimBankWriter& w) { return HandMadeDelta(w, 2, c.bits, 2, c.row, {1, 2}); });
        const std::vector<float> frame1 = Eval(bank.Fresh(), 1);
        EXPECT_EQ(frame1[0], c.dof0) << c.bits << " bits";
        EXPECT_EQ(frame1[1], c.dof1) << c.bits << " bits";
    }
}

TEST(DeltaChannel, TimesBeforeTheFirstFrameExtrapolateJustBeforeItAndHoldItFurtherOut)
{
    OneRecord bank([](AnimBankWriter& w) { return HandMadeDelta(w, 1, 8, 3, {4, 6}, {10}); });
    FnAnim* channel = bank.Fresh();
    struct Case {
        float time, value;
    };
    // Between -1 and 0 the first step of 4 runs backwards, so -0.75 gives 10 - 3 = 7; from -1 down
    // the value is the start value again, a jump rather than a slope. The -1e30 case is far beyond
    // any integer frame number. After the last frame, 20 is held.
    const Case cases[] = {
        {0, 10}, {-0.25f, 10 - 0.25f * 4}, {-0.75f, 7}, {-1, 10}, {-3.5f, 10}, {-1e30f, 10}, {1.5f, 17}, {2, 20}, {9, 20},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Eval(channel, c.time)[0], c.value) << c.time;
}

TEST(DeltaChannel, OneFrameGivesTheStartValuesAtEveryTime)
{
    // A single frame needs no rows, so there is no step to blend or extrapolate with, not even at
    // -0.5.
    OneRecord bank([](AnimBankWriter& w) { return HandMadeDelta(w, 2, 16, 1, {}, {3, 4}); });
    FnAnim* channel = bank.Fresh();
    for (float time : {0.0f, 0.5f, -0.5f, 7.0f}) {
        const std::vector<float> out = Eval(channel, time);
        EXPECT_EQ(out[0], 3) << time;
        EXPECT_EQ(out[1], 4) << time;
    }
    float length = 0;
    EXPECT_TRUE(channel->GetLength(length));
    // The length is the last frame plus one: 0 + 1 here, and 10 + 1 for the keyed channel in the
    // next test.
    EXPECT_EQ(length, 1);
}

TEST(DeltaChannel, KeyChannelsHoldKeyZeroBeforeItAndBlendByKeyTime)
{
    // Keys at frames 0, 4 and 10 of one dof: 0, 8, 20.
    OneRecord bank([](AnimBankWriter& w) {
        // Three keys but only two times, because key 0 is always at frame 0 and is not stored.
        return w.AddDeltaChannel(AnimTypeId::ANIM_KEYLERP, 1, 16, {0}, 1, {0, 8, 20}, {4, 10});
    });
    FnAnim* channel = bank.Fresh();
    struct Case {
        float time, value;
    };
    // The blend runs over the gap between keys: 7 is 3/6 of the way from 4 to 10, giving 8 + 6 =
    // 14. Unlike the per-frame kind, -0.5 holds key 0 and does not extrapolate.
    const Case cases[] = {{-2, 0}, {-0.5f, 0}, {0, 0}, {1, 2}, {3, 6}, {4, 8}, {7, 14}, {10, 20}, {12.5f, 20}, {1e9f, 20}};
    for (const Case& c : cases) EXPECT_NEAR(Eval(channel, c.time)[0], c.value, 1e-3f) << c.time;
    float length = 0;
    EXPECT_TRUE(channel->GetLength(length));
    EXPECT_EQ(length, 11);
}

TEST(DeltaChannel, PerFrameQuaternionsBlendUnnormalisedAndKeyedOnesStayUnit)
{
    // Keys a quarter turn apart, so that the linear blend is clearly short.
    std::vector<float> keys;
    for (int k = 0; k < 3; ++k) {
        const float angle = 1.5f * k;
        const float q[4] = {std::sin(angle / 2), 0, 0, std::cos(angle / 2)};
        keys.insert(keys.end(), q, q + 4);
    }
    OneRecord perFrame([&](AnimBankWriter& w) { return w.AddDeltaChannel(AnimTypeId::ANIM_DELTAQUAT, 1, 16, {0}, 4, keys); });
    OneRecord keyed([&](AnimBankWriter& w) { return w.AddDeltaChannel(AnimTypeId::ANIM_KEYQUAT, 1, 16, {0}, 4, keys, {1, 2}); });
    // Both banks are built before either channel is made, because OneRecord's constructor resets
    // the pool that the channels come from.
    FnAnim* a = perFrame.Fresh();
    FnAnim* b = keyed.Fresh();
    // Neighbouring keys are 0.75 radians apart as quaternions, so their plain average has length
    // cos(0.375), about 0.93.
    EXPECT_LT(Length4(Eval(a, 0.5f).data()), 0.95f);
    EXPECT_NEAR(Length4(Eval(a, 1).data()), 1, 1e-3f);
    for (float time : {0.25f, 0.5f, 1.5f, 1.9f}) EXPECT_NEAR(Length4(Eval(b, time).data()), 1, 1e-5f) << time;
    // Half way between keys 0 and 1 is the middle rotation.
    EXPECT_NEAR(Eval(b, 0.5f)[0], std::sin(0.375f), 1e-3f);
}

TEST(DeltaChannel, RebindingToAnotherRecordDecodesThatRecordFromItsStart)
{
    AnimBankWriter writer;
    const uint32_t small = HandMadeDelta(writer, 1, 8, 2, {1}, {5});
    const uint32_t large = HandMadeDelta(writer, 4, 8, 2, {1, 2, 3, 4}, {10, 20, 30, 40});
    writer.AddBank("Two", {{"large", large}, {"small", small}});
    EnsureAnimEngine();
    gMemoryManager->ResetPoolAux();
    LoadedImage image(writer.Finish());
    auto* channel = static_cast<FnDeltaChan*>(
        gMemoryManager->NewFnAnimAux(reinterpret_cast<AnimMemoryMap*>(image.Section() + small)));
    // Leaves the channel decoded at frame 1 of the small record, with 5 + 1 = 6.
    EXPECT_EQ(Eval(channel, 1)[0], 6);
    channel->SetAnimMemoryMap(reinterpret_cast<AnimMemoryMap*>(image.Section() + large));
    // Asks for the same frame number again, so decoding state kept from the small record would
    // show up here. The new record also has four dofs instead of one, and the last must come out
    // as 40 + 4.
    const std::vector<float> out = Eval(channel, 1);
    EXPECT_EQ(out[0], 11);
    EXPECT_EQ(out[3], 44);
    // The channel goes back while the image holding its record is still loaded.
    gMemoryManager->DeleteFnAnimAux(channel);
    gMemoryManager->ResetPoolAux();
}

}  // namespace
