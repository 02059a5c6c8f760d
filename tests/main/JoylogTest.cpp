// The replay log: its entry format, reads that skip debug text, the end of a
// replay, outside log files that are not ours, the run's header and the
// per-frame checksums, and the writer's throttle.
#include "main/Joylog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/DataError.h"
#include "core/Korb.hpp"
#include "devlink/ScreenPrintf.h"
#include "support/ScreenPrintfLines.h"
#include "host/hio/HostOutputFile.h"
#include "host/os/OSTime.h"
#include "main/JoylogThrottle.h"
#include "main/Startup.h"
#include "main/TimeManager.h"
#include "support/JoylogScratch.h"

namespace {

std::vector<unsigned char> CaptureFile()
{
    Joylog::pCapturingBuffer->SaveBuffer();
    const int size = HIOHostOutputFileSize(kCaptureJoylogFilename);
    std::vector<unsigned char> bytes(size > 0 ? size : 0);
    if (size > 0) HIOHostReadOutputFile(kCaptureJoylogFilename, 0, bytes.data(), size);
    return bytes;
}

void WriteReplayFile(const std::vector<unsigned char>& bytes)
{
    ASSERT_TRUE(HIOHostWriteOutputFile(kReplayJoylogFilename, bytes.data(), static_cast<int>(bytes.size())));
}

bool ScreenShows(const char* text)
{
    for (int i = 0; i < ShownScreenLineCount(); ++i)
        if (std::strcmp(ShownScreenLineAt(i).text.c_str(), text) == 0) return true;
    return false;
}

class JoylogTest : public ::testing::Test {
protected:
    void SetUp() override { ClearScreenPrintf(); }
    JoylogScratch mLog;
};

TEST_F(JoylogTest, EntriesAreAHeaderByteAndTheValueLowByteFirst)
{
    mLog.Capture();
    Joylog::AddData(0xBEEF, 16, JOYLOG_CHANNEL_SOUND_LOADING);
    const unsigned char block[5] = {1, 2, 3, 4, 5};
    Joylog::AddData(block, 5, JOYLOG_CHANNEL_MEMORY_CARD);
    Joylog::AddData(1.0f, JOYLOG_CHANNEL_CONFIG);
    EXPECT_EQ(CaptureFile(), (std::vector<unsigned char>{0x2c, 0xEF, 0xBE,             // 16 bits on channel 12
                                                         0x49, 1, 2, 3, 4, 0x49, 5, 0, 0, 0,  // two 32-bit values
                                                         0x41, 0x00, 0x00, 0x80, 0x3F}));  // a float's bits

    ASSERT_TRUE(mLog.Replay());
    EXPECT_EQ(Joylog::GetData(16, JOYLOG_CHANNEL_SOUND_LOADING), 0xBEEFu);
    unsigned char back[6] = {9, 9, 9, 9, 9, 9};
    Joylog::GetData(back, 5, JOYLOG_CHANNEL_MEMORY_CARD);
    EXPECT_EQ(std::vector<unsigned char>(back, back + 6), (std::vector<unsigned char>{1, 2, 3, 4, 5, 9}));
    EXPECT_EQ(Joylog::GetData(JOYLOG_CHANNEL_CONFIG), 1.0f);
}

TEST_F(JoylogTest, OffLogPassesValuesThroughAndWritesNothing)
{
    EXPECT_EQ(Joylog::AddOrGetData(7u, 32, JOYLOG_CHANNEL_CONFIG), 7u);
    EXPECT_EQ(Joylog::GetData(32, JOYLOG_CHANNEL_CONFIG), 0u);
    Joylog::AddData(5, 8, JOYLOG_CHANNEL_CONFIG);
    EXPECT_EQ(HIOHostOutputFileSize(kCaptureJoylogFilename), -1);
    EXPECT_FALSE(Joylog::StartReplaying()) << "no log to replay";
}

TEST_F(JoylogTest, ReadsSkipDebugTextAndTheLastEntryEndsTheReplay)
{
    mLog.Capture();
    Joylog::AddData('a', 8, JOYLOG_CHANNEL_PRINTF);
    Joylog::AddData(-3, 8, JOYLOG_CHANNEL_RANDOM);
    Joylog::AddData('b', 8, JOYLOG_CHANNEL_PRINTF);
    Joylog::AddData(0, 8, JOYLOG_CHANNEL_PRINTF);
    Joylog::AddData(0x1234, 16, JOYLOG_CHANNEL_RANDOM);
    Joylog::AddData('c', 8, JOYLOG_CHANNEL_PRINTF);
    ASSERT_TRUE(mLog.Replay());
    EXPECT_EQ(Joylog::GetSignedData(8, JOYLOG_CHANNEL_RANDOM), -3);
    EXPECT_TRUE(Joylog::IsReplaying());
    EXPECT_EQ(Joylog::AddOrGetData(7u, 16, JOYLOG_CHANNEL_RANDOM), 0x1234u);
    // The debug text after the last value is skipped too: the log is used up.
    EXPECT_FALSE(Joylog::IsReplaying());
    EXPECT_TRUE(ScreenShows("Joylog Finished"));
    EXPECT_EQ(Joylog::AddOrGetData(7u, 16, JOYLOG_CHANNEL_RANDOM), 7u);
}

TEST_F(JoylogTest, AReadOnAnotherChannelFailsAndEndsTheReplay)
{
    mLog.Capture();
    Joylog::AddData(1, 8, JOYLOG_CHANNEL_RANDOM);
    Joylog::AddData(2, 8, JOYLOG_CHANNEL_RANDOM);
    ASSERT_TRUE(mLog.Replay());
    EXPECT_EQ(Joylog::GetData(8, JOYLOG_CHANNEL_CONFIG), 0u);
    EXPECT_FALSE(Joylog::IsReplaying());
    EXPECT_TRUE(ScreenShows("Joylog Failure"));
    EXPECT_EQ(Joylog::OutOfStepPosition, 2);
}

// A log file is outside input: an entry claiming more than 4 bytes, or one
// cut off by the end of the file, is a failure, not a value.
TEST_F(JoylogTest, EntriesThatNoValueFitsEndTheReplay)
{
    const std::vector<std::vector<unsigned char>> files = {
        {0x1a, 7, 0x5a, 1, 2, 3, 4, 5},  // a size of 5 bytes
        {0x1a, 7, 0x4a, 1, 2},           // 4 bytes claimed, 2 in the file
    };
    for (const auto& file : files) {
        WriteReplayFile(file);
        ASSERT_TRUE(Joylog::StartReplaying());
        EXPECT_EQ(Joylog::GetData(8, JOYLOG_CHANNEL_RANDOM), 7u);
        EXPECT_EQ(Joylog::GetData(32, JOYLOG_CHANNEL_RANDOM), 0u);
        EXPECT_FALSE(Joylog::IsReplaying());
        Joylog::Shutdown();
    }
    // A wide text longer than any the capture writes would overrun its 256 characters.
    WriteReplayFile({0x29, 0x2C, 0x01, 0x29, 'x', 0x00});
    ASSERT_TRUE(Joylog::StartReplaying());
    unsigned short wide[256] = {'k', 0};
    Joylog::AddOrGetData(wide, JOYLOG_CHANNEL_MEMORY_CARD);
    EXPECT_EQ(wide[0], 'k');
    EXPECT_FALSE(Joylog::IsReplaying());
    Joylog::Shutdown();
    // The read-ahead reader stops at such an entry too.
    WriteReplayFile({0x1b, 'x', 0x5b, 1, 2, 3, 4, 5});
    DumpJoylogPrint();
    EXPECT_EQ(Joylog::ReadAheadBuffer, nullptr);
}

// A length recorded in 8 bits would wrap at 256 and the replay would read the
// wrong number of values: longer texts are cut to 255 characters.
TEST_F(JoylogTest, TextsRoundTripAndLongOnesAreCut)
{
    mLog.Capture();
    std::string longText(300, 'x');
    longText[254] = 'y';
    char text[256] = "GLOBAL\\GLOBALB.BUN";
    Joylog::AddOrGetData(text, JOYLOG_CHANNEL_QUEUEDFILENAME);
    std::vector<char> longBuffer(longText.begin(), longText.end());
    longBuffer.push_back('\0');
    Joylog::AddOrGetData(longBuffer.data(), JOYLOG_CHANNEL_QUEUEDFILENAME);
    unsigned short wide[256] = {'R', 'a', 0x263A, 0};
    Joylog::AddOrGetData(wide, JOYLOG_CHANNEL_MEMORY_CARD);
    Joylog::AddData(9, 8, JOYLOG_CHANNEL_RANDOM);

    ASSERT_TRUE(mLog.Replay());
    char back[256] = "";
    Joylog::AddOrGetData(back, JOYLOG_CHANNEL_CONFIG);
    EXPECT_STREQ(back, "GLOBAL\\GLOBALB.BUN");
    Joylog::AddOrGetData(back, JOYLOG_CHANNEL_CONFIG);
    EXPECT_EQ(std::string(back), longText.substr(0, 255));
    unsigned short wideBack[256] = {};
    Joylog::AddOrGetData(wideBack, JOYLOG_CHANNEL_MEMORY_CARD);
    EXPECT_EQ(std::vector<unsigned short>(wideBack, wideBack + 4), std::vector<unsigned short>(wide, wide + 4));
    EXPECT_EQ(Joylog::GetData(8, JOYLOG_CHANNEL_RANDOM), 9u) << "the log stays in step";
}

TEST_F(JoylogTest, TheRunHeaderRecordsTheBuildAndTheSwitches)
{
    const int savedLaps = SkipFENumLaps;
    const float savedDensity = SkipFETrafficDensity;
    SkipFENumLaps = 5;
    SkipFETrafficDensity = 0.25f;
    mLog.Capture();
    InitJoylog();
    ASSERT_TRUE(mLog.Replay());
    SkipFENumLaps = 1;
    SkipFETrafficDensity = 0.0f;
    InitJoylog();
    EXPECT_EQ(SkipFENumLaps, 5);
    EXPECT_EQ(SkipFETrafficDensity, 0.25f);
    SkipFENumLaps = savedLaps;
    SkipFETrafficDensity = savedDensity;
}

TEST_F(JoylogTest, ChecksumsFollowTheCaptureAndAMismatchEndsTheReplay)
{
    const int savedLoop = TimeManager::RealLoopCounter;
    mLog.Capture();
    for (int frame = 0; frame < 4; ++frame) {
        TimeManager::RealLoopCounter = 100 + frame;
        VerifyJoylogChecksum();
    }
    ASSERT_TRUE(mLog.Replay());
    for (int frame = 0; frame < 2; ++frame) {
        TimeManager::RealLoopCounter = 100 + frame;
        VerifyJoylogChecksum();
        EXPECT_TRUE(Joylog::IsReplaying()) << frame;
        EXPECT_EQ(Joylog::OutOfStepPosition, -1);
    }
    TimeManager::RealLoopCounter = 7;  // out of step, with a frame of the log still to come
    VerifyJoylogChecksum();
    EXPECT_FALSE(Joylog::IsReplaying());
    EXPECT_GE(Joylog::OutOfStepPosition, 0);
    TimeManager::RealLoopCounter = savedLoop;
}

using JoylogDeathTest = JoylogTest;

// A log of another build, or one whose start is damaged, is refused as a
// data error naming the log.
TEST_F(JoylogDeathTest, AForeignOrDamagedLogStopsWithTheDataError)
{
    struct Case {
        const char* recorded;
        const char* message;
    } cases[] = {
        {"OTHER Final", "ReplayJoylog.jlg: captured with \"OTHER Final\", this is \"RIZORIRERA Final\""},
        {"\x01\x7f\x02", "ReplayJoylog.jlg: no build name at its start: a damaged or foreign replay log"},
        {"", "ReplayJoylog.jlg: no build name at its start"},
    };
    for (const Case& c : cases) {
        mLog.Capture();
        char recorded[64];
        std::snprintf(recorded, sizeof(recorded), "%s", c.recorded);
        Joylog::AddOrGetData(recorded, JOYLOG_CHANNEL_CONFIG);
        ASSERT_TRUE(mLog.Replay());
        EXPECT_EXIT(WriteJoylogFileHeader(), testing::ExitedWithCode(kDataErrorStatus), c.message) << c.recorded;
        Joylog::Shutdown();
    }
}

// About 2048 bytes per 30 ms: the writer waits once a slot is over 2048 bytes.
TEST_F(JoylogTest, TheWriterIsThrottledOnTheVirtualClock)
{
    OSHostUseVirtualClock(true, OSSecondsToTicks(5));
    mLog.Capture();
    CurrentJoylogThrottleBuffer = 0;
    JoylogThrottleCounter[0] = 0;
    JoylogThrottleTicks[0] = bGetTicker();
    const OSTime start = OSGetTime();
    for (int i = 0; i < 512; ++i) Joylog::AddData(i, 32, JOYLOG_CHANNEL_RANDOM);  // 2048 bytes: no wait
    EXPECT_EQ(OSGetTime(), start);
    Joylog::AddData(0, 8, JOYLOG_CHANNEL_RANDOM);
    EXPECT_EQ(OSTicksToMilliseconds(OSGetTime() - start), 30);
    EXPECT_EQ(CurrentJoylogThrottleBuffer, 1);
    EXPECT_EQ(JoylogThrottleCounter[1], 0);
    // Far more than one window: flushed on the way, nothing lost.
    ASSERT_TRUE(mLog.Replay());
    for (int i = 0; i < 512; ++i) ASSERT_EQ(Joylog::GetData(32, JOYLOG_CHANNEL_RANDOM), static_cast<unsigned int>(i));
    OSHostUseVirtualClock(false);
}

// On the virtual clock time passes only with frames, and the writer's wait
// runs none: a wait that finds time standing still gives up at once.
TEST_F(JoylogTest, TheThrottleDoesNotWaitForTimeThatStandsStill)
{
    OSHostUseVirtualClock(true, OSSecondsToTicks(5));
    mLog.Capture();
    static int waits;
    waits = 0;
    JoylogThrottleWait = [] { ++waits; };
    CurrentJoylogThrottleBuffer = 0;
    JoylogThrottleCounter[0] = 0;
    JoylogThrottleTicks[0] = bGetTicker();
    for (int i = 0; i <= 512; ++i) Joylog::AddData(i, 32, JOYLOG_CHANNEL_RANDOM);
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(CurrentJoylogThrottleBuffer, 1) << "the next slot starts";
    OSHostUseVirtualClock(false);
}

}  // namespace
