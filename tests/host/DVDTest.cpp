// The disc folder: name matching, confinement, aligned prioritised reads, drive status.
#include "host/dvd/DVD.h"
#include "host/os/OSReport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One disc folder serves the whole suite, and the root and the drive status are shared too. A test
// must therefore leave the files alone and put back any status or hook it sets.
class DVDTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // mkdtemp writes the unique name over the X's, so this has to be a writable array.
        char tmpl[] = "/tmp/zyl-dvd-XXXXXX";
        sDir = mkdtemp(tmpl);
        fs::create_directories(sDir / "disc" / "GLOBAL");
        fs::create_directories(sDir / "disc" / "TRACKS");
        Write(sDir / "disc" / "GLOBAL" / "ATTRIBUTES.BIN", 100);
        Write(sDir / "disc" / "TRACKS" / "Alley.bun", 4096);
        // Lies beside the disc folder, not in it: the target that the escaping links and paths try
        // to reach.
        Write(sDir / "secret.txt", 10);
        fs::create_symlink(sDir / "secret.txt", sDir / "disc" / "LEAK.TXT");
        fs::create_symlink(sDir, sDir / "disc" / "UP");
        fs::create_symlink(sDir / "disc" / "TRACKS" / "Alley.bun", sDir / "disc" / "ALIAS.BUN");
        // Twins that differ only in case, a folder link inside the disc and
        // one back to the disc's own root.
        fs::create_directories(sDir / "disc" / "DUP");
        Write(sDir / "disc" / "DUP" / "ATTRIBUTES.BIN", 100);
        Write(sDir / "disc" / "DUP" / "attributes.bin", 60);
        fs::create_directory_symlink(sDir / "disc" / "TRACKS", sDir / "disc" / "INNER");
        // The target is relative to TRACKS, so it resolves to the disc root and would give an
        // endless walk if followed each time.
        fs::create_directory_symlink("..", sDir / "disc" / "TRACKS" / "LOOP");
        mkfifo((sDir / "disc" / "PIPE").c_str(), 0644);
        // The hook has to be in place before the root is set and the disc initialised, since the
        // test of left-out entries searches what is reported here. The previous hook goes back
        // afterwards.
        const OSHostReportHook previous = OSHostSetReportHook([](const char* text) { sReports += text; });
        ASSERT_TRUE(DVDHostSetRoot((sDir / "disc").c_str()));
        DVDInit();
        OSHostSetReportHook(previous);
    }
    static void TearDownTestSuite() { fs::remove_all(sDir); }

    // Byte i holds i * 7 + 1 cut to eight bits, so a byte read back tells its offset within a
    // 256-byte stretch: offset 0 gives 1, offset 32 gives 225.
    static void Write(const fs::path& p, int size)
    {
        std::ofstream f(p, std::ios::binary);
        for (int i = 0; i < size; ++i) f.put(static_cast<char>(i * 7 + 1));
    }

    static fs::path sDir;
    static inline std::string sReports;
};
fs::path DVDTest::sDir;

TEST_F(DVDTest, NamesMatchWithoutCaseAndWithEitherSeparator)
{
    // The entry number found here is the yardstick: every other spelling must give the same one.
    s32 entry = DVDConvertPathToEntrynum("GLOBAL/ATTRIBUTES.BIN");
    ASSERT_GE(entry, 0);
    for (const char* name : {"GLOBAL\\attributes.bin", "global/Attributes.Bin", "/GLOBAL/ATTRIBUTES.BIN",
                             "GLOBAL//./ATTRIBUTES.BIN"}) {
        EXPECT_EQ(DVDConvertPathToEntrynum(name), entry) << name;
    }
    DVDFileInfo fi;
    ASSERT_TRUE(DVDOpen("global\\attributes.bin", &fi));
    EXPECT_EQ(DVDGetLength(&fi), 100u);
    EXPECT_TRUE(DVDOpen("ALIAS.BUN", &fi));  // a link that stays on the disc is fine
    // The six are the file in GLOBAL, the one in TRACKS, the two twins in DUP, ALIAS.BUN, and
    // Alley.bun once more through INNER. The links that lead out and the pipe don't count.
    EXPECT_EQ(DVDHostGetFileCount(), 6u);
}

