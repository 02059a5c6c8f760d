// Name hashes: the worked values that stored data depends on.
#include <gtest/gtest.h>

#include "core/hash/QvHash.h"
#include "core/hash/UCrc32.h"
#include "core/hash/bStringHash.h"

namespace EventSys {
// Carries a finished hash, which UCrc32 must take over without hashing it again.
struct Hash32 {
    unsigned int Value;
};
}  // namespace EventSys

namespace {

struct HashCase {
    const char* text;
    // Expected results in the order of the checks in WorkedValues: case-sensitive, upper-cased,
    // stringhash32 and the 32-bit qv form.
    unsigned int bString, bUpper, string32, qv;
};

// The first column follows hash * 33 + character, starting from 0xFFFFFFFF. For "car" that gives
// 66, then 2275, then 75189, which is 0x125B5. Both spellings of car share the second column,
// which equals the plain hash of "CAR".
const HashCase kCases[] = {
    {"", 0xFFFFFFFFu, 0xFFFFFFFFu, 0x00000000u, 0x84222325u},
    {"car", 0x000125B5u, 0x00009955u, 0xA13753EBu, 0x4D18D79Du},
    {"CAR", 0x00009955u, 0x00009955u, 0x336FCACFu, 0x6D68BC7Du},
    {"default", 0x1883E244u, 0x2C420D64u, 0xEEC2271Au, 0xA535BC78u},
};

TEST(NameHash, WorkedValues)
{
    for (const HashCase& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(bStringHash(c.text), c.bString);
        EXPECT_EQ(bStringHashUpper(c.text), c.bUpper);
        EXPECT_EQ(stringhash32(c.text), c.string32);
        // Only the low half of the 64-bit start value is passed, since this form works on 32 bits.
        EXPECT_EQ(qv::QvHash32String(c.text, static_cast<unsigned int>(qv::QVHASH64_INIT)), c.qv);
    }
}

TEST(NameHash, SeedsChainTexts)
{
    EXPECT_EQ(bStringHash("foobar"), 0xA90B1F38u);
    // The hash is the whole state, so using the result for "foo" as the seed continues as if the
    // texts were joined.
    EXPECT_EQ(bStringHash("bar", bStringHash("foo")), 0xA90B1F38u);
    EXPECT_EQ(bStringHashUpper("BAR", bStringHashUpper("foo")), bStringHashUpper("FooBar"));
    EXPECT_EQ(bStringHash("", 0x1234u), 0x1234u);
}

// "[" and "{" are 0x20 apart, just like the two cases of a letter, so folding by clearing that bit
// alone would wrongly merge them.
TEST(NameHash, UpperIgnoresCaseOfLettersOnly)
{
    EXPECT_EQ(bStringHashUpper("car"), 0x00009955u);
    EXPECT_EQ(bStringHashUpper("Car"), 0x00009955u);
    // Punctuation between the letter ranges is not folded.
    EXPECT_NE(bStringHashUpper("["), bStringHashUpper("{"));
}

TEST(NameHash, HighBytesSignedOnlyInUpperForm)
{
    const char e9[] = {static_cast<char>(0xE9), 0};
    // Read as unsigned, 0xE9 is 233, and -33 + 233 is 200, or 0xC8. Read as signed it is -23,
    // giving -56, or 0xFFFFFFC8.
    EXPECT_EQ(bStringHash(e9), 0x000000C8u);
    EXPECT_EQ(bStringHashUpper(e9), 0xFFFFFFC8u);
}

TEST(NameHash, Lookup2BlocksAndTails)
{
    EXPECT_EQ(stringhash32("abcdefghijklm"), 0xEE05AAE8u);  // one block and a 1-byte tail
    // A 12-byte text runs one block and an empty tail: the same as its length form.
    EXPECT_EQ(stringhash32("abcdefghijkl"), stringhash32("abcdefghijkl", 12));
    EXPECT_EQ(stringhash32("abcdefghijkl"), hash32(reinterpret_cast<const unsigned char*>("abcdefghijkl"), 12, 0xABCDEF00u));
    EXPECT_NE(stringhash32("abcdefghijkl"), stringhash32("abcdefghijk"));
    // Every tail length gives its own key.
    const char* text = "0123456789abcdefghijklmnop";
    // Each length is compared with the one before it, from 13 against 12 up to 25 against 24,
    // which passes through the change from an 11-byte tail to a second full block.
    for (unsigned int n = 13; n < 26; ++n) EXPECT_NE(stringhash32(text, n), stringhash32(text, n - 1)) << n;
}

TEST(NameHash, NullAndEmptyGiveNullKey)
{
    EXPECT_EQ(stringhash32(static_cast<const char*>(nullptr)), 0u);
    EXPECT_EQ(stringhash32(""), 0u);
    // A null text gives the null key even with a length, and a zero length does so even with a
    // text.
    EXPECT_EQ(stringhash32(nullptr, 4), 0u);
    EXPECT_EQ(stringhash32("abc", 0), 0u);
    EXPECT_EQ(UCrc32(""), UCrc32::kNull);
    EXPECT_EQ(UCrc32(static_cast<const char*>(nullptr)), UCrc32::kNull);
    EXPECT_EQ(UCrc32::kNull.mCRC, 0u);
}

TEST(NameHash, LengthFormHashesEmbeddedZeros)
{
    // The array has no terminator, so it may only be passed together with a length.
    const char withZero[] = {'a', 0, 'b'};
    EXPECT_NE(stringhash32(withZero, 3), stringhash32(withZero, 1));
    EXPECT_NE(stringhash32(withZero, 3), stringhash32("a"));
    EXPECT_EQ(stringhash32(withZero, 1), stringhash32("a"));
}

TEST(NameHash, UCrc32Construction)
{
    EXPECT_EQ(UCrc32("default").mCRC, 0xEEC2271Au);
    // A number is taken as the key itself and is not hashed.
    EXPECT_EQ(UCrc32(0x12345678u).mCRC, 0x12345678u);
    const UCrc32 key("car");
    const UCrc32 copy(key);
    EXPECT_EQ(copy, key);
    EXPECT_NE(copy, UCrc32("CAR"));
    const EventSys::Hash32 eventKey = {0xCAFEF00Du};
    EXPECT_EQ(UCrc32(eventKey).mCRC, 0xCAFEF00Du);
}

}  // namespace

