// The host side of a run of the game program: options applied to the host
// layer, and the frame loop with its input frames.
#include "host/main/HostRun.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "host/ax/AX.h"
#include "host/ax/AXHost.h"
#include "host/gx/GXHostLog.h"
#include "host/gx/GXRaster.h"
#include "host/input/InputHost.h"
#include "host/input/PAD.h"
#include "host/input/WPAD.h"
#include "host/os/OSReport.h"
#include "host/sc/SC.h"
#include "host/gx/GXHostTiming.h"
#include "host/vi/VI.h"

namespace fs = std::filesystem;

namespace {

struct HostRun : ::testing::Test {
    void SetUp() override
    {
        mRoot = fs::path(testing::TempDir()) / ("hostrun_" + std::to_string(getpid()));
        fs::create_directories(mRoot / "disc");
        mOptions.discDir = (mRoot / "disc").string();
        mOptions.outDir = (mRoot / "out").string();
    }
    void TearDown() override
    {
        InputHostReset();
        GXHostSetHeadless(false);
        GXHostSetBackEnd(nullptr);
        GXHostSetTiming(GX_HOST_DETERMINISTIC);
        GXHostSetOneFrameLog(false);
        GXHostSetRecording(true);
        OSHostSetReportMode(OS_HOST_REPORT_SHOWN);
        fs::remove_all(mRoot);
    }
    std::string Script(const char* text)
    {
        const fs::path path = mRoot / "input.txt";
        std::ofstream(path) << text;
        return path.string();
    }