TEST_F(DVDTest, CaseTwinsGoByTheExactSpellingElseTheNameIsRefused)
{
    DVDFileInfo fi;
    // The twins have different sizes, 100 and 60 bytes, so the length shows which one was opened.
    ASSERT_TRUE(DVDOpen("DUP\\ATTRIBUTES.BIN", &fi));
    EXPECT_EQ(DVDGetLength(&fi), 100u);
    ASSERT_TRUE(DVDOpen("/DUP/attributes.bin", &fi));
    EXPECT_EQ(DVDGetLength(&fi), 60u);

    // Both look-ups fall inside the capture. They differ in case and separator only, so they count
    // as one name and the single line quotes the first spelling.
    testing::internal::CaptureStderr();
    EXPECT_EQ(DVDConvertPathToEntrynum("dup\\Attributes.bin"), -1);
    EXPECT_FALSE(DVDOpen("DUP/Attributes.Bin", &fi));  // the same name: reported once
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "disc: 'dup\\Attributes.bin' is refused: 'DUP/ATTRIBUTES.BIN' and 'DUP/attributes.bin' differ only "
              "in case\n");
}

TEST_F(DVDTest, FolderLinksInsideTheDiscAreFollowedButNotRoundALoop)
{
    DVDFileInfo fi;
    ASSERT_TRUE(DVDOpen("INNER\\ALLEY.BUN", &fi));
    EXPECT_EQ(DVDGetLength(&fi), 4096u);
    alignas(32) static u8 buffer[32];
    // The read starts at offset 32, so its first byte shows that the link leads to the real
    // contents and that the offset is honoured.
    EXPECT_EQ(DVDReadPrio(&fi, buffer, 32, 32, 2), 32);
    EXPECT_EQ(buffer[0], static_cast<u8>(32 * 7 + 1));
    // A link back to a folder it is in is listed, but not walked again.
    EXPECT_GE(DVDConvertPathToEntrynum("TRACKS/LOOP"), 0);
    EXPECT_EQ(DVDConvertPathToEntrynum("TRACKS/LOOP/GLOBAL/ATTRIBUTES.BIN"), -1);
    EXPECT_EQ(DVDConvertPathToEntrynum("INNER/LOOP/TRACKS/ALLEY.BUN"), -1);
}

TEST_F(DVDTest, NothingOutsideTheFolderOpens)
{
    // These cover climbing with "..", also from within a folder, absolute and drive-letter paths,
    // links that lead out, an empty name and a plain miss.
    for (const char* name : {"..\\x", "../secret.txt", "GLOBAL/../../secret.txt", "/etc/passwd", "LEAK.TXT",
                             "UP/secret.txt", "C:\\secret.txt", "", "MISSING.BIN"}) {
        EXPECT_EQ(DVDConvertPathToEntrynum(name), -1) << name;
    }
    DVDFileInfo fi;
    // A failed look-up gives -1, which may be passed straight on: the open just fails.
    EXPECT_FALSE(DVDFastOpen(-1, &fi));
    EXPECT_FALSE(DVDFastOpen(DVDConvertPathToEntrynum("GLOBAL"), &fi));  // a folder is not a file
    // What is left out is named, so the file the game then misses has a cause.
    EXPECT_EQ(DVDConvertPathToEntrynum("PIPE"), -1);
    for (const char* line : {"disc: LEAK.TXT leads out of the disc folder and is left out\n",
                             "disc: UP leads out of the disc folder and is left out\n",
                             "disc: PIPE is neither a file nor a folder and is left out\n"})
        EXPECT_NE(sReports.find(line), std::string::npos) << line << sReports;
}

