// Tests of the frame loop, the frame cap, the reduced loops and the real-time clock.
#include "main/MainLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "database/DALManager.h"
#include "support/FrameSyncScope.h"
#include "events/EventQueue.h"
#include "events/generated/EventClasses.h"
#include "host/gx/GXHostLog.h"
#include "host/os/OSTime.h"
#include "main/AutomatedTesters.h"
#include "main/BlockingTask.h"
#include "main/GameFlowManager.h"
#include "main/Startup.h"
#include "sim/Sim.h"
#include "sim/SimInternal.h"
#include "support/JoylogScratch.h"
#include "support/ScreenPrintfLines.h"
#include "support/SimHost.h"

namespace {

class MainLoopTest : public ::testing::Test {
protected:
    FrameSyncScope mFrameSync;  // frames are drawn only once it exists
    void SetUp() override
    {
        OSHostUseVirtualClock(true, OSSecondsToTicks(100));
        if (!EventSys::Exists()) InitEventSystem();
        SmokeTester::Init();
        EventSys::ClearQueues(-1);
        TimeManager::RealTimer.mOSTime = 0;
        TimeManager::RealTimeElapsedFrame = 0;
        TimeManager::RealLoopCounter = 0;
        bIsInTightLoopFunction = false;
        LOCK_TO_30 = Tweak_FullSpeedMode = false;
        SimHost::SetExists(false);
        TheGameFlowManager.SetState(GAMEFLOW_STATE_NONE);
    }
    void TearDown() override
    {
        LOCK_TO_30 = Tweak_FullSpeedMode = false;
        SimHost::SetExists(false);
        TheGameFlowManager.SetState(GAMEFLOW_STATE_NONE);
        loop_ticker = 0;
        OSHostUseVirtualClock(false);
    }
    static size_t Draws() { return GXHostCount("eDisplayFrame"); }
};

TEST_F(MainLoopTest, EventSystemStartsWithTwoPoolsAndDependentQueue)
{
    using namespace EventSys::Internal;
    EXPECT_EQ(Queues[0]->mEventBufferSize, 16384u);
    EXPECT_EQ(Queues[1]->mEventBufferSize, 16384u);
    EXPECT_EQ(Queues[1]->mDependant, Queues[0]);
    EXPECT_TRUE(SequencersInited);
    EXPECT_TRUE(DudazaInitied);
}

// The simulation shows the time it was given as the steps it ran and the
// time it banked: 50 ms is three steps, a locked frame one, full speed ten
// steps capped to eight.
TEST_F(MainLoopTest, SimulationTimeFollowsTheSwitches)
{
    SimHost::SetExists(true);
    SimHost::SetState(Sim::STATE_ACTIVE);
    const long long frame = OSMillisecondsToTicks(50);
    struct Case { bool lock, full; int steps; bool drawn; } cases[] = {
        {false, false, 3, true}, {true, false, 1, true}, {false, true, 8, false}, {true, true, 8, false}};
    for (const Case& c : cases) {
        LOCK_TO_30 = c.lock;
        Tweak_FullSpeedMode = c.full;
        Sim::Internal::mTimeBank = 0.0f;
        const int tick = Sim::Internal::mTick;
        const size_t before = Draws();
        MainLoop(frame);
        EXPECT_EQ(Sim::Internal::mTick - tick, c.steps) << c.lock << c.full;
        EXPECT_NEAR(Sim::Internal::mTimeBank, 0.0f, 1e-6) << c.lock << c.full;
        EXPECT_EQ(Draws() > before, c.drawn) << c.lock << c.full;
    }
}

TEST_F(MainLoopTest, WithoutSimulationUpdatesCarryTheRealFrameTime)
{
    LOCK_TO_30 = true;
    TimeManager::PrepareRealTimestep(OSMillisecondsToTicks(40));
    QueueFrameEvents(0.016666668f);
    using namespace EventSys::Internal;
    const unsigned char* p = Queues[0]->mDeletionPoint;
    const char* names[] = {"EAnimUpdate", "ERenderUpdate", "ECameraUpdate"};
    for (const char* name : names) {
        ASSERT_LT(p, Queues[0]->mCreationPoint);
        const EventSys::Event* e = reinterpret_cast<const EventSys::Event*>(p);
        EXPECT_STREQ(e->GetEventName(), name);
        const float t = *reinterpret_cast<const float*>(p + sizeof(EventSys::Event));
        EXPECT_NEAR(t, 0.04f, 1e-6) << name;
        p += e->fEventSize;
    }
    EXPECT_EQ(p, Queues[0]->mCreationPoint);
    EventSys::ClearQueues(-1);
}

TEST_F(MainLoopTest, TwoLocalRacersWaitOneThirtiethOfASecond)
{
    TheGameFlowManager.SetState(GAMEFLOW_STATE_RACING);
    DALManager::Get().SetInt(3009, 1);
    loop_ticker = OSGetTime();
    LockFPS();  // one racer: returns without the clock moving
    EXPECT_EQ(OSGetTime(), loop_ticker);

    DALManager::Get().SetInt(3009, 2);
    std::atomic<bool> done{false};
    std::thread clock([&] {
        while (!done) {
            OSHostAdvanceClock(OSMicrosecondsToTicks(500));
            std::this_thread::yield();
        }
    });
    LockFPS();
    const OSTime waited = OSGetTime() - loop_ticker;
    done = true;
    clock.join();
    EXPECT_GE(waited, OSMicrosecondsToTicks(33330));

    // With no one else to move the replayable clock (this thread moves it, as
    // the main loop's retrace wait does), the wait moves it itself.
    OSHostAdvanceClock(0);
    loop_ticker = OSGetTime();
    LockFPS();
    EXPECT_GE(OSGetTime() - loop_ticker, OSMicrosecondsToTicks(33330));
    EXPECT_LE(OSGetTime() - loop_ticker, OSMillisecondsToTicks(34));
    DALManager::Get().SetInt(3009, 1);
}

TEST_F(MainLoopTest, BlockingTaskDrawsAtMostOncePerSixtiethAndRefusesToNest)
{
    UpdateCoreLoopFromBlockingTask();
    const size_t draws = Draws();
    const int loops = TimeManager::RealLoopCounter;
    OSHostAdvanceClock(OSMillisecondsToTicks(10));
    UpdateCoreLoopFromBlockingTask();
    EXPECT_EQ(Draws(), draws);
    EXPECT_EQ(TimeManager::RealLoopCounter, loops);
    OSHostAdvanceClock(OSMillisecondsToTicks(10));
    UpdateCoreLoopFromBlockingTask();
    EXPECT_EQ(Draws(), draws + 1);

    bIsInTightLoopFunction = true;  // as inside the other reduced loop
    OSHostAdvanceClock(OSMillisecondsToTicks(50));
    MiniMainLoop();
    UpdateCoreLoopFromBlockingTask();
    EXPECT_EQ(Draws(), draws + 1);
    EXPECT_EQ(TimeManager::RealLoopCounter, loops + 1);
    bIsInTightLoopFunction = false;
}

// A capture and its replay wait on the disc for different times, so neither
// may let the wall clock decide a blocking step: the log would differ.
TEST_F(MainLoopTest, BlockingTaskRunsNoStepWhileTheReplayLogRuns)
{
    JoylogScratch log;
    log.Capture();
    const size_t draws = Draws();
    const int loops = TimeManager::RealLoopCounter;
    OSHostAdvanceClock(OSMillisecondsToTicks(50));
    UpdateCoreLoopFromBlockingTask();
    Joylog::AddData(1, 8, JOYLOG_CHANNEL_CONFIG);  // a log of one entry: nothing else was added
    ASSERT_TRUE(log.Replay());
    OSHostAdvanceClock(OSMillisecondsToTicks(50));
    UpdateCoreLoopFromBlockingTask();
    EXPECT_EQ(Joylog::GetData(8, JOYLOG_CHANNEL_CONFIG), 1u);
    EXPECT_EQ(Draws(), draws);
    EXPECT_EQ(TimeManager::RealLoopCounter, loops);
}

TEST_F(MainLoopTest, ReducedLoopsFromAnotherThreadRunNothing)
{
    ZYL::MainThreadId = Qx::Thread::GetThreadId();
    ZYL::WasThreadInfoInitialized = true;
    OSHostAdvanceClock(OSMillisecondsToTicks(50));
    const size_t draws = Draws();
    std::thread other([] {
        MiniMainLoop();
        UpdateCoreLoopFromBlockingTask();
    });
    other.join();
    EXPECT_EQ(Draws(), draws);
    EXPECT_EQ(TimeManager::RealLoopCounter, 0);
    EXPECT_FALSE(bIsInTightLoopFunction);
    MiniMainLoop();  // on the main thread it runs
    EXPECT_EQ(TimeManager::RealLoopCounter, 1);
    ZYL::WasThreadInfoInitialized = false;
}

TEST_F(MainLoopTest, AdvanceRealTimeCountsAtLeastOneFrame)
{
    const int frames = TimeManager::RealTimeFrames;
    TimeManager::PrepareRealTimestep(0);
    TimeManager::AdvanceRealTime();
    EXPECT_EQ(TimeManager::RealTimeFrames, frames + 1);
    TimeManager::PrepareRealTimestep(OSSecondsToTicks(1) / 60 * 3);
    TimeManager::AdvanceRealTime();
    EXPECT_GE(TimeManager::RealTimeFramesElapsed, 3);
    EXPECT_EQ(TimeManager::RealLoopCounter, 2);
}

// The debug lines age as each frame's drawing ends: a line shown for 50 ms
// stays through two 20 ms frames and is gone after the third; a line without
// a duration lasts one frame.
TEST_F(MainLoopTest, DebugLinesVanishAfterTheFramesTheirTimeCovers)
{
    struct Case { float duration; int frames; } cases[] = {{0.0f, 1}, {0.05f, 3}};
    for (const Case& c : cases) {
        ClearScreenPrintf();
        ScreenPrintf(10, 20, c.duration, "%s", "lap 1");
        for (int frame = 1; frame <= c.frames; ++frame) {
            EXPECT_TRUE(ScreenShows("lap 1")) << c.duration << " s, before frame " << frame;
            MainLoop(OSMillisecondsToTicks(20));
        }
        EXPECT_FALSE(ScreenShows("lap 1")) << c.duration << " s, after " << c.frames << " frames";
    }
    ClearScreenPrintf();
}

}  // namespace
