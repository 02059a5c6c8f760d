// Tests of the MD5 digest: known digests, the block boundary and its protocol.
#include "core/crypto/MD5.h"

#include <gtest/gtest.h>
#include <string>

namespace {

std::string Hex(const u8* raw)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        out += kDigits[raw[i] >> 4];
        out += kDigits[raw[i] & 15];
    }
    return out;
}

}  // namespace

TEST(MD5, KnownDigests)
{
    struct Case {
        int length;
        const char* digest;
    };
    // Runs of 'a': 55 bytes pad within one block, 56 need a second one.
    const Case cases[] = {
        {55, "ef1772b6dff9a122358552954ad0df65"},
        {56, "3b0c8ac703f828b04c6c197006d17218"},
        {64, "014842d480b571495a4a0363793f7367"},
        {1000, "cabe45dcc9ae5b66ba86600cca6b8ba8"},
    };
    for (const Case& c : cases) {
        const std::string text(c.length, 'a');
        MD5 md5;
        md5.Reset();
        md5.Update(text.data(), c.length);
        ASSERT_NE(md5.GetRaw(), nullptr);
        EXPECT_EQ(Hex(md5.GetRaw()), c.digest) << c.length;
        EXPECT_STREQ(md5.strMD5, c.digest) << c.length;
    }
}

TEST(MD5, AbcGivesTheRfcDigestAsTextAndBytes)
{
    MD5 md5;
    md5.Reset();
    md5.Update("abc", 3);
    const u8* raw = md5.GetRaw();
    ASSERT_NE(raw, nullptr);
    EXPECT_STREQ(md5.strMD5, "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(raw[0], 0x90);
    EXPECT_EQ(raw[15], 0x72);

    // A negative length feeds a zero-terminated text.
    MD5 text;
    text.Reset();
    text.Update("abc", -1);
    ASSERT_NE(text.GetRaw(), nullptr);
    EXPECT_STREQ(text.strMD5, "900150983cd24fb0d6963f7d28e17f72");
}

TEST(MD5, FiftyFiveBytesFinishInOneBlockFiftySixInTwo)
{
    // Finishing appends the padding and length to the count, so the count
    // afterwards is the number of blocks transformed times 64.
    for (int length : {55, 56}) {
        const std::string text(length, 'x');
        MD5 md5;
        md5.Reset();
        md5.Update(text.data(), length);
        md5.GetRaw();
        EXPECT_EQ(md5.uCount, length == 55 ? 64u : 128u) << length;
    }
}

TEST(MD5, NothingFedGivesNoDigest)
{
    MD5 md5;
    md5.Reset();
    EXPECT_EQ(md5.GetRaw(), nullptr);
    EXPECT_FALSE(md5.computed);
    md5.Update("", 0);
    EXPECT_EQ(md5.GetRaw(), nullptr);
}

TEST(MD5, FeedingAFinishedDigestStartsANewOne)
{
    u8 bytes[16];
    for (int i = 0; i < 16; ++i) bytes[i] = u8(i);
    MD5 md5;
    md5.Reset();
    md5.Update("abc", 3);
    md5.GetRaw();
    md5.Update(bytes, 16);
    ASSERT_NE(md5.GetRaw(), nullptr);
    EXPECT_STREQ(md5.strMD5, "1ac1ef01e96caf1be0d329331a4fc2a8");

    // Portions give the same digest as one piece.
    MD5 pieces;
    pieces.Reset();
    pieces.Update(bytes, 5);
    pieces.Update(bytes + 5, 11);
    ASSERT_NE(pieces.GetRaw(), nullptr);
    EXPECT_STREQ(pieces.strMD5, "1ac1ef01e96caf1be0d329331a4fc2a8");
}
