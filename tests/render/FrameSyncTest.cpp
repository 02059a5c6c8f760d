// Tests of frame pacing, stepped by hand with the host's deterministic
// timing: the consumer reaching a frame's breakpoint, and retraces.
#include "render/FrameSync.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "core/Korb.hpp"
#include "host/gx/GX.h"
#include "host/gx/GXHostLog.h"
#include "host/gx/GXHostTiming.h"
#include "host/os/OSReport.h"
#include "host/os/OSTime.h"
#include "host/vi/VI.h"
#include "main/GameFlowManager.h"
#include "support/FrameSyncScope.h"

namespace {

std::string gSyncReports;
void RecordSyncReport(const char* text) { gSyncReports += text; }

class FrameSyncTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GXHostReset();
        VIHostReset();
        OSHostUseVirtualClock(true, OSSecondsToTicks(10));
        mSavedState = TheGameFlowManager.CurrentGameFlowState;
        TheGameFlowManager.CurrentGameFlowState = GAMEFLOW_STATE_NONE;
        mScope.emplace();
        mSync = FrameSync::instance();
    }
    void TearDown() override
    {
        mScope.reset();
        OSHostSetReportHook(nullptr);
        TheGameFlowManager.CurrentGameFlowState = mSavedState;
        OSHostUseVirtualClock(false);
        GXHostReset();
        VIHostReset();
    }
    // One frame: started, nothing drawn, queued with its display copy.
    void Frame()
    {
        mSync->newFrame();
        mSync->endFrame();
    }
    int Queued() const { return mSync->mBreakPtCount; }

    std::optional<FrameSyncScope> mScope;
    FrameSync* mSync = nullptr;
    GameFlowState mSavedState = GAMEFLOW_STATE_NONE;
};

TEST_F(FrameSyncTest, OneFrameMayBeQueuedOutsideTheRaceAndTwoWhileRacing)
{
    EXPECT_EQ(GXHostCalls()[GXHostFind("GXInit")].args[1], double(FrameSync::kFifoSize));
    EXPECT_EQ(FrameSync::kFifoSize, 0x140000u);
    EXPECT_EQ(mSync->getCurrentXFB(), mSync->mXFB2);
    EXPECT_EQ(mSync->mDispXFB, mSync->mXFB1);

    mSync->newFrame();
    mSync->endFrame();
    EXPECT_EQ(Queued(), 1);
    EXPECT_FALSE(mSync->ready());
    EXPECT_EQ(mSync->getCurrentXFB(), mSync->mXFB1);

    // The race starts: this wait still uses the limit of 1.
    TheGameFlowManager.CurrentGameFlowState = GAMEFLOW_STATE_RACING;
    mSync->newFrame();
    EXPECT_EQ(Queued(), 0);
    EXPECT_EQ(mSync->mMaxFramesInFifo, 2);
    mSync->endFrame();
    mSync->newFrame();  // one frame stays in flight
    EXPECT_EQ(Queued(), 1);

    // Back in the front end the limit drops to 1 from the frame after.
    TheGameFlowManager.CurrentGameFlowState = GAMEFLOW_STATE_IN_FRONTEND;
    mSync->endFrame();
    EXPECT_EQ(Queued(), 2);
    // Each frame waits for the flip of the one before it.
    for (int retraces = 0; Queued() > 0 && retraces < 10; ++retraces) {
        GXHostRunConsumer();
        VIHostRetrace();
    }
    EXPECT_EQ(Queued(), 0);
    mSync->newFrame();
    EXPECT_EQ(mSync->mMaxFramesInFifo, 1);
    mSync->endFrame();
    EXPECT_FALSE(mSync->ready());
}

TEST_F(FrameSyncTest, AFrameWhoseBufferIsOnScreenWaitsForTheNextFlip)
{
    mSync->newFrame();
    mSync->clearXFB();  // as the start-up does, so the flips are shown
    mSync->endFrame();  // A: into XFB2 while XFB1 is shown
    GXHostRunConsumer();
    EXPECT_EQ(Queued(), 0);
    EXPECT_EQ(mSync->mDoneCount, 1);
    mSync->endFrame();  // B: into XFB1, still on screen
    GXHostRunConsumer();
    EXPECT_TRUE(mSync->mBPWait);
    EXPECT_TRUE(GXHostIsHeldAtBreakPt());
    EXPECT_EQ(Queued(), 1);

    // The retrace flips to A and its post-retrace lets B's copy run.
    VIHostRetrace();
    EXPECT_EQ(mSync->mDispXFB, mSync->mXFB2);
    EXPECT_FALSE(mSync->mBPWait);
    EXPECT_FALSE(mSync->mBPSet);
    EXPECT_EQ(Queued(), 0);
    EXPECT_EQ(mSync->mDoneCount, 1);
    EXPECT_EQ(FrameCounter, VIGetRetraceCount());

    VIHostRetrace();  // B shown
    EXPECT_EQ(mSync->mDispXFB, mSync->mXFB1);
    EXPECT_EQ(mSync->mDoneCount, 0);
    EXPECT_EQ(VIHostShownFrameBuffer(), mSync->mXFB2);  // settings take effect a retrace after the flip

    // With nothing done a retrace changes nothing, not even the frame time.
    const float time = mSync->mRetraceTime;
    OSHostAdvanceClock(OSMillisecondsToTicks(40));
    VIHostRetrace();
    EXPECT_EQ(mSync->mDispXFB, mSync->mXFB1);
    EXPECT_EQ(mSync->mRetraceTime, time);
    EXPECT_EQ(FrameCounter, VIGetRetraceCount());
}

