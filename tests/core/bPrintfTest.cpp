// Tests of the base library's formatter: conversions, flags, locale, bounds and terminal output.
#include "core/Korb.hpp"

#include <gtest/gtest.h>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// Runs the formatter by three routes and compares the text and the returned count. Fmt covers the
// bounded va_list form with a 512-byte buffer and checks that the count equals the stored length;
// the case tables are built from its results and handed to ExpectCases. The capacity test calls
// bSNPrintf and bSPrintf directly, and OutputToTerminal sends text to Receiver, which collects it
// in globals. The locale, the output callback and EnableReleasePrintf are global state, so a test
// that changes them resets them before it ends.
std::string Fmt(const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    const int count = bVSNPrintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    EXPECT_EQ(count, static_cast<int>(std::strlen(buffer))) << format;
    return buffer;
}

// Holds the result as a std::string because Fmt's buffer is gone once Fmt returns; the expected
// text is a literal.
struct Case {
    std::string got;
    const char* expected;
};

void ExpectCases(const Case* cases, size_t n)
{
    // A mismatch does not stop the loop, so one run reports all failing rows, by zero-based index.
    for (size_t i = 0; i < n; ++i) EXPECT_EQ(cases[i].got, cases[i].expected) << "case " << i;
}

// Restores the default locale after a test changes it.
struct LocaleScope {
    // Copied when the scope is constructed, so the scope must be declared before the first
    // bPrintfSetLocaleInfo call.
    bLocaleInfo saved = g_locale;
    ~LocaleScope() { g_locale = saved; }
};

}  // namespace

TEST(bPrintf, IntegerConversions)
{
    // Width on hex also trims negative values: "%4x" of -1 gives ffff and "%2x" of -16 gives f0,
    // while the positive 0x12345 keeps its five digits under "%4x". With # a zero gets no prefix.
    // A precision turns off zero fill, so "%08.3d" of 7 is five blanks and 007. A negative * width
    // aligns left, and $ groups digits.
    const Case cases[] = {
        {Fmt("%d", 12345), "12345"},
        {Fmt("%i", -7), "-7"},
        {Fmt("%u", 4294967295u), "4294967295"},
        {Fmt("%4x", -1), "ffff"},
        {Fmt("%x", -1), "ffffffff"},
        {Fmt("%2x", -16), "f0"},
        {Fmt("%4x", 0x12345), "12345"},
        {Fmt("%X", 0xabc), "ABC"},
        {Fmt("%#x", 0), "0"},
        {Fmt("%#x", 255), "0xff"},
        {Fmt("%#X", 255), "0XFF"},
        {Fmt("%#o", 8), "010"},
        {Fmt("%#o", 0), "0"},
        {Fmt("%o", 8), "10"},
        {Fmt("%b", 5), "101"},
        {Fmt("%p", reinterpret_cast<void*>(0x1234)), "00001234"},
        {Fmt("%#p", reinterpret_cast<void*>(0xabc)), "0X00000ABC"},
        {Fmt("%.0d", 0), ""},
        {Fmt("%.3d", 7), "007"},
        {Fmt("%05d", -42), "-0042"},
        {Fmt("%08.3d", 7), "     007"},
        {Fmt("%-5d|", 7), "7    |"},
        {Fmt("%+d %+d", 5, -5), "+5 -5"},
        {Fmt("% d", 5), " 5"},
        {Fmt("%+u", 5), "5"},
        {Fmt("%#06x", 255), "0x00ff"},
        {Fmt("%hd", 65535), "-1"},
        {Fmt("%hu", -1), "65535"},
        {Fmt("%4hx", -1), "ffff"},
        {Fmt("%d", INT32_MIN), "-2147483648"},
        {Fmt("%I64d", -5000000000LL), "-5000000000"},
        {Fmt("%I64x", 0x123456789abcdefULL), "123456789abcdef"},
        {Fmt("%ld", 3L), "3"},
        {Fmt("%*d", 4, 7), "   7"},
        {Fmt("%*d", -4, 7), "7   "},
        {Fmt("%$d", 1234567), "1,234,567"},
        {Fmt("%$d", -123), "-123"},
        {Fmt("%$d", 1000), "1,000"},
    };
    ExpectCases(cases, std::size(cases));
}

