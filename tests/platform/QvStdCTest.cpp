// Tests of the middleware runtime's text routines and bounded formatter.
#include "platform/middleware/QvAlignment.h"
#include "platform/middleware/QvStdC.h"
#include "platform/middleware/QvVpu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

using namespace qv::core::stdc;

TEST(QvSnprintf, FieldsAndResults)
{
    char buf[8];
    // The result counts the characters written without the terminator: five columns and the bar
    // make 6.
    EXPECT_EQ(Snprintf(buf, 8, "%5d|", 42), 6);
    EXPECT_STREQ(buf, "   42|");
    EXPECT_EQ(Snprintf(buf, 8, "%-5d|", 42), 6);
    EXPECT_STREQ(buf, "42   |");
    // Zeros go between the sign and the digits, while the spaces of the plain width go before the
    // sign.
    EXPECT_EQ(Snprintf(buf, 8, "%05d", -42), 5);
    EXPECT_STREQ(buf, "-0042");
    EXPECT_EQ(Snprintf(buf, 8, "%5d", -42), 5);
    EXPECT_STREQ(buf, "  -42");
}

TEST(QvSnprintf, RoomAndTruncation)
{
    char buf[8];
    std::memset(buf, 'x', sizeof(buf));
    // Three characters fill a four-byte buffer exactly: not a success.
    EXPECT_EQ(Snprintf(buf, 4, "abc"), -1);
    // The buffer holds usable, terminated text even though the call returned -1.
    EXPECT_STREQ(buf, "abc");
    // Success needs one byte to spare beyond the terminator: two characters and the terminator use
    // three of the four bytes.
    EXPECT_EQ(Snprintf(buf, 4, "ab"), 2);
    EXPECT_STREQ(buf, "ab");
    // Nothing is written past the buffer, and the text is terminated.
    std::memset(buf, 'x', sizeof(buf));
    EXPECT_EQ(Snprintf(buf, 4, "%s", "abcdefgh"), -1);
    EXPECT_STREQ(buf, "abc");
    // Index 4 is the first byte past the stated size, though still inside the real array, so an
    // overrun would show here.
    EXPECT_EQ(buf[4], 'x');
    buf[0] = 'q';
    // With size 0 there is no room even for a terminator, so the buffer is left untouched.
    EXPECT_EQ(Snprintf(buf, 0, "a"), -1);
    EXPECT_EQ(buf[0], 'q');
}