TEST_F(FrameSyncTest, TheFirstFlipAfterClearingLiftsTheBlackOutAndTimesTheFrames)
{
    EXPECT_EQ(mSync->getFPS(), 1.0f);  // before any flip
    mSync->newFrame();
    const size_t from = GXHostCalls().size();
    mSync->clearXFB();
    int copies = 0;
    for (size_t i = from; i < GXHostCalls().size(); ++i) copies += GXHostCalls()[i].name == "GXCopyDisp";
    EXPECT_EQ(copies, 4);  // both buffers, twice
    mSync->endFrame();
    GXHostRunConsumer();
    VIHostRetrace();  // the flip asks for the picture
    EXPECT_FALSE(mSync->mFirstFrame);
    VIHostRetrace();
    EXPECT_FALSE(VIHostIsBlack());

    // A later flip leaves a black-out asked for elsewhere alone.
    VISetBlack(TRUE);
    VIFlush();
    OSHostAdvanceClock(OSMillisecondsToTicks(20));
    Frame();
    GXHostRunConsumer();
    VIHostRetrace();
    VIHostRetrace();
    EXPECT_TRUE(VIHostIsBlack());
    EXPECT_NEAR(mSync->getFPS(), 50.0f, 0.5f);  // 20 ms between the two flips
}

TEST_F(FrameSyncTest, FifoOverflowsAreReportedOnlyOnEverySixtiethRetrace)
{
    OSHostSetReportHook(RecordSyncReport);
    Frame();
    // More than the FIFO holds, with nothing consumed until it is full.
    for (int i = 0; i < 200000; ++i) GXSetScissor(0, 0, 16, 16);
    ASSERT_GT(GXGetOverflowCount(), 0u);
    GXHostRunConsumer();
    for (const auto& [counter, reported] : {std::pair{61u, false}, std::pair{120u, true}}) {
        gSyncReports.clear();
        FrameCounter = counter;
        mSync->newFrame();
        EXPECT_EQ(gSyncReports.find("<< RENDERING PERFORMANCE WARNING >> GX Fifo Overflow (") != std::string::npos,
                  reported)
            << counter << ": " << gSyncReports;
        mSync->endFrame();
        GXHostRunConsumer();
        VIHostRetrace();
    }
}

TEST_F(FrameSyncTest, FrameBuffersHoldTwoBytesAPixelOfTheModesLines)
{
    GXRenderModeObj mode = GXNtsc480IntDf;
    EXPECT_EQ(FrameSync::getXFBSize(&mode), 614400u);
    mode.xfbHeight = 574;  // PAL as the video output sets it
    EXPECT_EQ(FrameSync::getXFBSize(&mode), 734720u);
    mode.fbWidth = 650;  // rounded up to 656
    EXPECT_EQ(FrameSync::getXFBSize(&mode), 656u * 574u * 2u);
}

TEST_F(FrameSyncTest, GammaLevels)
{
    EXPECT_EQ(mSync->getGamma(), 10u);
    mSync->setGamma(29);
    EXPECT_EQ(mSync->getGamma(), 30u);
    EXPECT_EQ(FrameSync::getGammaMax(), 30u);
}

void PrintSyncFailure(const char* text) { std::fputs(text, stderr); }

using FrameSyncDeathTest = FrameSyncTest;

TEST_F(FrameSyncDeathTest, AGammaOfThirtyIsRefused)
{
    const bAssertFailFunctionType saved = bAssertFailFunction;
    bAssertFailFunction = PrintSyncFailure;
    EXPECT_DEATH(mSync->setGamma(30), "g < getGammaMax\\(\\)");
    bAssertFailFunction = saved;
}

}  // namespace