TEST(bPrintf, FloatConversions)
{
    // The default precision is three, not C's six, and a negative * precision falls back to it.
    // Ties round away from zero: 2.25 gives 2.3 and 2.5 gives 3. Rounding may carry into a new
    // digit, as 9.999 to 10.00. Exponents have three digits, and %g prints like %e. Positive
    // infinity ends in a blank, which makes it seven characters long like the other two special
    // values.
    const Case cases[] = {
        {Fmt("%5.1f", 2.25), "  2.3"},
        {Fmt("%f", 1.0), "1.000"},
        {Fmt("%f", 0.5), "0.500"},
        {Fmt("%f", -0.25), "-0.250"},
        {Fmt("%.2f", 1234.5), "1234.50"},
        {Fmt("%.0f", 2.5), "3"},
        {Fmt("%.0f", 0.7), "1"},
        {Fmt("%#.0f", 2.0), "2."},
        {Fmt("%.2f", 9.999), "10.00"},
        {Fmt("%.1f", 0.96), "1.0"},
        {Fmt("%f", 1000.0), "1000.000"},
        {Fmt("%+.1f", 3.0), "+3.0"},
        {Fmt("%08.2f", -3.5), "-0003.50"},
        {Fmt("%-8.2f|", 3.5), "3.50    |"},
        {Fmt("%.*f", 1, 2.25), "2.3"},
        {Fmt("%.*f", -1, 2.25), "2.250"},
        {Fmt("%e", 1500.0), "1.500e+003"},
        {Fmt("%E", 0.00125), "1.250E-003"},
        {Fmt("%g", 1500.0), "1.500e+003"},
        {Fmt("%G", 2.0), "2.000E+000"},
        {Fmt("%e", 0.0), "0.000e+000"},
        {Fmt("%.1e", -25.0), "-2.5e+001"},
        {Fmt("%$.2f", 1234.5), "1,234.50"},
        {Fmt("%$.0f", 123456789.0), "123,456,789"},
        {Fmt("%f", static_cast<double>(INFINITY)), "1.#INF "},
        {Fmt("%f", static_cast<double>(-INFINITY)), "-1.#INF"},
        {Fmt("%f", static_cast<double>(NAN)), "1.#QNAN"},
    };
    ExpectCases(cases, std::size(cases));
}

TEST(bPrintf, LocaleChangesPointAndSeparator)
{
    LocaleScope scope;
    // The arguments are decimal point, group separator and group size.
    bPrintfSetLocaleInfo(',', '.', 3);
    EXPECT_EQ(Fmt("%$.2f", 1234.5), "1.234,50");
    // Without $ the locale is ignored altogether: the point stays a dot.
    EXPECT_EQ(Fmt("%.2f", 1234.5), "1234.50");
    EXPECT_EQ(Fmt("%$d", 1234567), "1.234.567");
    bPrintfSetLocaleInfo('.', ' ', 4);
    // Groups are counted from the right, so seven digits in fours split as 3 + 4.
    EXPECT_EQ(Fmt("%$d", 1234567), "123 4567");
    // A group size of zero turns grouping off even when $ asks for it.
    bPrintfSetLocaleInfo('.', ',', 0);
    EXPECT_EQ(Fmt("%$d", 1234567), "1234567");
}

TEST(bPrintf, FixedPointAndVectors)
{
    const float v3[3] = {1.0f, 2.0f, 3.0f};
    const float v2[2] = {1.25f, -2.0f};
    const float v4[4] = {0.0f, 1.0f, 2.0f, 3.0f};
    // %z reads a 16.16 value with two decimals by default: 0x18000 / 65536 is 1.5, and 0x1FFFF,
    // just under 2, rounds up to 2.00. The digit after v is the component count; width and
    // precision apply to each component, eight and two by default. A count of five prints nothing,
    // and the text after it still follows.
    const Case cases[] = {
        {Fmt("%z", 0x18000), "1.50"},
        {Fmt("%z", -0x18000), "-1.50"},
        {Fmt("%z", 0), "0.00"},
        {Fmt("%z", 0x1FFFF), "2.00"},
        {Fmt("%.3z", 0x4000), "0.250"},
        {Fmt("%.0z", 0x18000), "2"},
        {Fmt("%.0z", 0x30000), "3"},
        {Fmt("%+z", 0x10000), "+1.00"},
        {Fmt("%z", INT32_MIN), "-32768.00"},
        {Fmt("%v3", v3), "[    1.00,    2.00,    3.00]"},
        {Fmt("%5.1v2", v2), "[  1.3, -2.0]"},
        {Fmt("%.0v4|", v4), "[0,1,2,3]|"},
        {Fmt("%v5|", v3), "|"},
    };
    ExpectCases(cases, std::size(cases));
}

TEST(bPrintf, TextCharactersAndSpecials)
{
    // Starts at a value %n cannot store, so the check after the table fails if nothing was
    // written.
    int produced = -1;
    // An unknown letter such as q prints itself. B, C, S, t, w and y print nothing and must not
    // fetch an argument, since none is passed.
    const Case cases[] = {
        {Fmt("%s", static_cast<const char*>(nullptr)), "(null)"},
        {Fmt("%.2s", "abc"), "ab"},
        {Fmt("%-4s|", "ab"), "ab  |"},
        {Fmt("%4s", "ab"), "  ab"},
        {Fmt("%c%3c", 'A', 'B'), "A  B"},
        {Fmt("100%%"), "100%"},
        {Fmt("%q"), "q"},
        {Fmt("a%Bb%Cc%Sd%te%wf%y"), "abcdef"},
        {Fmt("abc%n!", &produced), "abc!"},
    };
    ExpectCases(cases, std::size(cases));
    // %n stores the characters produced before it: abc counts, the later ! does not.
    EXPECT_EQ(produced, 3);
}

