// Tests of the base library's string routines, number parsing, wildcards and overlapped copy.
#include "core/Korb.hpp"

#include <gtest/gtest.h>
#include <cmath>
#include <cstring>

// Fixes the string routines' rules where they differ from the C library or where a caller could
// overrun: null arguments, counts that stop a copy early, partial numbers, empty search text and
// buffers that overlap. Most checks fill a buffer with a marker or use a small table, then compare
// both the result and the bytes that must stay untouched. The tests are independent of each other.
TEST(bString, ComparisonsFollowTheNullRulesAndSignedBytes)
{
    EXPECT_EQ(bStrCmp(nullptr, nullptr), 0);
    // Null sorts below the empty string, and two nulls are equal.
    EXPECT_EQ(bStrCmp(nullptr, ""), -1);
    EXPECT_EQ(bStrCmp("", nullptr), 1);
    EXPECT_EQ(bStrCmp("abc", "abc"), 0);
    EXPECT_LT(bStrCmp("abc", "abd"), 0);
    EXPECT_GT(bStrCmp("abcd", "abc"), 0);
    EXPECT_LT(bStrCmp("\x80", "a"), 0);  // bytes compare as signed

    EXPECT_EQ(bStrICmp("HeLLo", "hello"), 0);
    EXPECT_LT(bStrICmp("abc", "ABD"), 0);
    EXPECT_EQ(bStrICmp(nullptr, "x"), -1);

    EXPECT_EQ(bStrNCmp("abcd", "abce", 3), 0);
    EXPECT_NE(bStrNCmp("abcd", "abce", 4), 0);
    // The comparison ends at the terminator even though the count allows ten characters.
    EXPECT_EQ(bStrNCmp("ab", "ab", 10), 0);
    EXPECT_NE(bStrNCmp("ab", "abc", 10), 0);
    // Null is handled before the count, so a count of zero still reports a difference.
    EXPECT_EQ(bStrNCmp("x", nullptr, 0), 1);
    EXPECT_EQ(bStrNICmp("ABcd", "abCE", 3), 0);
    EXPECT_NE(bStrNICmp("ABcd", "abCE", 4), 0);
}

TEST(bString, Copies)
{
    char buffer[12];
    std::memset(buffer, 'x', sizeof(buffer));
    bStrNCpy(buffer, "abcdef", 3);  // n reached first: no terminator
    EXPECT_EQ(std::memcmp(buffer, "abcx", 4), 0);
    std::memset(buffer, 'x', sizeof(buffer));
    bStrNCpy(buffer, "ab", 5);  // stops after the terminator, no padding
    // C's strncpy would have zeroed the last two bytes; here they keep the marker.
    EXPECT_EQ(std::memcmp(buffer, "ab\0xx", 5), 0);

    // The size includes the terminator, so 4 keeps three characters. A null source below gives an
    // empty string.
    EXPECT_STREQ(bSafeStrCpy(buffer, "abcdef", 4), "abc");
    EXPECT_STREQ(bSafeStrCpy(buffer, nullptr, 4), "");
    EXPECT_STREQ(bSafeStrCpy(buffer, "ab", 4), "ab");

    EXPECT_STREQ(bStrCpy(buffer, "lap"), "lap");
    EXPECT_EQ(bStrLen(buffer), 3);
    EXPECT_EQ(bStrLen(static_cast<const char*>(nullptr)), 0);

    EXPECT_STREQ(bStrCat(buffer, "ab", "cd"), "abcd");
    // The destination may be the first source, which extends it in place.
    EXPECT_STREQ(bStrCat(buffer, buffer, "ef"), "abcdef");
    bStrCpy(buffer, "xy");
    // The destination may also be the second source: xy has to be moved before w is written over
    // its first byte.
    EXPECT_STREQ(bStrCat(buffer, "w", buffer), "wxy");
}

TEST(bString, CaseConversion)
{
    EXPECT_EQ(bToUpper('a'), 'A');
    EXPECT_EQ(bToUpper('z'), 'Z');
    // The brace follows z and the at sign precedes A in ASCII, so these check the ends of the
    // letter range.
    EXPECT_EQ(bToUpper('{'), '{');
    EXPECT_EQ(bToUpper(0xE9), 0xE9);
    EXPECT_EQ(bToLower('Q'), 'q');
    EXPECT_EQ(bToLower('@'), '@');
    char text[] = "Car_01.tga";
    bToUpper(text);
    EXPECT_STREQ(text, "CAR_01.TGA");
    bToLower(text);
    EXPECT_STREQ(text, "car_01.tga");
}

TEST(bString, StrToLong)
{
    // Parsing stops at the first character that does not fit, and blanks are not skipped. Only a
    // lowercase 0x starts hex, so 0X1F reads as 0. Values wrap at 32 bits: 4294967295 becomes -1.
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"0x1F", 31}, {"0xff", 255}, {"-12ab", -12}, {"0X1F", 0}, {"+7", 7}, {" 5", 0},
        {"4294967295", -1}, {"0xffffffff", -1}, {"0x-1", 0}, {"", 0}, {"-", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(bStrToLong(c.text), c.value) << c.text;
}