// The look-up that finds out a folder that is no disc, without indexing it,
// takes a name as the index does.
TEST_F(DVDTest, AFileIsFoundWithoutTheIndexAsTheIndexFindsIt)
{
    // The mixed-case twin is refused here as well, and a folder doesn't count as a file.
    const struct {
        const char* name;
        bool found;
    } cases[] = {
        {"GLOBAL\\ATTRIBUTES.BIN", true}, {"global/attributes.bin", true}, {"INNER\\alley.bun", true},
        {"ALIAS.BUN", true},               {"DUP/attributes.bin", true},   {"DUP\\Attributes.Bin", false},
        {"GLOBAL", false},                 {"LEAK.TXT", false},            {"UP/secret.txt", false},
        {"../secret.txt", false},          {"MISSING.BIN", false},         {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(DVDHostHasFile(c.name), c.found) << c.name;
}

TEST_F(DVDTest, UnalignedReadStops)
{
    DVDFileInfo fi;
    ASSERT_TRUE(DVDOpen("TRACKS/ALLEY.BUN", &fi));
    alignas(32) static u8 buffer[96];
    // Each call breaks one rule alone: the buffer address, then the length, then the offset. A
    // death test runs its statement in a child process, so the stop doesn't end the test run.
    EXPECT_DEATH(DVDReadAsyncPrio(&fi, buffer + 4, 32, 0, nullptr, 2), "32-byte aligned");
    EXPECT_DEATH(DVDReadAsyncPrio(&fi, buffer, 33, 0, nullptr, 2), "32-byte aligned");
    EXPECT_DEATH(DVDReadAsyncPrio(&fi, buffer, 32, 16, nullptr, 2), "32-byte aligned");
}

TEST_F(DVDTest, ReadPastTheEndIsZeroFilledUpToTheRoundedLength)
{
    DVDFileInfo fi;
    ASSERT_TRUE(DVDOpen("GLOBAL/ATTRIBUTES.BIN", &fi));
    alignas(32) static u8 buffer[160];
    // The fill value is neither zero nor file data here, so zeroed bytes can be told from
    // untouched ones.
    std::memset(buffer, 0xEE, sizeof(buffer));
    // The file's 100 bytes round up to 128, the next multiple of 32. The call returns the full
    // 128, with bytes 100 to 127 zeroed and byte 128 untouched.
    EXPECT_EQ(DVDReadPrio(&fi, buffer, 128, 0, 2), 128);
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(buffer[99], static_cast<u8>(99 * 7 + 1));
    for (int i = 100; i < 128; ++i) EXPECT_EQ(buffer[i], 0) << i;
    EXPECT_EQ(buffer[128], 0xEE);
    // Offset 96 plus 32 ends exactly at the rounded length, so it is allowed although only 4 bytes
    // come from the file. Asking for 160 from the start goes beyond 128 and fails.
    EXPECT_EQ(DVDReadPrio(&fi, buffer, 32, 96, 2), 32);
    EXPECT_EQ(buffer[0], static_cast<u8>(96 * 7 + 1));
    EXPECT_EQ(DVDReadPrio(&fi, buffer, 160, 0, 2), DVD_RESULT_FATAL_ERROR);
}

// Guards gOrder, which the completion callback fills while the test may be looking at it.
std::mutex gOrderMutex;
std::vector<u32> gOrder;

// Turns the offset back into a block number, so offset 96 is logged as 3. A read that didn't
// deliver its 32 bytes is logged as 999, which no expected order contains.
void RecordCompletion(s32 result, DVDFileInfo* fi)
{
    std::lock_guard<std::mutex> lock(gOrderMutex);
    gOrder.push_back(result == 32 ? fi->cb.offset / 32 : 999);
}

TEST_F(DVDTest, QueuedReadsCompleteByPriorityThenSubmission)
{
    // Hold the drive with an error state so that all requests queue up first.
    DVDHostSetDriveStatus(DVD_STATE_COVER_OPEN);
    EXPECT_EQ(DVDGetDriveStatus(), DVD_STATE_COVER_OPEN);
    // A lower number goes first and equal ones keep their order of submission: block 4 at priority
    // 0, blocks 1 and 3 at priority 1, block 2, then block 0.
    struct Read { s32 prio; s32 block; } reads[] = {{3, 0}, {1, 1}, {2, 2}, {1, 3}, {0, 4}};
    // Static, so that the file records and buffers outlive the queued requests even if an
    // assertion leaves the test early.
    static DVDFileInfo files[5];
    alignas(32) static u8 buffers[5][32];
    gOrder.clear();
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(DVDOpen("TRACKS/ALLEY.BUN", &files[i]));
        ASSERT_TRUE(DVDReadAsyncPrio(&files[i], buffers[i], 32, reads[i].block * 32, RecordCompletion, reads[i].prio));
    }
    // Moving from one error state to another must not let a queued read through.
    for (s32 status : {DVD_STATE_NO_DISK, DVD_STATE_WRONG_DISK, DVD_STATE_RETRY, DVD_STATE_FATAL_ERROR}) {
        DVDHostSetDriveStatus(status);
        EXPECT_EQ(DVDGetDriveStatus(), status);
    }
    {
        std::lock_guard<std::mutex> lock(gOrderMutex);
        EXPECT_TRUE(gOrder.empty());
    }
    DVDHostSetDriveStatus(DVD_STATE_END);
    // The queue has to drain before the order is compared; after that no callback is left to add
    // to it.
    DVDHostWaitIdle();
    EXPECT_EQ(gOrder, (std::vector<u32>{4, 1, 3, 2, 0}));
    EXPECT_EQ(DVDGetDriveStatus(), DVD_STATE_END);
    EXPECT_EQ(buffers[4][0], static_cast<u8>(128 * 7 + 1));
}

// Stores the result plus one, so a successful check, whose result is 0, leaves 1 and can be told
// from a callback that never ran.
void CheckDone(s32 result, DVDCommandBlock* block) { *static_cast<s32*>(block->userData) = result + 1; }

TEST_F(DVDTest, DiscCheckAndDiscId)
{
    static DVDCommandBlock block;
    static s32 seen = 0;
    // Set before the check is queued, because the callback writes through this pointer.
    block.userData = &seen;
    ASSERT_TRUE(DVDCheckDiskAsync(&block, CheckDone));
    DVDHostWaitIdle();
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(std::string(DVDGetCurrentDiskID()->gameName, 4).size(), 4u);
}

}  // namespace

