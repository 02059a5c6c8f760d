// Tests of host-I/O files against the host's PC tool and its output folder.
#include "core/hostio/cHIOFile.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "core/memory/MemoryOperators.h"
#include "host/os/OSTime.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own temporary folder and a freshly reset host. The channel and the enabled
// flag are globals that outlive a cHIOFile, so without the reset one test's open channel would
// carry over into the next.
class HIOFileTest : public ::testing::Test {
protected:
    // The memory manager reports itself on the first categorised allocation;
    // make that happen before any test captures the debug output.
    static void SetUpTestSuite()
    {
        testing::internal::CaptureStderr();
        delete[] new (kMemCategory_Debug, "warm-up", 0) u8[1];
        testing::internal::GetCapturedStderr();
    }

    void SetUp() override
    {
        char tmpl[] = "/tmp/zyl-hio-XXXXXX";
        mRoot = mkdtemp(tmpl);
        // The output folder is named here but not created; tests that need files in it beforehand
        // create it themselves.
        mOut = mRoot / "out";
        HIOHostReset();
        HIOHostSetOutputDir(mOut.c_str());
        // A value of -1 means that no channel is open, so the first open of a test has to connect.
        g_HIOUsb = -1;
        g_HIOUsbType = -1;
        g_HIOMailFromPC = -1;
        cHIOFile::mEnabled = 1;
    }
    void TearDown() override
    {
        HIOHostReset();
        g_HIOUsb = -1;
        cHIOFile::mEnabled = 1;
        fs::remove_all(mRoot);
    }

    // Runs `work` on a thread while the virtual clock moves on in 1 ms steps;
    // returns the virtual time at which it finished.
    template <typename F>
    static OSTime RunOnVirtualClock(F work)
    {
        // The clock switches to virtual time 0 before the worker starts, so the time returned is
        // also the time elapsed. A worker waiting for a timeout gets on only because this thread
        // keeps advancing the clock.
        OSHostUseVirtualClock(true, 0);
        std::atomic<bool> done{false};
        std::thread worker([&] {
            work();
            done = true;
        });
        while (!done) {
            OSHostAdvanceClock(OSMillisecondsToTicks(1));
            std::this_thread::yield();
        }
        worker.join();
        // The end is read before real time returns. The loop may add some steps before it sees the
        // flag, so callers compare with a lower bound.
        const OSTime end = OSGetTime();
        OSHostUseVirtualClock(false);
        return end;
    }

    // A file that cannot be opened reads as an empty string.
    static std::string ReadFile(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path mRoot, mOut;
};

}  // namespace

TEST_F(HIOFileTest, DisabledFilesReportAndDoNothing)
{
    cHIOFile::mEnabled = 0;
    testing::internal::CaptureStderr();
    {
        cHIOFile file("shot.bin", cHIOFile::kWrite);
        EXPECT_FALSE(file.mValid);
        file.write("abc", 3);
    }
    const std::string printed = testing::internal::GetCapturedStderr();
    // One line comes from the constructor and one from write. The file is destroyed inside the
    // capture, so this also shows that the destructor prints nothing.
    EXPECT_EQ(printed, "cHIOFile is disabled\ncHIOFile is disabled\n");
    EXPECT_FALSE(fs::exists(mOut / "shot.bin"));
    EXPECT_EQ(g_HIOUsb, -1);
}

TEST_F(HIOFileTest, NoHardwareFailsToInit)
{
    HIOHostSetEnabled(false);
    testing::internal::CaptureStderr();
    cHIOFile file("shot.bin", cHIOFile::kWrite);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to init HIO2\n");
    EXPECT_FALSE(file.mValid);
}

TEST_F(HIOFileTest, WithoutAPcToolTheOpenGivesUpAfterTwoSeconds)
{
    HIOHostSetToolAlive(false);
    testing::internal::CaptureStderr();
    // Starts true so that the false expected below must come from the file itself.
    bool valid = true;
    const OSTime end = RunOnVirtualClock([&] {
        cHIOFile file("shot.bin", cHIOFile::kWrite);
        valid = file.mValid;
    });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "PC Tool not alive.\n");
    EXPECT_FALSE(valid);
    EXPECT_GE(OSTicksToMilliseconds(end), 2000);
    EXPECT_EQ(g_HIOUsb, -1);  // the channel is closed so the next open reconnects
}

