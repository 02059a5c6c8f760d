// The quantisers of online play: the fixed table and the set-up rules.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "devlink/OnlineQuantizers.h"

namespace {

// Checks the shared table of quantizers against written-out values, then the set-up rules on
// quantizers made on the spot. Set-up takes a name and a range, and for floats also an acceptable
// error or a bit count, from which width, step and largest error follow. A float quantizer of n
// bits divides its range into 2^n - 1 steps, and its largest error is half a step. Bad arguments,
// or use before set-up, end the process, so those cases are death tests.
struct FloatRow {
    const FloatQuantizer OnlineQuantizers::*member;
    const char* name;
    float min, max;
    int bits;
    float step, error;
};

TEST(OnlineQuantizers, FloatTableGivesBitsStepAndError)
{
    const FloatRow rows[] = {
        {&OnlineQuantizers::PositionQuantizerX, "PositionQuantizerX", -16000, 16000, 21, 0.0152588f, 0.0076294f},
        {&OnlineQuantizers::PositionQuantizerY, "PositionQuantizerY", -16000, 16000, 21, 0.0152588f, 0.0076294f},
        {&OnlineQuantizers::PositionQuantizerZ, "PositionQuantizerZ", -16000, 16000, 21, 0.0152588f, 0.0076294f},
        {&OnlineQuantizers::VelocityQuantizer, "VelocityQuantizer", -125, 125, 11, 0.1221299f, 0.0610650f},
        {&OnlineQuantizers::MatrixQuantizer, "MatrixQuantizer", -1, 1, 7, 0.0157480f, 0.0078740f},
        {&OnlineQuantizers::AngleQuantizer, "AngleQuantizer", -0.5f, 0.5f, 8, 0.0039216f, 0.0019608f},
        {&OnlineQuantizers::AccelerationQuantizer, "AccelerationQuantizer", -25, 25, 8, 0.1960784f, 0.0980392f},
        {&OnlineQuantizers::AVelocityQuantizer, "AVelocityQuantizer", -5, 5, 9, 0.0195695f, 0.0097847f},
        // Rounded to the nearest code count: the error is above the asked 0.15.
        {&OnlineQuantizers::ControlQuantizer, "ControlQuantizer", 0, 1, 2, 0.3333333f, 0.1666667f},
        {&OnlineQuantizers::QuantFloatSimTime, "QuantFloatSimTime", 0, 5400, 22, 0.0012875f, 0.0006437f},
        {&OnlineQuantizers::QuantFloatTime, "QuantFloatTime", 0, 14400, 24, 0.0008583f, 0.0004292f},
    };
    for (const FloatRow& row : rows) {
        // The row holds a pointer to a member, which picks the quantizer out of the one global
        // table.
        const FloatQuantizer& q = TheQuantizerManager.*row.member;
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(q.GetName(), row.name);
        EXPECT_EQ(q.GetNumBits(), row.bits);
        EXPECT_EQ(q.GetMinValue(), row.min);
        EXPECT_EQ(q.GetMaxValue(), row.max);
        // The expected steps are written to seven decimals, hence the tolerance; the ends of the
        // range are compared exactly. For velocity, 250 / 2047 gives 0.1221299.
        EXPECT_NEAR(q.GetIncrement(), row.step, 1e-7f);
        EXPECT_NEAR(q.GetMaxError(), row.error, 1e-7f);
    }
    // 1 / (2 * 0.15) = 3.33 rounds down to 3 steps, which fit in 2 bits. Half of 1/3 is then
    // 0.1667.
    EXPECT_GT(TheQuantizerManager.ControlQuantizer.GetMaxError(), 0.15f);
}

struct IntRow {
    const IntQuantizer OnlineQuantizers::*member;
    const char* name;
    int min, max, bits;
};

TEST(OnlineQuantizers, IntTableGivesBits)
{
    // The width must hold max - min: 109 is below 128 and takes 7 bits, 16000 is below 16384 and
    // takes 14.
    const IntRow rows[] = {
        {&OnlineQuantizers::QuantCarSlotID, "QuantCarSlotID", 0, 109, 7},
        // The part-index member carries its own name.
        {&OnlineQuantizers::QuantCarPartIndex, "QuantPartIndex", 0, 16000, 14},
        {&OnlineQuantizers::QuantCarType, "QuantCarType", 0, 86, 7},
        {&OnlineQuantizers::QuantInt2Bit, "QuantInt2Bit", 0, 3, 2},
        {&OnlineQuantizers::QuantInt3Bit, "QuantInt3Bit", 0, 7, 3},
        {&OnlineQuantizers::QuantInt4Bit, "QuantInt4Bit", 0, 15, 4},
    };
    for (const IntRow& row : rows) {
        const IntQuantizer& q = TheQuantizerManager.*row.member;
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(q.GetName(), row.name);
        EXPECT_EQ(q.GetNumBits(), row.bits);
        EXPECT_EQ(q.m_minValue, row.min);
        EXPECT_EQ(q.m_maxValue, row.max);
    }
}

TEST(Quantizer, EdgesOfTheSetUpRules)
{
    IntQuantizer single;
    // Equal ends are allowed for integers and still take one bit. The packed limits start
    // inverted, one outside the range on either side: 8 for the minimum and 6 for the maximum.
    single.Init("one", 7, 7);
    EXPECT_EQ(single.GetNumBits(), 1);
    EXPECT_EQ(single.m_minValuePacked, 8);
    EXPECT_EQ(single.m_maxValuePacked, 6);

    // Bit counts at the edges of a power of two; halves of a code count go up.
    const struct {
        int min, max, bits;
    } ints[] = {{0, 1, 1}, {0, 2, 2}, {0, 16, 5}, {-128, 127, 8}, {-128, 128, 9}};
    // 0..16 has 17 codes and so needs a fifth bit. -128..127 spans 255 and fits in 8 bits, while
    // -128..128 spans 256 and takes 9.
    for (const auto& c : ints) {
        IntQuantizer q;
        q.Init("int", c.min, c.max);
        EXPECT_EQ(q.GetNumBits(), c.bits) << c.min << ".." << c.max;
    }
    const struct {
        float max, error;
        int bits;
    } floats[] = {{4.0f, 0.5f, 3}, {3.0f, 0.5f, 2}, {1.0f, 0.3f, 2}, {1.0f, 0.6f, 1}};
    // The steps wanted are range / (2 * error), rounded. 4 / 1 = 4 needs 3 bits and 3 / 1 = 3 fits
    // in 2; 1 / 0.6 = 1.67 becomes 2 and takes 2 bits, 1 / 1.2 = 0.83 becomes 1 and takes 1.
    for (const auto& c : floats) {
        FloatQuantizer q;
        q.Init("float", 0.0f, c.max, c.error);
        EXPECT_EQ(q.GetNumBits(), c.bits) << c.max << " " << c.error;
        EXPECT_FLOAT_EQ(q.GetIncrement(), c.max / static_cast<float>((1u << c.bits) - 1u));
    }

    IntQuantizer widest;
    // The span is 4294967295, more than a signed int can hold, and it must still come out as 32
    // bits.
    widest.Init("widest", INT32_MIN, INT32_MAX);
    EXPECT_EQ(widest.GetNumBits(), 32);

    FloatQuantizer full;
    // An integer as the last argument gives the bit count; a float there is the acceptable error.
    full.Init("full", 0.0f, 4294967295.0f, 32);
    EXPECT_EQ(full.GetNumBits(), 32);
    EXPECT_FLOAT_EQ(full.GetIncrement(), 1.0f);  // range / (2^32 - 1), not / 0
    // The float limits start inverted as well, at the far ends of the type.
    EXPECT_EQ(full.m_minValuePacked, FLT_MAX);
    EXPECT_EQ(full.m_maxValuePacked, -FLT_MAX);

    FloatQuantizer fine;  // more codes than 32 bits hold: all 32 bits
    // 1e10 / (2 * 0.001) asks for 5e12 steps against about 4.3e9 available, so the real error is
    // larger than the one asked for.
    fine.Init("fine", 0.0f, 1.0e10f, 1.0e-3f);
    EXPECT_EQ(fine.GetNumBits(), 32);

    // 299 characters and the terminator make 300 bytes, the most a name may take; the death test
    // below uses one character more.
    const std::string longest(299, 'n');
    FloatQuantizer named;
    named.Init(longest.c_str(), -1.0f, 1.0f, 8);
    EXPECT_EQ(std::string(named.GetName()), longest);
}

TEST(QuantizerDeathTest, RefusesBadSetUps)
{
    const std::string tooLong(300, 'n');
    // The expected text is a pattern matched against the error output, so its parentheses are
    // escaped. Naming the failed condition keeps a crash for another reason from passing.
    EXPECT_DEATH({ FloatQuantizer q; q.Init(tooLong.c_str(), 0.0f, 1.0f, 0.1f); }, "bStrLen\\(name\\) < sizeof\\(m_name\\)");
    EXPECT_DEATH({ IntQuantizer q; q.Init(tooLong.c_str(), 0, 1); }, "bStrLen\\(name\\) < sizeof\\(m_name\\)");
    // Floats need a real range, so equal ends are refused here although integers accept them.
    EXPECT_DEATH({ FloatQuantizer q; q.Init("q", 1.0f, 1.0f, 0.1f); }, "min_value < max_value");
    EXPECT_DEATH({ FloatQuantizer q; q.Init("q", 0.0f, 1.0f, 0.0f); }, "max_acceptable_error > 0");
    EXPECT_DEATH({ FloatQuantizer q; q.Init("q", 0.0f, 1.0f, 33); }, "num_bits > 0 && num_bits <= 32");
    EXPECT_DEATH({ IntQuantizer q; q.Init("q", 2, 1); }, "min_value <= max_value");
    // No Init has run on this one, so even asking for the width ends the process.
    EXPECT_DEATH({ FloatQuantizer q; q.GetNumBits(); }, "m_isInitialized");
}

}  // namespace