    fs::path mRoot;
    HostOptions mOptions;
};

TEST_F(HostRun, AnUnreadableDiscOrInputScriptIsRefusedWithTheReason)
{
    std::string error;
    mOptions.discDir = (mRoot / "missing").string();
    EXPECT_FALSE(HostApplyOptions(mOptions, &error));
    EXPECT_EQ(error, "cannot read the disc folder '" + mOptions.discDir + "' (make run builds the demo disc)");

    // A folder that is there but cannot be read is no missing disc (the
    // superuser reads every folder, so only others can be refused so).
    if (geteuid() != 0) {
        const fs::path locked = mRoot / "locked";
        fs::create_directories(locked);
        fs::permissions(locked, fs::perms::none);
        mOptions.discDir = locked.string();
        EXPECT_FALSE(HostApplyOptions(mOptions, &error));
        EXPECT_EQ(error, "cannot read the disc folder '" + mOptions.discDir + "': Permission denied");
        fs::permissions(locked, fs::perms::owner_all);
    }

    mOptions.discDir = (mRoot / "disc").string();
    mOptions.inputScript = (mRoot / "none.txt").string();
    EXPECT_FALSE(HostApplyOptions(mOptions, &error));
    EXPECT_EQ(error, "input script refused: " + mOptions.inputScript + ": cannot open");

    mOptions.inputScript = Script("1 remote7\n");
    EXPECT_FALSE(HostApplyOptions(mOptions, &error));
    EXPECT_EQ(error, "input script refused: " + mOptions.inputScript + ":1: unknown device (remote0-3, pad0-3, kbd0-3)");
}

// Saves go where the player asked, or the run is refused: a folder that
// cannot hold them would lose the progress without a word.
TEST_F(HostRun, ASaveFolderThatCannotHoldSavesIsRefused)
{
    std::ofstream(mRoot / "plain") << "a file, not a folder";
    for (const fs::path& bad : {fs::path("/proc/zyl-saves"), mRoot / "plain", mRoot / "plain" / "below"}) {
        mOptions.saveDir = bad.string();
        std::string error;
        EXPECT_FALSE(HostApplyOptions(mOptions, &error)) << bad;
        EXPECT_EQ(error.rfind("cannot keep saves in the folder '" + bad.string() + "': ", 0), 0u) << error;
    }
    // A missing folder is made, and nothing is left in it.
    mOptions.saveDir = (mRoot / "new" / "save").string();
    std::string error;
    EXPECT_TRUE(HostApplyOptions(mOptions, &error)) << error;
    EXPECT_TRUE(fs::is_directory(mOptions.saveDir));
    EXPECT_TRUE(fs::is_empty(mOptions.saveDir));
}

// The sound goes into a plain file: a pipe is refused at once rather than
// waited on for a reader.
TEST_F(HostRun, TheSoundFileMustBeAPlainFile)
{
    const fs::path fifo = mRoot / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    mOptions.audioOut = fifo.string();
    std::string error;
    EXPECT_FALSE(HostApplyOptions(mOptions, &error));
    EXPECT_EQ(error, "cannot write the audio file " + fifo.string() + ": it is not a plain file");
    mOptions.audioOut = (mRoot / "sound.wav").string();
    EXPECT_TRUE(HostApplyOptions(mOptions, &error)) << error;
    AXHostCloseSink();
    // The header, and whatever whole frames the mixer's thread ran before
    // the close (on a real clock it starts at once).
    const auto size = fs::file_size(mRoot / "sound.wav");
    EXPECT_GE(size, 44u);
    EXPECT_EQ((size - 44) % (AX_FRAME_SAMPLES * 4), 0u) << size;
}

TEST_F(HostRun, TheRunIsQuietLogsNothingAndTakesItsInput)
{
    std::string error;
    ASSERT_TRUE(HostApplyOptions(mOptions, &error)) << error;
    // Without a script: SDL2's devices when it can open its game controllers, else none.
    EXPECT_NE(InputHostGetBackend(), INPUT_HOST_SCRIPT);
    testing::internal::CaptureStderr();
    OSReport("a report\n");
    GXHostClearLog();
    VIWaitForRetrace();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(GXHostCalls().empty());

    mOptions.inputScript = Script("0 pad0\n");
    mOptions.verbose = true;
    ASSERT_TRUE(HostApplyOptions(mOptions, &error)) << error;
    EXPECT_EQ(InputHostGetBackend(), INPUT_HOST_SCRIPT);
    testing::internal::CaptureStderr();
    OSReport("a report\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "a report\n");
}

// A run's script says which controllers are in: one after another in this
// process starts without the last one's pad and remotes, as a new program would.
TEST_F(HostRun, ARunWithAScriptStartsWithoutTheLastRunsControllers)
{
    PADStatus pad{};
    InputHostSetPad(0, &pad);
    KPADStatus remote;
    InputHostNeutralRemote(&remote, WPAD_DEV_CORE);
    InputHostSetRemote(1, &remote);
    PADStatus pads[PAD_MAX_CONTROLLERS];
    PADRead(pads);
    u32 type = 0;
    ASSERT_EQ(pads[0].err, PAD_ERR_NONE);
    ASSERT_EQ(WPADProbe(1, &type), WPAD_ERR_NONE);

    mOptions.inputScript = Script("0 remote0\n");
    std::string error;
    ASSERT_TRUE(HostApplyOptions(mOptions, &error)) << error;
    PADRead(pads);
    EXPECT_EQ(pads[0].err, PAD_ERR_NO_CONTROLLER);
    EXPECT_EQ(WPADProbe(1, &type), WPAD_ERR_NO_CONTROLLER);
}

TEST_F(HostRun, TheGameDrawsWithTheRasteriserHeadlessOnlyWhenAsked)
{
    std::string error;
    for (bool headless : {true, false}) {
        mOptions.headless = headless;
        ASSERT_TRUE(HostApplyOptions(mOptions, &error)) << error;
        EXPECT_EQ(GXHostCurrentBackEnd(), GXHostRasteriser());
        EXPECT_EQ(GXHostHeadless(), headless);
    }
    // Its workers: as many as asked, else one a core.
    mOptions.rasterWorkers = 3;
    ASSERT_TRUE(HostApplyOptions(mOptions, &error)) << error;
    EXPECT_EQ(GXHostRasterWorkers(), 3u);
    mOptions.rasterWorkers = 0;
    ASSERT_TRUE(HostApplyOptions(mOptions, &error)) << error;
    EXPECT_EQ(GXHostRasterWorkers(), std::max(1u, std::thread::hardware_concurrency()));
}

// A dump of chosen frames draws the eight frames up to each of them whole
// (the car's reflection carries the headless frames' copies for seven) and
// the others headless, and writes the pictures of those frames alone.
std::vector<long> gDrawnWhole;
long gFramesRun = 0;
TEST_F(HostRun, ADumpOfChosenFramesDrawsOnlyTheEightFramesUpToEach)
{
    mOptions.frameDump = (mRoot / "dump").string();
    mOptions.dumpFrames = {10, 30};
    std::string error;
    ASSERT_TRUE(HostApplyOptions(mOptions, &error)) << error;
    gDrawnWhole.clear();
    gFramesRun = 0;
    HostRunStats stats;
    const bool written = HostRunFrames(
        [] {
            if (!GXHostHeadless()) gDrawnWhole.push_back(gFramesRun);
            ++gFramesRun;
        },
        [] { return false; }, 40, &stats);
    EXPECT_TRUE(written);
    EXPECT_EQ(gDrawnWhole, (std::vector<long>{3, 4, 5, 6, 7, 8, 9, 10, 23, 24, 25, 26, 27, 28, 29, 30}));
    std::vector<std::string> files;
    for (const fs::directory_entry& e : fs::directory_iterator(mRoot / "dump")) files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"frame_000010.png", "frame_000030.png"}));
    // The next run's options dump nothing.
    mOptions.frameDump.clear();
    mOptions.dumpFrames.clear();
    ASSERT_TRUE(HostApplyOptions(mOptions, &error)) << error;
}