TEST_F(HIOFileTest, WritesGoInBlocksIntoARealFile)
{
    std::string data(20000, '\0');
    // The pattern repeats every 256 bytes, and a block of 8160 is not a multiple of that, so
    // swapped or misplaced blocks would change the file.
    for (size_t i = 0; i < data.size(); ++i) data[i] = char(i * 13 + 5);
    {
        cHIOFile file("result.bin", cHIOFile::kWrite);
        ASSERT_TRUE(file.mValid);
        file.write(data.data(), int(data.size()));
        EXPECT_TRUE(file.mValid);
        file.CloseFile();
        EXPECT_FALSE(file.mValid);
    }
    u32 sizes[8];
    // Data goes out in blocks of at most 8160 bytes: 20000 = 8160 + 8160 + 3680. The return value
    // is the number of blocks, not the array's capacity.
    ASSERT_EQ(HIOHostGetBlockSizes(sizes, 8), 3);
    EXPECT_EQ(sizes[0], 8160u);
    EXPECT_EQ(sizes[1], 8160u);
    EXPECT_EQ(sizes[2], 3680u);
    EXPECT_EQ(ReadFile(mOut / "result.bin"), data);

    // The channel stays open for the next file; a generated name works too.
    EXPECT_NE(g_HIOUsb, -1);
    // In this mode the given name, which holds no pattern, is not used as the file name; the
    // result is hio0000.bin.
    cHIOFile generated("ignored", cHIOFile::kWriteGenName);
    ASSERT_TRUE(generated.mValid);
    generated.write("xy", 2);
    generated.CloseFile();
    EXPECT_EQ(ReadFile(mOut / "hio0000.bin"), "xy");
}

// The tool makes a generated name up in its own folder: a climb out of its
// working folder at the pattern's front lands at the output folder's top;
// anywhere else, or for a name the game gives, it is refused.
TEST_F(HIOFileTest, AGeneratedNameClimbingOutOfTheToolsFolderLandsAtItsTop)
{
    {
        cHIOFile shot("../../../../../SHOT_%d.tga", cHIOFile::kWriteGenName);
        ASSERT_TRUE(shot.mValid);
        shot.write("tga", 3);
        shot.CloseFile();
    }
    const fs::path shot = HIOHostGetLastPath();
    EXPECT_EQ(fs::canonical(shot).parent_path(), fs::canonical(mOut));
    EXPECT_EQ(shot.filename().string().rfind("SHOT_", 0), 0u) << shot;
    EXPECT_EQ(ReadFile(shot), "tga");
    // Both names climb after entering a folder, so the climb is not purely at the front and the
    // open is refused.
    for (const char* name : {"sub/../../SHOT_%d.tga", "../sub/../../SHOT_%d.tga"}) {
        testing::internal::CaptureStderr();
        cHIOFile file(name, cHIOFile::kWriteGenName);
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(file.mValid) << name;
    }
    testing::internal::CaptureStderr();
    cHIOFile given("../given.txt", cHIOFile::kWrite);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(given.mValid);
}

TEST_F(HIOFileTest, ReadModeRefusesWrites)
{
    fs::create_directories(mOut);
    std::ofstream(mOut / "in.txt") << "keep";
    cHIOFile file("in.txt", cHIOFile::kRead);
    ASSERT_TRUE(file.mValid);
    EXPECT_TRUE(file.mOpenForRead);
    // The write is dropped without sending a block, and the file's contents stay as they were.
    file.write("lost", 4);
    file.CloseFile();
    u32 sizes[1];
    EXPECT_EQ(HIOHostGetBlockSizes(sizes, 1), 0);
    EXPECT_EQ(ReadFile(mOut / "in.txt"), "keep");
}