TEST(bString, StrToFloat)
{
    const char* text = "1.5e2x";
    const char* end = nullptr;
    EXPECT_EQ(bStrToFloat(text, &end), 150.0f);
    // Five characters are consumed, which leaves the end pointer on the x.
    EXPECT_EQ(end, text + 5);

    EXPECT_EQ(bStrToFloat("-2.5"), -2.5f);
    EXPECT_EQ(bStrToFloat("+3"), 3.0f);
    EXPECT_FLOAT_EQ(bStrToFloat("1e-2"), 0.01f);
    EXPECT_FLOAT_EQ(bStrToFloat("0.1"), 0.1f);
    EXPECT_FLOAT_EQ(bStrToFloat("12.75E1"), 127.5f);
    // Exponents beyond the float range end in infinity or zero.
    EXPECT_EQ(bStrToFloat("1e99999"), INFINITY);
    EXPECT_EQ(bStrToFloat("1e-99999"), 0.0f);

    const char* word = "abc";
    EXPECT_EQ(bStrToFloat(word, &end), 0.0f);
    // An end pointer equal to the start tells a failed parse from a real zero.
    EXPECT_EQ(end, word);
}

TEST(bString, Search)
{
    const char* text = "hello";
    EXPECT_EQ(bStrStr(text, "ll"), text + 2);
    EXPECT_EQ(bStrStr(text, "LL"), nullptr);
    // Empty search text is not found here, while bStrIStr below returns the start of the text,
    // unless that text is empty too.
    EXPECT_EQ(bStrStr(text, ""), nullptr);
    // The match begins at lo and must stop at the terminator.
    EXPECT_EQ(bStrStr(text, "lox"), nullptr);
    const char* upper = "HeLLo";
    EXPECT_EQ(bStrIStr(upper, "ll"), upper + 2);
    EXPECT_EQ(bStrIStr(upper, "lo"), upper + 3);
    EXPECT_EQ(bStrIStr(upper, ""), upper);
    EXPECT_EQ(bStrIStr("", ""), nullptr);
    EXPECT_EQ(bStrIStr(upper, "xyz"), nullptr);
}

TEST(bString, WildcardMatch)
{
    // Matching ignores case and must use up the whole name. A star has to be retried further on:
    // in *ab against aab, the first a matches but the next character is not b, so the match
    // restarts one character later.
    const struct {
        const char* pattern;
        const char* name;
        int match;
    } cases[] = {
        {"CAR_*.TGA", "car_01.tga", 1}, {"a?c", "abcd", 0},      {"a?c", "abc", 1},
        {"*", "", 1},                   {"*", "anything", 1},    {"a*b*c", "aXXbYYc", 1},
        {"a*b*c", "aXXbYY", 0},         {"", "", 1},             {"", "a", 0},
        {"abc", "ab", 0},               {"*.tga", "x.tga.bak", 0}, {"**a", "ba", 1},
        {"a*", "a", 1},                 {"*ab", "aab", 1},       {"?", "", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bMatchNameWithWildcard(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
    }
}

TEST(bString, SixteenBitStrings)
{
    unsigned short wide[8];
    bStrCpy(wide, "a\xE9");
    EXPECT_EQ(wide[0], 'a');
    EXPECT_EQ(wide[1], 0xFFE9);  // bytes widen as signed values
    EXPECT_EQ(wide[2], 0);
    EXPECT_EQ(bStrLen(wide), 2);
    EXPECT_EQ(bStrLen(static_cast<const unsigned short*>(nullptr)), 0);

    unsigned short copy[8];
    bStrCpy(copy, wide);
    EXPECT_EQ(copy[1], 0xFFE9);
    EXPECT_EQ(copy[2], 0);

    // The marker shows which units a bounded copy leaves alone.
    for (unsigned short& unit : copy) unit = 0x7777;
    bStrNCpy(copy, wide, 1);
    EXPECT_EQ(copy[0], 'a');
    // The count ran out first, so no terminator was written.
    EXPECT_EQ(copy[1], 0x7777);
    bStrNCpy(copy, "xyz", 2);
    EXPECT_EQ(copy[1], 'y');
    EXPECT_EQ(copy[2], 0x7777);
    bStrNCpy(copy, "q", 5);
    // The source ended first: its terminator is copied and the rest is not padded.
    EXPECT_EQ(copy[1], 0);
    EXPECT_EQ(copy[2], 0x7777);
}

TEST(bString, OverlappedCopyKeepsTheSourceContents)
{
    // Ten bytes are copied, so shifts under ten overlap in either direction, 10 just touches the
    // source's end and 15 is clear of it.
    for (int offset : {-7, -3, -1, 0, 1, 3, 7, 10, 15}) {
        // The highest write is 15 + 15 + 9 = 39, the last index.
        unsigned char buffer[40];
        for (int i = 0; i < 40; ++i) buffer[i] = static_cast<unsigned char>(i);
        unsigned char before[10];
        // The copy may overwrite its own source, so the expected bytes are saved first.
        std::memcpy(before, buffer + 15, 10);
        bOverlappedMemCpy(buffer + 15 + offset, buffer + 15, 10);
        EXPECT_EQ(std::memcmp(buffer + 15 + offset, before, 10), 0) << offset;
        // With a negative shift byte 14 belongs to the destination and does change.
        if (offset > 0) {
            EXPECT_EQ(buffer[14], 14) << offset;
        }
        // At a shift of 15 the byte after the destination would be index 40, outside the buffer.
        if (offset > 0 && offset < 15) {
            EXPECT_EQ(buffer[15 + offset + 10], 25 + offset) << offset;
        }
    }
}
