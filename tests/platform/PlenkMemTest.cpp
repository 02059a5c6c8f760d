// Tests of the platform package's memory copy and fill, the little-endian reader and the string compare.
#include "platform/PlenkMem.h"
#include "platform/PlenkString.h"

#include <gtest/gtest.h>
#include <cstring>
#include "core/CoreTypes.h"

// Checks MEM_copy against memcpy and MEM_fill against memset at varied offsets and lengths, then
// MEM_clear, geti and stricmp against fixed values. Both buffers get the same background first and
// are compared whole, so a stray write outside the range fails just like a wrong byte inside it.
// The tests share no state.
TEST(PlenkMem, CopyMatchesAPlainCopyForEveryAlignment)
{
    alignas(16) u8 source[64];
    // Seven is odd, so the 64 values differ modulo 256 and a byte copied from the wrong offset
    // shows up.
    for (int i = 0; i < 64; ++i) source[i] = static_cast<u8>(i * 7 + 1);

    for (int srcOffset = 0; srcOffset < 4; ++srcOffset) {
        for (int dstOffset = 0; dstOffset < 4; ++dstOffset) {
            for (int n = 0; n <= 41; ++n) {
                alignas(16) u8 dst[64];
                alignas(16) u8 expected[64];
                std::memset(dst, 0xCC, sizeof(dst));
                std::memset(expected, 0xCC, sizeof(expected));
                std::memcpy(expected + dstOffset, source + srcOffset, n);
                MEM_copy(dst + dstOffset, source + srcOffset, n);
                ASSERT_EQ(std::memcmp(dst, expected, sizeof(dst)), 0)
                    << "src +" << srcOffset << " dst +" << dstOffset << " n " << n;
            }
        }
    }
}

TEST(PlenkMem, FillWritesWholeWordsAndStaysInRange)
{
    alignas(16) u32 words[12];
    std::memset(words, 0, sizeof(words));
    // The length is in bytes: 40 bytes are words 1 to 10, with words 0 and 11 as guards.
    MEM_fill(words + 1, 0xDEADBEEF, 40);
    EXPECT_EQ(words[0], 0u);
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(words[i], 0xDEADBEEFu) << i;
    EXPECT_EQ(words[11], 0u);

    // A repeated byte fills uniformly from any start, for any length.
    for (int offset = 0; offset < 32; ++offset) {
        for (int n = 0; n <= 70; ++n) {
            alignas(32) u8 dst[128];
            alignas(32) u8 expected[128];
            std::memset(dst, 0x11, sizeof(dst));
            std::memset(expected, 0x11, sizeof(expected));
            std::memset(expected + offset, 0x5A, n);
            MEM_fill(dst + offset, 0x5A5A5A5A, n);
            ASSERT_EQ(std::memcmp(dst, expected, sizeof(dst)), 0) << "offset " << offset << " n " << n;
        }
    }

    u8 bytes[8];
    std::memset(bytes, 0xFF, sizeof(bytes));
    MEM_clear(bytes + 1, 6);
    EXPECT_EQ(bytes[0], 0xFF);
    for (int i = 1; i < 7; ++i) EXPECT_EQ(bytes[i], 0);
    EXPECT_EQ(bytes[7], 0xFF);
}

TEST(PlenkMem, LittleEndianReader)
{
    const u8 bytes[5] = {0x01, 0x02, 0x03, 0x04, 0x05};
    EXPECT_EQ(geti(bytes, 1), 0x01u);
    EXPECT_EQ(geti(bytes, 2), 0x0201u);
    EXPECT_EQ(geti(bytes, 3), 0x030201u);
    EXPECT_EQ(geti(bytes, 4), 0x04030201u);
    // Widths outside 1 to 4 give 0.
    EXPECT_EQ(geti(bytes, 5), 0u);
    EXPECT_EQ(geti(bytes, 0), 0u);
}

TEST(PlenkString, CaseInsensitiveCompare)
{
    EXPECT_LT(stricmp("ABC", "abd"), 0);
    EXPECT_EQ(stricmp("abc", "ABC"), 0);
    EXPECT_GT(stricmp("abc", "ab"), 0);
    EXPECT_LT(stricmp("", "a"), 0);
    // '[' is 0x5B, below 'a' (0x61) but above 'A' (0x41), so folding to upper case would flip the
    // sign.
    EXPECT_LT(stricmp("[", "A"), 0);     // letters fold to lower case
    // 0xE9 is -23 as a signed char, below 'a' (97); unsigned it would be 233.
    EXPECT_LT(stricmp("\xE9", "a"), 0);  // high bytes compare as signed
    EXPECT_EQ(stricmp("x", "X"), 0);
    EXPECT_EQ(stricmp("B", "a"), 1);
}