namespace {

std::vector<u32> gHookSeen;

// Logs two numbers for each transfer, length first and then offset.
void RecordTransfer(void*, u32 length, u32 offset)
{
    gHookSeen.push_back(length);
    gHookSeen.push_back(offset);
}

TEST_F(DVDTest, TransferHookSeesEveryReadAndStatusPollsAreCounted)
{
    DVDFileInfo fi;
    ASSERT_TRUE(DVDOpen("TRACKS/ALLEY.BUN", &fi));
    alignas(32) static u8 buffer[64];
    gHookSeen.clear();
    DVDHostSetTransferHook(RecordTransfer);
    EXPECT_EQ(DVDReadPrio(&fi, buffer, 64, 32, 2), 64);
    // Offset 4064 plus 32 is 4096, so this reads the last block of the file.
    EXPECT_EQ(DVDReadPrio(&fi, buffer, 32, 4064, 2), 32);
    // With the hook removed, the next read must succeed without adding to the log.
    DVDHostSetTransferHook(nullptr);
    EXPECT_EQ(DVDReadPrio(&fi, buffer, 32, 0, 2), 32);
    EXPECT_EQ(gHookSeen, (std::vector<u32>{64, 32, 32, 4064}));
    // Other tests ask for the status too, so only the difference from this count is meaningful.
    u32 polls = DVDHostGetStatusPolls();
    DVDGetDriveStatus();
    DVDGetDriveStatus();
    EXPECT_EQ(DVDHostGetStatusPolls(), polls + 2);
}

}  // namespace
