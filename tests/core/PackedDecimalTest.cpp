// Tests of the packed decimals and of the number-to-name lookup.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/PackedDecimal.h"
#include "core/StringToNumber.h"

namespace {

using Fixed = FixedPoint<unsigned short, 10, 2>;
using Float = FloatingPoint<short, 10, 3, 5, 11>;

TEST(PackedDecimal, Powers)
{
    EXPECT_EQ(RaiseToPower<10>(0), 1);
    EXPECT_EQ(RaiseToPower<10>(1), 10);
    EXPECT_EQ(RaiseToPower<10>(2), 100);
    EXPECT_EQ(RaiseToPower<10>(5), 100000);
    // The largest power of ten that fits a 32-bit int.
    EXPECT_EQ(RaiseToPower<10>(9), 1000000000);
    EXPECT_EQ(Fixed::GetScale(), 100);
    EXPECT_EQ(Float::GetNormalizedLower(), 100);
    // The upper bound is exclusive: three-digit mantissas run from 100 to 999.
    EXPECT_EQ(Float::GetNormalizedUpper(), 1000);
}

TEST(PackedDecimal, FixedPoint)
{
    const Fixed f(1.234f);
    // 1.234 * 100 is 123.4, and the fraction is dropped.
    EXPECT_EQ(f.mWord, 123);
    EXPECT_FLOAT_EQ(static_cast<float>(f), 1.23f);
    EXPECT_EQ(Fixed(0.0f).mWord, 0);
    // 60050 is above 32767, so this value relies on the unsigned storage type.
    EXPECT_EQ(Fixed(600.5f).mWord, 60050);
    EXPECT_EQ(Fixed(0.019f).mWord, 1);  // truncated
    EXPECT_EQ(Fixed(655.36f).mWord, 0);  // the low 16 bits
}

TEST(PackedDecimal, FloatingPoint)
{
    struct Case {
        float in;
        int exp, man;
        float out;
    };
    // A value reads back as man * 10^exp. 1234.5 is scaled to 123.45 with exponent 1, cut to 123
    // and returned as 1230. 999.9 is cut to 999, because rounding up to 1000 would leave the
    // mantissa range.
    const Case cases[] = {
        {0.0f, 0, 0, 0.0f},        {-2.5f, -2, -250, -2.5f}, {1234.5f, 1, 123, 1230.0f},
        {1.5f, -2, 150, 1.5f},      {12345.0f, 2, 123, 12300.0f}, {999.9f, 0, 999, 999.0f},
        {100.0f, 0, 100, 100.0f},   {-0.0042f, -5, -420, -0.0042f}, {7.0f, -2, 700, 7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        const Float f(c.in);
        EXPECT_EQ(f.GetExp(), c.exp);
        EXPECT_EQ(f.GetMan(), c.man);
        EXPECT_FLOAT_EQ(static_cast<float>(f), c.out);
    }
    EXPECT_EQ(Float(0.0f).mWord, 0);
    // Fields: exponent in bits 15-11, mantissa in bits 10-0.
    EXPECT_EQ(static_cast<unsigned short>(Float(1234.5f).mWord), (1u << 11) | 123u);
    // Both fields are two's complement: -2 in five bits is 30, and -250 in eleven bits is 1798.
    EXPECT_EQ(static_cast<unsigned short>(Float(-2.5f).mWord), ((32u - 2u) << 11) | (2048u - 250u));
    // The ends of the exponent range read back without integer overflow.
    EXPECT_NEAR(static_cast<float>(Float(1.23e-14f)), 1.23e-14f, 1e-16f);
    EXPECT_EQ(Float(1.23e-14f).GetExp(), -16);
    EXPECT_NEAR(static_cast<float>(Float(4.56e17f)), 4.56e17f, 1e15f);
    // -16 and 15 are the limits of a signed five-bit exponent.
    EXPECT_EQ(Float(4.56e17f).GetExp(), 15);
}

// A table of `count` entries numbered from `first` in steps of `step`.
struct Table {
    // The entries point into these strings, so all names are in place before the first entry is
    // made; a later reallocation could leave those pointers dangling.
    std::vector<std::string> names;
    std::vector<StringToNumberEntry> entries;
    Table(int count, int first, int step)
    {
        names.reserve(count);
        // Names count downwards, so the first of 30 is "name30" and the table does not start out
        // sorted by name.
        for (int i = 0; i < count; ++i) names.push_back("name" + std::to_string(count - i));
        for (int i = 0; i < count; ++i) entries.push_back({first + i * step, names[i].c_str()});
        // The null string marks the end of the table.
        entries.push_back({0, nullptr});
    }
};

TEST(StringToNumber, SmallTablesAreSearchedInOrder)
{
    // 30 entries are still searched in place; the next test uses 31, which is where the sorted
    // copies begin.
    Table t(30, 1000, -3);
    // Entry 9 has the number 1000 - 27 = 973. Entry 5 now shares it, so the lookup must give
    // "name25" from entry 5.
    t.entries[5].number = t.entries[9].number;  // duplicate: the first wins
    StringToNumber s(t.entries.data());
    EXPECT_EQ(s.numItems, 30);
    EXPECT_EQ(s.string_sorted_table, nullptr);
    EXPECT_EQ(s.number_sorted_table, nullptr);
    EXPECT_STREQ(s.ConvertNumberToString(1000), "name30");
    EXPECT_STREQ(s.ConvertNumberToString(t.entries[9].number), "name25");
    EXPECT_EQ(s.ConvertNumberToString(1001), nullptr);
    // Without a sorted copy, BinarySearch reports -1 even for a number that the table contains.
    EXPECT_EQ(s.BinarySearch(1000), -1);
}

TEST(StringToNumber, LargeTablesUseSortedCopies)
{
    Table t(31, 50, -7);
    // The difference between these two numbers overflows an int, so comparing by subtraction would
    // misplace them.
    t.entries[0].number = INT_MAX;  // far apart: must still sort correctly
    t.entries[1].number = INT_MIN;
    StringToNumber s(t.entries.data());
    EXPECT_EQ(s.numItems, 31);
    ASSERT_NE(s.number_sorted_table, nullptr);
    // The two copies lie back to back, with the one sorted by number after the 31 entries sorted
    // by name.
    EXPECT_EQ(s.number_sorted_table, s.string_sorted_table + 31);
    for (int i = 1; i < 31; ++i) {
        EXPECT_LT(s.number_sorted_table[i - 1].number, s.number_sorted_table[i].number);
        EXPECT_LT(std::string(s.string_sorted_table[i - 1].string), std::string(s.string_sorted_table[i].string));
    }
    for (int i = 0; i < 31; ++i) {
        // Compares pointers and not texts: the lookup must return the very string that the table
        // holds.
        EXPECT_EQ(s.ConvertNumberToString(t.entries[i].number), t.entries[i].string) << i;
    }
    EXPECT_EQ(s.ConvertNumberToString(51), nullptr);
    EXPECT_EQ(s.BinarySearch(51), -1);
    EXPECT_EQ(s.number_sorted_table[s.BinarySearch(INT_MIN)].number, INT_MIN);
}

TEST(StringToNumber, EmptyTable)
{
    // The number 7 stands in the end marker, so looking it up must still find nothing.
    const StringToNumberEntry empty[] = {{7, nullptr}};
    StringToNumber s(empty);
    EXPECT_EQ(s.numItems, 0);
    EXPECT_EQ(s.ConvertNumberToString(7), nullptr);
    EXPECT_EQ(s.ConvertNumberToString(0), nullptr);
}

}  // namespace