TEST(bPrintf, BoundedFormsNeverPassTheirCapacity)
{
    char buffer[16];
    // The # fill makes a write beyond the capacity visible.
    std::memset(buffer, '#', sizeof(buffer));
    // The capacity includes the terminator, so 4 leaves three digits. The result is the stored
    // length, not the full length of 5 that C's snprintf would return.
    EXPECT_EQ(bSNPrintf(buffer, 4, "%d", 12345), 3);
    EXPECT_STREQ(buffer, "123");
    EXPECT_EQ(buffer[4], '#');

    std::memset(buffer, '#', sizeof(buffer));
    // With zero or negative capacity not even a terminator is written.
    EXPECT_EQ(bSNPrintf(buffer, 0, "%d", 12345), 0);
    EXPECT_EQ(bSNPrintf(buffer, -3, "%d", 12345), 0);
    EXPECT_EQ(buffer[0], '#');

    EXPECT_EQ(bSNPrintf(buffer, 1, "%d", 12345), 0);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[1], '#');

    std::memset(buffer, '#', sizeof(buffer));
    // The cut falls inside the padding: five of the ten columns fit, and the bar and second number
    // are dropped.
    EXPECT_EQ(bSNPrintf(buffer, 6, "%-10s|%10d", "ab", 5), 5);
    EXPECT_STREQ(buffer, "ab   ");
    EXPECT_EQ(buffer[6], '#');

    EXPECT_EQ(bSPrintf(buffer, "%s-%d", "ab", 42), 5);
    EXPECT_STREQ(buffer, "ab-42");
}

TEST(bPrintf, LongConversionsAreCutToTheirBuffer)
{
    // 1e300 has 301 integer digits, so the 64-character cut comes before the decimal point.
    const std::string big = Fmt("%f", 1e300);
    EXPECT_EQ(big.size(), 64u);
    EXPECT_EQ(big.find_first_not_of("0123456789"), std::string::npos);

    const std::string top = Fmt("%.0f", DBL_MAX);
    EXPECT_EQ(top.size(), 64u);
    EXPECT_EQ(top.substr(0, 15), "179769313486231");

    const std::string precise = Fmt("%.200f", 1.0);
    EXPECT_EQ(precise.size(), 64u);
    EXPECT_EQ(precise.substr(0, 5), "1.000");

    // The limit also holds for digits demanded by precision in integer and fixed-point
    // conversions.
    EXPECT_EQ(Fmt("%.100d", 5).size(), 64u);
    EXPECT_EQ(Fmt("%.100z", 0x8000).size(), 64u);
}

namespace {

// Receiver appends, so text delivered in several pieces is still compared whole; it must be
// cleared before each output.
std::string gReceived;
int gReceivedChannel = -1;
int gReceiverCalls = 0;

bool Receiver(int channel, const char* text)
{
    gReceived += text;
    gReceivedChannel = channel;
    ++gReceiverCalls;
    return true;
}

int OutputToTerminal(int channel, const char* format, ...)
{
    bOutputInfo info = {nullptr, 0, true, channel};
    va_list args;
    va_start(args, format);
    const int count = _bOutput(&info, format, args);
    va_end(args);
    return count;
}

}  // namespace

TEST(bPrintf, TerminalModeFeedsTheBufferedChannelAndFlushes)
{
    gReceived.clear();
    gReceiverCalls = 0;
    bSetUserPutStringFunction(Receiver);
    EnableReleasePrintf = 1;

    EXPECT_EQ(OutputToTerminal(5, "lap %d of %d", 2, 3), 10);
    EXPECT_EQ(gReceived, "lap 2 of 3");
    EXPECT_EQ(gReceivedChannel, 5);
    // One call for ten characters shows that they were gathered before delivery, and the zero
    // position below shows that none stay pending.
    EXPECT_EQ(gReceiverCalls, 1);
    EXPECT_EQ(bPutCharBufferPos, 0);

    // Terminal output has no capacity: every character goes out and counts.
    gReceived.clear();
    // 199 blanks and one digit: the 64-character limit applies to converted digits, not to width
    // padding.
    EXPECT_EQ(OutputToTerminal(1, "%200d", 1), 200);
    EXPECT_EQ(gReceived.size(), 200u);

    // Later tests must not find Receiver still installed.
    EnableReleasePrintf = 0;
    bSetUserPutStringFunction(nullptr);
}
