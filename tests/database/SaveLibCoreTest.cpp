// The save library's core: memory rounding, wildcards, path splitting and
// the player texts with their arguments.
#include "database/SaveLibFixture.h"

#include "database/savelib/memcard_utilities.h"

// Inside the library's namespace its own names come first, before the
// game-facing ones other test files bring in.
namespace Plenkmc {
using namespace savelib_test;

namespace {

TEST(SaveLibMemoryTest, RequestsAreRoundedDownToThirtyTwoBytesPlusThirtyTwo)
{
    CountingAllocator allocator;
    SetMemAllocator(&allocator);
    // The size is cut to a multiple of 32 and 32 is added: 16383 becomes 16352 + 32 = 16384, while
    // 16384, already a multiple, becomes 16416.
    const struct { int size; size_t asked; } cases[] = {{0, 32}, {28, 32}, {32, 64}, {16384, 16416}, {16383, 16384}};
    for (const auto& c : cases) {
        void* p = AllocateMem("block", c.size, 32, 0, 0);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(allocator.sizes.back(), c.asked) << c.size;
        FreeMem(p);
    }
    // A negative size must give null without taking a block; one handed out here would leave live
    // at 1 in the next check.
    EXPECT_EQ(AllocateMem("block", -1, 32, 0, 0), nullptr);
    EXPECT_EQ(allocator.live, 0);
    SetMemAllocator(nullptr);
}

TEST(SaveLibMemoryDeathTest, WithoutAnAllocatorTheLibraryHalts)
{
    // The allocator is global to the library, so one set by an earlier test has to be cleared for
    // the halt to happen.
    SetMemAllocator(nullptr);
    EXPECT_DEATH(AllocateMem("block", 16, 32, 0, 0), "gAllocator != NULL");
}

TEST(SaveLibNamesTest, WildcardsMatchAsTheGameNamesItsFiles)
{
    // A # needs a digit, a ? needs a character, and a leading ~ inverts the rest of the pattern.
    // The last row needs a retry: *abd first meets ab at the start of abcabd, fails on the c, and
    // must go on to the second ab.
    const struct { const char* name; const char* pattern; bool match; } cases[] = {
        {"", "*", true},          {"GPR_ZYLP", "*", true}, {"A", "", false},         {"", "", true},
        {"abc", "a?c", true},     {"ac", "a?c", false},    {"ABC", "abc", false},    {"abc", "abc", true},
        {"UPR_3", "UPR_#", true}, {"UPR_X", "UPR_#", false}, {"UPR_", "UPR_#", false},
        {"GBPsave", "~GBP*", false}, {"GPR_ZYLP", "~GBP*", true}, {"", "~GBP*", true},
        {"sub/GPR_ZYLP", "sub/G*", true}, {"sub/XPR", "sub/G*", false}, {"abcabd", "*abd", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlenkmcUtils::Wildcard(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
    }
}

TEST(SaveLibNamesTest, SplitPathCutsAtTheLastSlash)
{
    // Without a slash the folder comes out empty, and so it does for /file: the slash itself goes
    // into neither part.
    const struct { const char* path; const char* dir; const char* name; } cases[] = {
        {"dir/sub/file", "dir/sub", "file"}, {"file", "", "file"}, {"dir/", "dir", ""}, {"/file", "", "file"}};
    for (const auto& c : cases) {
        char dir[64], name[64];
        PlenkmcUtils::SplitPath(c.path, dir, name);
        EXPECT_STREQ(dir, c.dir) << c.path;
        EXPECT_STREQ(name, c.name) << c.path;
    }
}

class SaveLibTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Texts().clear();
        Locale::SetLocaleGetStrCallback(TextOf);
    }
    void TearDown() override { Locale::SetLocaleGetStrCallback(nullptr); }
};

TEST_F(SaveLibTextTest, ArgumentsGoInAtTheirPlacesAndQuotesAreDropped)
{
    Texts()[1] = u"Need %1 %2";
    Texts()[2] = u"\"Saving\" %2 of %1";
    Texts()[3] = u"100%, %3 %9 %";
    Texts()[4] = u"%1:%2:%3";
    // The texts are fetched while the table is built and compared only afterwards. That works
    // because GetString cycles through five buffers; a sixth text fetched here would overwrite the
    // first row's.
    const struct { int id; std::string want; char16_t* got; } cases[] = {
        {1, "Need -3 blocks", Locale::GetString(1, "ds", -3, u"blocks")},
        {2, "Saving profile of 7", Locale::GetString(2, "ds", 7, u"profile")},
        // A % that names no supplied argument stands as written.
        {3, "100%, %3 %9 %", Locale::GetString(3, "d", 5)},
        // A pointer or character argument writes nothing.
        {4, "::-2147483648", Locale::GetString(4, "pcd", nullptr, 'x', -2147483647 - 1)},
    };
    for (const auto& c : cases) EXPECT_EQ(Narrow(c.got), c.want) << c.id;
    EXPECT_EQ(Locale::GetString(99, nullptr), nullptr);
    EXPECT_EQ(Locale::GetWstrLength(u"blocks"), 6);
    EXPECT_EQ(Locale::GetWstrLength(nullptr), 0);
}

TEST_F(SaveLibTextTest, TextsRotateThroughFiveBuffers)
{
    Texts()[1] = u"one";
    char16_t* first = Locale::GetString(1, nullptr);
    // The first call and these four take up the five buffers, so the call after them must come
    // back to the first.
    for (int i = 0; i < 4; ++i) EXPECT_NE(Locale::GetString(1, nullptr), first);
    EXPECT_EQ(Locale::GetString(1, nullptr), first);
}

TEST_F(SaveLibTextTest, ALongTextIsCutShortInsideItsBuffer)
{
    Texts()[1] = std::u16string(700, u'a') + u"%1";
    const std::u16string arg(700, u'b');
    char16_t* got = Locale::GetString(1, "s", arg.c_str());
    ASSERT_NE(got, nullptr);
    // The whole text would be 1400 units. It is cut one unit short of the buffer, which leaves
    // room for the terminator, and the argument is cut in the middle instead of being dropped.
    EXPECT_EQ(Locale::GetWstrLength(got), Locale::kBufferUnits - 1);
    EXPECT_EQ(got[699], u'a');
    EXPECT_EQ(got[700], u'b');
}

}  // namespace

}  // namespace Plenkmc
