// The internal memory over a save folder: confined names, status records,
// atomic replacement, listings, quotas and forced results.
#include "host/nand/NAND.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each test gets its own temporary folder and drives the library against it. Results are checked
// twice over: by the library's answers, and by looking at the folder directly through
// std::filesystem and streams.
class NANDTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the X's in place, so the template has to be a writable array rather
        // than a pointer to a literal.
        char tmpl[] = "/tmp/zyl-nand-XXXXXX";
        base = mkdtemp(tmpl);
        // The save folder sits one level below the temporary one, so a name that climbed out of it
        // would land in base, where a test can see it and TearDown removes it.
        root = base / "save";
        // The library's state outlives a test: one of them ends with the storage marked missing,
        // and NANDInit below would fail if that were still set.
        NANDHostReset();
        NANDHostSetRoot(root.c_str());
        ASSERT_EQ(NANDInit(), NAND_RESULT_OK);
        char home[NAND_HOME_DIR_MAX];
        NANDGetHomeDir(home);
        // From here relative names resolve in the home directory, which is root on the host:
        // "GPR_ZYLP" is root/GPR_ZYLP.
        ASSERT_EQ(NANDChangeDir(home), NAND_RESULT_OK);
    }
    void TearDown() override
    {
        NANDHostReset();
        fs::remove_all(base);
    }
    // Returns the first failure among open, write and close, or the close's result. The file is
    // closed even after a failed write, so no handle stays open; a short write, whose count is not
    // negative, shows up through the close.
    s32 WriteWhole(const char* name, const std::string& text)
    {
        NANDFileInfo f;
        if (s32 r = NANDOpen(name, &f, NAND_ACCESS_RW)) return r;
        const s32 w = NANDWrite(&f, text.data(), static_cast<u32>(text.size()));
        const s32 c = NANDClose(&f);
        return w < 0 ? w : c;
    }
    // Reads the host's file without going through the library, so it sees what is really under
    // that name, not a write still in progress. A missing file reads as an empty string.
    std::string Contents(const char* name)
    {
        std::ifstream f(root / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    // Asks twice: with a null buffer for the number of entries, then for the names, which come
    // packed end to end, each with its terminator.
    std::vector<std::string> List(const char* dir)
    {
        u32 count = 0;
        EXPECT_EQ(NANDReadDir(dir, nullptr, &count), NAND_RESULT_OK);
        // A name has at most 12 characters, so 13 bytes hold it with its terminator. The extra
        // byte keeps the buffer from being empty when there are no entries, as data() could then
        // be null and the second call would look like another request for the count.
        std::vector<char> buf(count * 13 + 1);
        EXPECT_EQ(NANDReadDir(dir, buf.data(), &count), NAND_RESULT_OK);
        std::vector<std::string> names;
        // For "GPR_ZYLP" and "sub" the pointer moves on 9 bytes, then 4. A count of zero ends the
        // loop before anything is read.
        for (const char* p = buf.data(); count--; p += std::strlen(p) + 1) names.push_back(p);
        return names;
    }

    fs::path base, root;
};

TEST_F(NANDTest, NamesStayInsideTheFolder)
{
    fs::create_directory(base / "outside");
    fs::create_directory_symlink(base / "outside", root / "LINK");
    std::ofstream(base / "secret") << "x";
    fs::create_symlink(base / "secret", root / "LEAK");
    const struct { const char* name; s32 want; } cases[] = {
        {"GPR_ZYLP", NAND_RESULT_OK},
        {"./UPR_1", NAND_RESULT_OK},
        {"/title/zyl/data/UPR_2", NAND_RESULT_OK},
        {"ABCDEFGHIJKLM", NAND_RESULT_INVALID},  // 13 characters
        {"../escape", NAND_RESULT_INVALID},
        {"/tmp/escape", NAND_RESULT_INVALID},
        {"/title/zyl/dataX", NAND_RESULT_INVALID},
        {".hidden", NAND_RESULT_INVALID},
        {"LINK/inside", NAND_RESULT_ACCESS},
        {"GPR_ZYLP", NAND_RESULT_EXISTS},
        {"nodir/file", NAND_RESULT_NOEXISTS},
    };
    // The rows run in order on one folder: the second GPR_ZYLP exists only because the first row
    // made it. "dataX" shows that the home path must match by whole components, not as a mere
    // prefix.
    for (const auto& c : cases) EXPECT_EQ(NANDCreate(c.name, 0x30, 0), c.want) << c.name;
    NANDFileInfo f;
    // A link that leads out is refused for reading too, although its name is well formed.
    EXPECT_EQ(NANDOpen("LEAK", &f, NAND_ACCESS_READ), NAND_RESULT_ACCESS);
    EXPECT_EQ(NANDChangeDir("/tmp"), NAND_RESULT_INVALID);
    // An error code alone would not prove that nothing was written, so the places outside are
    // looked at as well.
    EXPECT_FALSE(fs::exists(base / "outside" / "inside"));
    EXPECT_FALSE(fs::exists(base / "escape"));
    // The refused change of directory left the current one as it was, so these relative names
    // still land in root.
    EXPECT_EQ(NANDCreateDir("sub", 0x30, 0), NAND_RESULT_OK);
    EXPECT_EQ(NANDCreate("sub/GPR_ZYLP", 0x30, 0), NAND_RESULT_OK);
    EXPECT_TRUE(fs::exists(root / "sub" / "GPR_ZYLP"));
}

TEST_F(NANDTest, StatusBytesLiveBesideTheEntry)
{
    NANDStatus status;
    EXPECT_EQ(NANDGetStatus("GPR_ZYLP", &status), NAND_RESULT_NOEXISTS);
    ASSERT_EQ(NANDCreate("GPR_ZYLP", 0x3C, 0x10), NAND_RESULT_OK);
    ASSERT_EQ(NANDGetStatus("GPR_ZYLP", &status), NAND_RESULT_OK);
    EXPECT_EQ(status.permission, 0x3C);
    EXPECT_EQ(status.attribute, 0x10);
    // The record is set as a whole, so the permission read above goes back along with the new
    // attribute.
    status.attribute = 0x08;
    ASSERT_EQ(NANDSetStatus("GPR_ZYLP", &status), NAND_RESULT_OK);
    ASSERT_EQ(NANDGetStatus("GPR_ZYLP", &status), NAND_RESULT_OK);
    EXPECT_EQ(status.attribute, 0x08);
    // Whatever holds the status bytes must not appear as an entry of its own.
    EXPECT_EQ(List("."), std::vector<std::string>{"GPR_ZYLP"});
    EXPECT_EQ(NANDDelete("GPR_ZYLP"), NAND_RESULT_OK);
    EXPECT_EQ(NANDGetStatus("GPR_ZYLP", &status), NAND_RESULT_NOEXISTS);
    EXPECT_EQ(NANDDelete("GPR_ZYLP"), NAND_RESULT_NOEXISTS);
}

TEST_F(NANDTest, AWrittenFileReplacesTheEntryWholeAtItsClose)
{
    ASSERT_EQ(NANDCreate("GPR_ZYLP", 0x30, 0), NAND_RESULT_OK);
    ASSERT_EQ(WriteWhole("GPR_ZYLP", "the long old save"), NAND_RESULT_OK);
    NANDFileInfo f;
    ASSERT_EQ(NANDOpen("GPR_ZYLP", &f, NAND_ACCESS_RW), NAND_RESULT_OK);
    ASSERT_EQ(NANDWrite(&f, "new", 3), 3);
    // Starts at a value the call cannot give here, so an output left untouched would show.
    u32 length = 99;
    EXPECT_EQ(NANDGetLength(&f, &length), NAND_RESULT_OK);
    EXPECT_EQ(length, 3u);  // started empty
    EXPECT_EQ(Contents("GPR_ZYLP"), "the long old save");
    EXPECT_EQ(List("."), std::vector<std::string>{"GPR_ZYLP"});  // the file in progress is not listed
    EXPECT_EQ(NANDClose(&f), NAND_RESULT_OK);
    // The old text was 17 characters long; writing over it in place would have left "new long old
    // save".
    EXPECT_EQ(Contents("GPR_ZYLP"), "new");

    // A write that went wrong is dropped at the close, which says so.
    for (s32 forced : {NAND_HOST_SHORT_TRANSFER, s32(NAND_RESULT_CORRUPT)}) {
        ASSERT_EQ(NANDOpen("GPR_ZYLP", &f, NAND_ACCESS_RW), NAND_RESULT_OK);
        NANDHostForceResult(NAND_CALL_WRITE, forced);
        const s32 w = NANDWrite(&f, "broken", 6);
        // A short transfer takes 3 of the 6 bytes and returns that count, so the write itself
        // looks like no error; only the close reports it.
        EXPECT_EQ(w, forced == NAND_HOST_SHORT_TRANSFER ? 3 : forced);
        EXPECT_NE(NANDClose(&f), NAND_RESULT_OK);
        EXPECT_EQ(Contents("GPR_ZYLP"), "new");
    }
    // A file read is never written.
    ASSERT_EQ(NANDOpen("GPR_ZYLP", &f, NAND_ACCESS_READ), NAND_RESULT_OK);
    EXPECT_EQ(NANDWrite(&f, "x", 1), NAND_RESULT_ACCESS);
    char buf[8] = {};
    EXPECT_EQ(NANDSeek(&f, 1, NAND_SEEK_SET), 1);
    // From offset 1 of "new" two bytes remain, so a read of 8 returns 2. The zeroed buffer
    // supplies the terminator for the comparison below.
    EXPECT_EQ(NANDRead(&f, buf, 8), 2);
    EXPECT_STREQ(buf, "ew");
    EXPECT_EQ(NANDClose(&f), NAND_RESULT_OK);
    // The first close ended the handle's use, so a second is refused.
    EXPECT_EQ(NANDClose(&f), NAND_RESULT_INVALID);
}

TEST_F(NANDTest, StartingOverRemovesWhatAKilledRunLeft)
{
    fs::create_directory(root / "sub");
    // Leftovers are planted straight on the host, one of them in a subfolder, so the clean-up has
    // to go down the tree.
    for (const char* left : {".tmp.GPR_ZYLP", "sub/.tmp.UPR_1", ".st.GPR_ZYLP.new"}) std::ofstream(root / left) << "x";
    std::ofstream(root / "GPR_ZYLP") << "old";
    std::ofstream(root / "NAME_OVER_12_CHARS") << "x";
    ASSERT_EQ(NANDInit(), NAND_RESULT_OK);
    EXPECT_FALSE(fs::exists(root / ".tmp.GPR_ZYLP"));
    EXPECT_FALSE(fs::exists(root / "sub" / ".tmp.UPR_1"));
    EXPECT_FALSE(fs::exists(root / ".st.GPR_ZYLP.new"));
    EXPECT_EQ(Contents("GPR_ZYLP"), "old");
    // The 18-character name is left out of the listing: it could not fit the 13 bytes List allows
    // for each.
    EXPECT_EQ(List("."), (std::vector<std::string>{"GPR_ZYLP", "sub"}));
}

// The calls that change the folder are counted, one each; reads, listings
// and refused calls are not.
TEST_F(NANDTest, TheFolderChangesAreCounted)
{
    // Shared by the rows below, which capture them by reference: a file opened in one row is
    // written and closed in later ones, so the order of the rows matters.
    NANDFileInfo f;
    NANDStatus status{};
    char buf[4];
    const struct {
        const char* what;
        std::function<void()> call;
        u32 changes;
    } cases[] = {
        {"create", [] { NANDCreate("GPR_ZYLP", 0x30, 0); }, 1},
        {"create again (exists)", [] { NANDCreate("GPR_ZYLP", 0x30, 0); }, 0},
        {"create a folder", [] { NANDCreateDir("sub", 0x30, 0); }, 1},
        {"open to write", [&] { NANDOpen("GPR_ZYLP", &f, NAND_ACCESS_RW); }, 1},
        {"write", [&] { NANDWrite(&f, "abc", 3); }, 1},
        {"close, committed", [&] { NANDClose(&f); }, 1},
        {"open to read", [&] { NANDOpen("GPR_ZYLP", &f, NAND_ACCESS_READ); }, 0},
        {"read", [&] { NANDRead(&f, buf, 3); }, 0},
        {"close a read", [&] { NANDClose(&f); }, 0},
        {"open to write, a failed write, close", [&] {
             NANDOpen("GPR_ZYLP", &f, NAND_ACCESS_RW);
             NANDHostForceResult(NAND_CALL_WRITE, NAND_RESULT_CORRUPT);
             NANDWrite(&f, "x", 1);
             // The open accounts for one change; the failed write and the close that drops the
             // file add just one more.
             NANDClose(&f);
         }, 2},
        {"status read", [&] { NANDGetStatus("GPR_ZYLP", &status); }, 0},
        {"status set", [&] { NANDSetStatus("GPR_ZYLP", &status); }, 1},
        {"list", [&] { List("."); }, 0},
        {"delete", [] { NANDDelete("GPR_ZYLP"); }, 1},
        {"delete a missing entry", [] { NANDDelete("GPR_ZYLP"); }, 0},
    };
    for (const auto& c : cases) {
        // Only the difference counts, so changes made by SetUp or earlier rows do not disturb a
        // row.
        const u32 before = NANDHostFolderChanges();
        c.call();
        EXPECT_EQ(NANDHostFolderChanges() - before, c.changes) << c.what;
    }
    NANDHostReset();
    EXPECT_EQ(NANDHostFolderChanges(), 0u);
}

TEST_F(NANDTest, SpaceComesFromTheQuotas)
{
    // A block is 16384 bytes, so one byte more takes a second block.
    std::ofstream(root / "GPR_ZYLP") << std::string(16385, 'x');  // two blocks
    NANDHostSetQuotas({10, 4, 0x1000000000ull, 0x1000000000ull});
    u32 answer = 99;
    // With 2 blocks and 1 file in use, 8 and 3 more reach the quotas of 10 and 4 exactly, which is
    // still allowed.
    EXPECT_EQ(NANDCheck(8, 3, &answer), NAND_RESULT_OK);
    EXPECT_EQ(answer, 0u);
    EXPECT_EQ(NANDCheck(9, 4, &answer), NAND_RESULT_OK);
    // 2 + 9 blocks exceed 10 and 1 + 4 files exceed 4: one bit each. The call itself still
    // succeeds; the shortage is told only in the answer.
    EXPECT_EQ(answer, 0x3u);
    u32 blocks = 0, files = 0;
    EXPECT_EQ(NANDGetAvailableArea(&blocks, &files), NAND_RESULT_OK);
    // The free area is taken from the second pair of quotas, as the first would leave 8 blocks;
    // what remains of 0x1000000000 does not fit in 32 bits.
    EXPECT_EQ(blocks, 0xFFFFFFFFu);  // clamped
    NANDHostSetQuotas({1000, 1000, 5, 1});
    EXPECT_EQ(NANDCheck(4, 1, &answer), NAND_RESULT_OK);
    // Now the first pair is ample and the second is exceeded, 2 + 4 over 5 and 1 + 1 over 1, which
    // sets the next two bits.
    EXPECT_EQ(answer, 0xCu);
    EXPECT_EQ(NANDGetAvailableArea(&blocks, &files), NAND_RESULT_OK);
    // 5 blocks less the 2 in use, and 1 file less the 1 there.
    EXPECT_EQ(blocks, 3u);
    EXPECT_EQ(files, 0u);
}

TEST_F(NANDTest, ForcedResultsAndAMissingStorage)
{
    NANDStatus status;
    const NANDHostCall call = NAND_CALL_GET_STATUS;
    for (s32 forced : {s32(NAND_RESULT_CORRUPT), s32(NAND_RESULT_NOEXISTS), s32(NAND_RESULT_ECC_CRIT), s32(NAND_RESULT_AUTHENTICATION)}) {
        NANDHostForceResult(call, forced);
        EXPECT_EQ(NANDGetStatus(".", &status), forced);
        EXPECT_EQ(NANDGetStatus(".", &status), NAND_RESULT_OK);  // once only
    }
    // The third argument is how many calls the forced result lasts.
    NANDHostForceResult(call, NAND_RESULT_CORRUPT, 2);
    EXPECT_EQ(NANDGetStatus(".", &status), NAND_RESULT_CORRUPT);
    EXPECT_EQ(NANDGetStatus(".", &status), NAND_RESULT_CORRUPT);
    EXPECT_EQ(NANDGetStatus(".", &status), NAND_RESULT_OK);
    NANDHostSetStorageMissing(true);
    EXPECT_EQ(NANDCreate("GPR_ZYLP", 0x30, 0), NAND_RESULT_FATAL_ERROR);
    EXPECT_EQ(NANDInit(), NAND_RESULT_FATAL_ERROR);
    // Forced calls count too: two for each of the four results make 8, and three more follow.
    // Calls of other kinds do not add to this count.
    EXPECT_EQ(NANDHostCallCount(call), 11u);
}

}  // namespace