TEST(QvSnprintf, Conversions)
{
    struct Case {
        // Each row keeps its own copy, because all conversions share the buffer b and overwrite
        // one another.
        std::string text;
        std::string expected;
    };
    char b[64];
    auto fmt = [&b](const char* f, auto... args) {
        Snprintf(b, sizeof(b), f, args...);
        return std::string(b);
    };
    // Several results differ from the usual printf: exponents carry no plus sign or padding, %g
    // keeps all seven digits of 1234567, %.0f turns 2.5 into 3, and NaN prints as #NAN. The zero
    // flag pads strings, even before a leading minus, but the float row is padded with spaces. In
    // the 9.96 row the rounding carries into a new integer digit.
    const Case cases[] = {
        {fmt("%e", 150.0), "1.500000e2"},
        {fmt("%e", 0.002), "2.000000e-3"},
        {fmt("%E", -150.0), "-1.500000E2"},
        {fmt("%g", 0.0001), "0.0001"},
        {fmt("%g", 0.00001), "1e-5"},
        {fmt("%G", 0.00001), "1E-5"},
        {fmt("%g", 150.0), "150"},
        {fmt("%g", 1234567.0), "1.234567e6"},
        {fmt("%p", reinterpret_cast<void*>(4660)), "00001234"},
        {fmt("%X|%x", 255u, 255u), "FF|ff"},
        {fmt("%s", static_cast<const char*>(nullptr)), "(null)"},
        {fmt("%.0f", 2.5), "3"},
        {fmt("%.2f", 0.5), "0.50"},
        {fmt("%.1f", 9.96), "10.0"},
        {fmt("%f", -1.25), "-1.250000"},
        {fmt("%f", std::numeric_limits<double>::quiet_NaN()), "#NAN"},
        {fmt("%u", 4294967295u), "4294967295"},
        {fmt("%o", 8u), "10"},
        {fmt("%c%c", 'o', 'k'), "ok"},
        {fmt("%d", INT32_MIN), "-2147483648"},
        {fmt("%I64d", -9223372036854775807LL - 1), "-9223372036854775808"},
        {fmt("%I64x|%d", 0x123456789ABCull, 7), "123456789abc|7"},
        {fmt("100%%"), "100%"},
        {fmt("%05s", "ab"), "000ab"},
        {fmt("%05s", "-a"), "000-a"},
        {fmt("%08.2f", 1.5), "    1.50"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(QvSnprintf, WideStringsAndCount)
{
    const u16 wide[] = {'h', 0x141, 'i', 0};
    char b[32];
    int n = -1;
    // 0x141 comes out as 'A' (0x41), so only the low byte of a wide character is kept. %n stores
    // the 3 characters written so far, before the final dot makes 4.
    EXPECT_EQ(Snprintf(b, sizeof(b), "%S%n.", wide, &n), 4);
    EXPECT_STREQ(b, "hAi.");
    EXPECT_EQ(n, 3);
}

// The '*' width takes its value from the arguments, so the conversions after
// it read their own arguments.
TEST(QvSnprintf, StarWidthTakesAnArgument)
{
    char b[32];
    EXPECT_EQ(Snprintf(b, sizeof(b), "[%*d|%d]", 4, 7, 9), 8);
    EXPECT_STREQ(b, "[   7|9]");
    // A negative star width aligns to the left in its absolute value: 7 and three spaces. The %s
    // then still has to find its own argument.
    Snprintf(b, sizeof(b), "[%*d|%s]", -4, 7, "z");
    EXPECT_STREQ(b, "[7   |z]");
}

TEST(QvStdC, IntegerText)
{
    char b[32];
    EXPECT_STREQ(ConvertIToA(0, b, 10), "0");
    // For base 16 the value is taken as unsigned, giving eight digits of 15; 0x30 plus 15 is 0x3F,
    // the question mark.
    EXPECT_STREQ(ConvertIToA(-1, b, 16), "????????");  // each digit is '0' plus its value
    EXPECT_STREQ(ConvertIToA(5, b, 2), "101");
    // The magnitude of INT64_MIN does not fit a signed 64-bit integer, so a plain negation would
    // overflow.
    EXPECT_STREQ(ConvertI64ToA(INT64_MIN, b, 10), "-9223372036854775808");
    EXPECT_STREQ(ConvertUI64ToA(18446744073709551615ull, b), "18446744073709551615");
    // The last argument picks the letter case: 1 gives lower case, 0 upper case.
    EXPECT_STREQ(ConvertXToA(0xBEEF, b, 1), "beef");
    EXPECT_STREQ(ConvertXToA(0, b, 0), "0");
    EXPECT_STREQ(ConvertX64ToA(0xABCDEF0123ull, b, 0), "ABCDEF0123");
}

TEST(QvStdC, FloatTextLimits)
{
    char b[64];
    double m;
    int e;
    // Zero cannot be scaled to a leading digit from 1 to 9, so its exponent is set to 0.
    GetExpValue(&m, &e, 0.0);
    EXPECT_EQ(e, 0);
    GetExpValue(&m, &e, std::numeric_limits<double>::infinity());
    EXPECT_EQ(e, kUnprintableExponent);
    ConverteToA(b, 2, std::numeric_limits<double>::quiet_NaN());
    EXPECT_STREQ(b, "0.00e??");
    // Too many digits for the conversion: question marks in place of digits.
    ConvertfToA(b, 3, 1e60);
    EXPECT_STREQ(b, "?.???");
    ConvertfToA(b, 0, std::numeric_limits<double>::infinity());
    EXPECT_STREQ(b, "?");
    // With no fraction the zeros of a %g integer stay.
    ConvertgToA(b, 0, 9.6, 0);
    // Rounding 9.6 to no decimals gives 10 while the exponent stays 0; the result is not rescaled
    // to 1e1.
    EXPECT_STREQ(b, "10e0");
}

TEST(QvStdC, MemoryAndStrings)
{
    alignas(4) u8 bytes[12] = {};
    // The start is misaligned and 7 is no multiple of 4. The pattern begins at the given address,
    // high byte first, and breaks off after 0x33.
    MemFill32(bytes + 1, 0x11223344, 7);
    const u8 expected[12] = {0, 0x11, 0x22, 0x33, 0x44, 0x11, 0x22, 0x33, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes, expected, sizeof(bytes)), 0);
    MemClear(bytes + 2, 3);
    EXPECT_EQ(bytes[1], 0x11);
    EXPECT_EQ(bytes[2] | bytes[3] | bytes[4], 0);
    EXPECT_EQ(bytes[5], 0x11);

    char d[8];
    std::memset(d, 'x', sizeof(d));
    // Three characters with a count of 3 leave no room for a terminator, so none is written; the
    // shorter source below does get one.
    StringnCopy(d, "abc", 3);
    EXPECT_EQ(d[3], 'x');
    StringnCopy(d, "ab", 3);
    EXPECT_STREQ(d, "ab");
    u16 w[4];
    ConvertAToW(w, "\xE9z");
    // The byte is widened without its sign; sign extension of a negative char would give 0xFFE9.
    EXPECT_EQ(w[0], 0xE9);
    EXPECT_EQ(WStringLength(w), 2u);
}

TEST(QvStdC, MinMaxAndAlignment)
{
    using qv::math::vpu::Max;
    using qv::math::vpu::Min;
    EXPECT_EQ(Min(1.0f, 2.0f), 1.0f);
    EXPECT_EQ(Max(1.0f, 2.0f), 2.0f);
    EXPECT_EQ(Min(-3.0f, -4.0f), -4.0f);
    // Equal values: Min gives b, Max gives a (visible with signed zeros).
    EXPECT_TRUE(std::signbit(Min(0.0f, -0.0f)));
    EXPECT_FALSE(std::signbit(Max(0.0f, -0.0f)));
    // Alignments 0 and 1 demand nothing, so even address 3 passes.
    EXPECT_TRUE(qv::IsMemAligned(reinterpret_cast<void*>(3), 0));
    EXPECT_TRUE(qv::IsMemAligned(reinterpret_cast<void*>(3), 1));
    EXPECT_TRUE(qv::IsMemAligned(reinterpret_cast<void*>(64), 32));
    EXPECT_FALSE(qv::IsMemAligned(reinterpret_cast<void*>(48), 32));
}
