// Tests of the base library's vector operations and bit table.
#include "core/math/bVector.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <stdexcept>
#include <string>

#include "core/Korb.hpp"
#include "core/math/bBitTable.h"

// Checks what the vector operations compute and also what they must leave alone: the pad of a
// three-wide vector, the w of a four-wide output, and inputs that double as output. Normalising a
// zero length has a defined result, the x axis. The bit table tests cover clearing and bit order,
// then swap in a throwing assertion handler, which is global and must be reset afterwards.
TEST(bVector, ConstantsAndValueConstructors)
{
    EXPECT_EQ(bIdentityQuaternion.w, 1.0f);
    EXPECT_EQ(bIdentityQuaternion.x, 0.0f);
    EXPECT_EQ(bUnitVector3.x, 1.0f);
    EXPECT_EQ(bUnitVector4.w, 0.0f);
    unsigned bits;
    // Comparing the bits proves the value is exactly FLT_MAX.
    std::memcpy(&bits, &bVector3FLT_MAX.z, 4);
    EXPECT_EQ(bits, 0x7F7FFFFFu);

    const bVector2 a(1, 2), b(3, 5);
    const bVector2 sum = a + b, diff = b - a;
    EXPECT_EQ(sum.y, 7.0f);
    EXPECT_EQ(diff.x, 2.0f);
}

TEST(bVector, ArithmeticLeavesThePadAlone)
{
    bVector3 out(0, 0, 0);
    // Set once as a marker; it must survive all five operations up to the check.
    out.pad = 42.0f;
    const bVector3 a(1, 2, 3), b(4, 5, 6);
    bAdd(&out, &a, &b);
    EXPECT_EQ(out.z, 9.0f);
    bScaleAdd(&out, &a, &b, 2.0f);
    // The second vector is the scaled one: 2 + 5 * 2 = 12.
    EXPECT_EQ(out.y, 12.0f);
    bScale(&out, &a, &b);
    EXPECT_EQ(out.z, 18.0f);
    bNeg(&out, &out);
    EXPECT_EQ(out.x, -4.0f);
    bCopy(&out, &a);
    EXPECT_EQ(out.pad, 42.0f);

    bVector4 w(9, 9, 9, 7);
    // The plain copy keeps w at 7; the form with a third argument sets it.
    bCopy(&w, &a);
    EXPECT_EQ(w.z, 3.0f);
    EXPECT_EQ(w.w, 7.0f);
    bCopy(&w, &a, 1.0f);
    EXPECT_EQ(w.w, 1.0f);
}

TEST(bVector, CrossReadsBothInputsBeforeWriting)
{
    bVector3 x(1, 0, 0), y(0, 1, 0);
    // The output is also the first input. Storing the new x of 0 too early would turn z, 1 * 1 - 0
    // * 0, into 0.
    bCross(&x, &x, &y);
    EXPECT_EQ(x.x, 0.0f);
    EXPECT_EQ(x.y, 0.0f);
    EXPECT_EQ(x.z, 1.0f);
    const bVector2 p(1, 0), q(0, 1);
    EXPECT_EQ(bCross(&p, &q), 1.0f);
    EXPECT_EQ(bDot(&p, &q), 0.0f);
}

TEST(bVector, LengthsAndDistances)
{
    const bVector2 a(0, 0), b(3, -4);
    EXPECT_EQ(bLength(&b), 5.0f);
    EXPECT_EQ(bDistBetween(&a, &b), 5.0f);
    // Gives 3 + 4, not the true distance of 5.
    EXPECT_EQ(bFastDistBetween(&a, &b), 7.0f);
    const bVector3 c(1, 2, 2), d(0, 0, 0);
    EXPECT_EQ(bSquaredDistBetween(&c, &d), 9.0f);
    EXPECT_EQ(bDistBetween(&c, &d), 3.0f);
    // A tolerance of zero still accepts equal vectors, so the comparison is inclusive.
    EXPECT_TRUE(bEqual(&c, &c, 0.0f));
    const bVector3 e(1, 2.1f, 2);
    EXPECT_FALSE(bEqual(&c, &e, 0.05f));
    EXPECT_TRUE(bEqual(&c, &e, 0.2f));
}

TEST(bVector, NormalizeGivesTheXAxisForZeroLength)
{
    const bVector3 zero(0, 0, 0), tiny(1e-6f, 0, 0), v(0, 3, 4);
    bVector3 out;
    bNormalize(&out, &zero);
    EXPECT_EQ(out.x, 1.0f);
    EXPECT_EQ(out.y, 0.0f);
    bNormalize(&out, &zero, 5.0f);
    // The requested length applies to the fallback axis too.
    EXPECT_EQ(out.x, 5.0f);
    EXPECT_EQ(out.z, 0.0f);
    // Squared length under the square root's threshold counts as zero.
    bNormalize(&out, &tiny);
    // 1e-6 squared is 1e-12, below the 5e-11 that bSqrt still treats as zero.
    EXPECT_EQ(out.x, 1.0f);
    bNormalize(&out, &v);
    EXPECT_FLOAT_EQ(out.z, 0.8f);
    bNormalize(&out, &v, 10.0f);
    EXPECT_FLOAT_EQ(out.y, 6.0f);

    bVector2 out2;
    const bVector2 zero2(0, 0);
    bNormalize(&out2, &zero2);
    EXPECT_EQ(out2.x, 1.0f);

    // The four-wide form measures all four components but keeps w of its output.
    const bVector4 v4(0, 0, 3, 4);
    bVector4 out4(0, 0, 0, 9);
    bNormalize(&out4, &v4);
    // The length is sqrt(9 + 16) = 5, so z is 3 / 5.
    EXPECT_FLOAT_EQ(out4.z, 0.6f);
    EXPECT_EQ(out4.w, 9.0f);
}

// Throwing leaves Init at the failed assertion, and the exception keeps its own copy of the text.
[[noreturn]] static void ThrowingSink(const char* text)
{
    throw std::runtime_error(text);
}

TEST(bBitTable, InitClearsAndSetMarksBits)
{
    unsigned char buffer[3] = {0xFF, 0xFF, 0xFF};
    bBitTable table;
    table.Init(buffer, 16);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(buffer[1], 0);
    // Sixteen bits take two bytes, so the third must keep its value.
    EXPECT_EQ(buffer[2], 0xFF);
    table.Set(0);
    table.Set(9);
    table.Set(15);
    EXPECT_EQ(buffer[0], 0x01);
    // Bits count from the low end of each byte: 9 sets 0x02 and 15 sets 0x80 in byte 1.
    EXPECT_EQ(buffer[1], 0x82);
}

TEST(bBitTable, InitRejectsAPartialByte)
{
    unsigned char buffer[2] = {0xFF, 0xFF};
    bBitTable table;
    bAssertFailFunction = ThrowingSink;
    try {
        table.Init(buffer, 12);
        // Reached only if Init returns despite 12 % 8 being 4.
        ADD_FAILURE() << "no assertion";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("(NumBits % 8) == 0"), std::string::npos) << e.what();
    }
    bAssertFailFunction = nullptr;
    // The size is checked before any byte is cleared.
    EXPECT_EQ(buffer[0], 0xFF);
}