TEST_F(HIOFileTest, AnOpenCheckAnswerOtherThanYesClosesTheChannel)
{
    // The open check expects 32, so an answer of 0 makes the open fail although the tool does
    // respond.
    HIOHostSetOpenAnswer(0);
    testing::internal::CaptureStderr();
    cHIOFile file("shot.bin", cHIOFile::kWrite);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "cHIOFile::checkValid::sendMail(MESSAGE_ISFILEOPEN) returned 0 expected 32\n");
    EXPECT_FALSE(file.mValid);
    EXPECT_EQ(g_HIOUsb, -1);
}

TEST_F(HIOFileTest, NamesNeverLeaveTheOutputFolder)
{
    // This folder exists so that names such as "sub/../../escape.txt" are refused for climbing out
    // and not for a missing folder.
    fs::create_directories(mOut / "sub");
    fs::create_directories(mRoot / "elsewhere");
    std::ofstream(mRoot / "elsewhere" / "target.txt") << "safe";
    // The two links point outside the output folder, one as a folder and one as a file. Their
    // names contain no climb, so checking the text of a name alone would let them through.
    fs::create_directory_symlink(mRoot / "elsewhere", mOut / "away");
    fs::create_symlink(mRoot / "elsewhere" / "target.txt", mOut / "link.txt");

    // The list also covers a backslash as separator, a drive prefix, an empty name and a folder
    // that does not exist, which is not created on demand.
    for (const char* name : {"../escape.txt", "/tmp/escape.txt", "sub/../../escape.txt", "sub\\..\\..\\escape.txt",
                             "away/target.txt", "link.txt", "C:escape.txt", "", "missing/x.txt"}) {
        testing::internal::CaptureStderr();
        cHIOFile file(name, cHIOFile::kWrite);
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(file.mValid) << name;
    }
    EXPECT_FALSE(fs::exists(mRoot / "escape.txt"));
    // An open for writing that got through a link would have emptied this file, so its text shows
    // that the target was not touched.
    EXPECT_EQ(ReadFile(mRoot / "elsewhere" / "target.txt"), "safe");

    // A folder inside the output folder is fine, with either separator.
    cHIOFile file("sub\\inner.txt", cHIOFile::kWrite);
    EXPECT_TRUE(file.mValid);
    file.write("in", 2);
    file.CloseFile();
    EXPECT_EQ(ReadFile(mOut / "sub" / "inner.txt"), "in");
}

TEST_F(HIOFileTest, AToolThatStopsAnsweringEndsWritesAndClosesInTime)
{
    std::string data(20000, 'w');
    cHIOFile writing("w.bin", cHIOFile::kWrite);
    ASSERT_TRUE(writing.mValid);
    // The tool goes silent after a successful open, so the timeout is met in write and not in the
    // constructor.
    HIOHostSetToolAlive(false);
    testing::internal::CaptureStderr();
    const OSTime writeEnd = RunOnVirtualClock([&] { writing.write(data.data(), int(data.size())); });
    // The data would take three blocks, yet the message appears once: the write gives up at the
    // first timeout instead of waiting two seconds for each block.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "PC Tool not alive.\n");
    EXPECT_GE(OSTicksToMilliseconds(writeEnd), 2000);
    EXPECT_FALSE(writing.mValid);

    // The failed write left its file invalid, so the close is tested on a new file, which needs a
    // living tool to open.
    HIOHostSetToolAlive(true);
    cHIOFile closing("c.bin", cHIOFile::kWrite);
    ASSERT_TRUE(closing.mValid);
    HIOHostSetToolAlive(false);
    testing::internal::CaptureStderr();
    // Closing also waits for the tool. It must end at the timeout and leave the file invalid, or a
    // silent tool would hang the caller.
    const OSTime closeEnd = RunOnVirtualClock([&] { closing.CloseFile(); });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "PC Tool not alive.\n");
    EXPECT_GE(OSTicksToMilliseconds(closeEnd), 2000);
    EXPECT_FALSE(closing.mValid);
}

TEST_F(HIOFileTest, CrashWarningReachesTheTool)
{
    cHIOFile file("log.txt", cHIOFile::kWrite);
    ASSERT_TRUE(file.mValid);
    // The warning is a static call that takes no file; the file opened above has already set up
    // the channel it travels on.
    cHIOFile::SendWiiCrashWarning();
    EXPECT_TRUE(HIOHostCrashWarningSeen());
}