TEST_F(HostRun, TvOptionsReachTheSettings)
{
    std::string error;
    mOptions.widescreen = true;
    mOptions.tvFormat = VI_PAL;
    mOptions.euRgb60 = true;
    mOptions.progressive = true;
    ASSERT_TRUE(HostApplyOptions(mOptions, &error)) << error;
    EXPECT_EQ(SCGetAspectRatio(), SC_ASPECT_RATIO_16x9);
    EXPECT_EQ(VIGetTvFormat(), u32(VI_PAL));
    EXPECT_EQ(SCGetEuRgb60Mode(), 1);
    EXPECT_EQ(VIGetScanMode(), u32(VI_PROGRESSIVE));
    EXPECT_EQ(VIGetDTVStatus(), 1u);
    mOptions.widescreen = mOptions.euRgb60 = mOptions.progressive = false;
    mOptions.tvFormat = VI_NTSC;
    ASSERT_TRUE(HostApplyOptions(mOptions, &error)) << error;
    EXPECT_EQ(SCGetAspectRatio(), SC_ASPECT_RATIO_4x3);
    EXPECT_EQ(VIGetTvFormat(), u32(VI_NTSC));
    EXPECT_EQ(SCGetEuRgb60Mode(), 0);
    EXPECT_EQ(VIGetScanMode(), u32(VI_INTERLACE));
    EXPECT_EQ(VIGetDTVStatus(), 0u);
}

std::vector<u16> gButtons;
void ReadPad()
{
    PADStatus pads[PAD_MAX_CONTROLLERS];
    PADRead(pads);
    gButtons.push_back(pads[0].button);
}
bool Never() { return false; }
bool AfterFive() { return gButtons.size() >= 5; }

TEST_F(HostRun, FramesStartInputFramesFromZeroUntilTheLimitOrTheStop)
{
    ASSERT_TRUE(InputHostLoadScriptText("0 pad0 buttons=A\n2 pad0 buttons=B\n", "frames"));
    gButtons.clear();
    HostRunStats stats;
    HostRunFrames(ReadPad, Never, 3, &stats);
    EXPECT_EQ(stats.frames, 3);
    EXPECT_EQ(gButtons, (std::vector<u16>{PAD_BUTTON_A, PAD_BUTTON_A, PAD_BUTTON_B}));
    HostRunFrames(ReadPad, AfterFive, -1, &stats);
    EXPECT_EQ(stats.frames, 5);
    HostRunFrames(ReadPad, Never, 0, &stats);
    EXPECT_EQ(stats.frames, 5);
    EXPECT_GE(stats.totalMs, stats.worstMs);
}

}  // namespace