#include <string>

#include "core/hash/bFileNameHash.h"

namespace {

TEST(FileNameHash, UpperCaseWithBackslashes)
{
    EXPECT_EQ(bFileGetFilenameHash("global/globalb.lzc"), bStringHash("GLOBAL\\GLOBALB.LZC"));
    EXPECT_EQ(bFileGetFilenameHash("Tracks\\Stream.bun"), bFileGetFilenameHash("TRACKS/STREAM.BUN"));
    EXPECT_EQ(bFileGetFilenameHash(""), 0xFFFFFFFFu);
}

TEST(FileNameHash, OverlongNamesAreCutAt167Characters)
{
    const std::string longest(167, 'a');
    EXPECT_EQ(bFileGetFilenameHash(longest.c_str()), bStringHash(std::string(167, 'A').c_str()));
    // Characters past the 167th never reach a buffer and do not change the key.
    const std::string overlong = longest + "/more/and/more" + std::string(4000, 'z');
    EXPECT_EQ(bFileGetFilenameHash(overlong.c_str()), bFileGetFilenameHash(longest.c_str()));
    // One character fewer changes the key, so the 167th character still counts and the cut is not
    // made earlier.
    EXPECT_NE(bFileGetFilenameHash(std::string(166, 'a').c_str()), bFileGetFilenameHash(longest.c_str()));
}

}  // namespace
