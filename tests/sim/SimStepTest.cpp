// Tests of turning frames into steps and of the frame chain: step counts and
// the carried bank, stages that run tasks, inactive frames, update events.
#include "SimStepTestSupport.h"

#include "database/DALManager.h"
#include "sim/SimConnection.h"
#include "sim/SimSystem.h"
#include "support/ThrowingAsserts.h"

namespace {

using SimStepTest = SimStepFixture;

// Feeds real-time deltas to Sim::QueueEvents and checks the chain of events each one sets off. One
// ESimFrameBegin goes on queue 1, and its frame record carries the stage count through the ticks
// to ESimFrameEnd, while update events run from queue 0. The fixture's Frame() queues and drains
// in one go; tests that look at the queue, or change the simulation before it runs, call
// QueueEvents themselves. The time bank, the task-stage limit and the simulation's existence are
// global state, so tests set them before the frame that depends on them.
TEST_F(SimStepTest, RealTimeBecomesWholeStepsWithTheRestBanked)
{
    // 0.21 s is 12.6 steps: capped to 8, with the 0.01 s beyond step 12
    // dropped too rather than banked.
    struct Case { float dt; int steps; float bank; } cases[] = {
        {0.0f, 1, 0.0f}, {0.01f, 1, 0.0f}, {0.04f, 2, 0.04f - 2 * kStep}, {0.2f, 8, 0.0f}, {0.21f, 8, 0.0f}};
    // A frame shorter than a step still gets one step and leaves an empty bank, not a negative
    // one. 0.04 s is 2.4 steps, so 2 run and about 0.00667 s stays banked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        // The bank is static: without the reset, the 0.00667 s left by the 0.04 case would be
        // added to the 0.2 case.
        Sim::Internal::mTimeBank = 0.0f;
        // Nothing here runs the queues, and Head returns the oldest event, so a leftover from the
        // case before would be read instead of this one.
        EventSys::ClearQueues(-1);
        ASSERT_TRUE(Sim::QueueEvents(c.dt));
        const EventSys::Event* e = Head(1);
        ASSERT_NE(e, nullptr);
        // Checked with ASSERT because the static_cast below does not verify the event's class.
        ASSERT_STREQ(e->GetEventName(), "ESimFrameBegin");
        const Sim::Internal::Frame& f = static_cast<const ESimFrameBegin*>(e)->fFrame;
        EXPECT_EQ(f.NumStages, c.steps);
        EXPECT_EQ(f.Stage, 0);
        EXPECT_NEAR(Sim::Internal::mTimeBank, c.bank, 1e-6f);
        // The tolerance above would let a tiny negative bank through; this does not.
        EXPECT_GE(Sim::Internal::mTimeBank, 0.0f);
    }
    // The bank carries into the next frame: 0.00667 + 0.01 makes one step.
    Sim::Internal::mTimeBank = 0.04f - 2 * kStep;
    EventSys::ClearQueues(-1);
    Sim::QueueEvents(0.01f);
    EXPECT_EQ(static_cast<const ESimFrameBegin*>(Head(1))->fFrame.NumStages, 1);
    // The expected rest is 0.05 s less three steps, which is zero apart from rounding.
    EXPECT_NEAR(Sim::Internal::mTimeBank, 0.04f - 2 * kStep + 0.01f - kStep, 1e-6f);

    SimHost::SetExists(false);
    EXPECT_FALSE(Sim::QueueEvents(0.1f));
}

TEST_F(SimStepTest, ActiveFrameOfThreeStagesTicksThreeTimesAndEndsOnce)
{
    SimHost::SetState(Sim::STATE_ACTIVE);
    MaxSimStages = 2;
    // The extra millisecond keeps rounding from turning three steps into two.
    Frame(3 * kStep + 0.001f);
    EXPECT_EQ(CountOf("ESimFrameBegin"), 1);
    EXPECT_EQ(CountOf("ESimTick"), 3);
    EXPECT_EQ(CountOf("ESimFrameEnd"), 1);
    EXPECT_EQ(CountOf("ESimTask"), 2 * 20) << "only the first MaxSimStages stages run tasks";
    // The step is added up three times, as a clock that advances step by step would do it, giving
    // about 0.05 s.
    float real = 0.0f;
    for (int i = 0; i < 3; ++i) real += 0.016666668f;
    EXPECT_FLOAT_EQ(mLastEnd.ElapsedReal, real);
    // The stage starts at 0 and has gone past the last one, 2, when the frame ends.
    EXPECT_EQ(mLastEnd.Stage, 3);
    // The call count follows all three steps, not just the two that ran tasks.
    EXPECT_EQ(Sim::GetCallCount(), 3);
    EXPECT_FLOAT_EQ(Sim::Internal::mLastFrameTime, mLastEnd.ElapsedSim);
}

TEST_F(SimStepTest, OneTaskStageStillAdvancesTheClockEveryStep)
{
    SimHost::SetState(Sim::STATE_ACTIVE);
    MaxSimStages = 1;
    // Only the difference matters below, so the test does not depend on where the tick counter
    // starts.
    const int tick = Sim::Internal::mTick;
    Frame(2 * kStep + 0.001f);
    EXPECT_EQ(CountOf("ESimTick"), 2);
    EXPECT_EQ(CountOf("ESimTask"), 20);
    // The twenty task events of step 0 run before the second tick.
    int firstTask = -1, secondTick = -1, ticks = 0;
    for (int i = 0; i < static_cast<int>(mTrace.size()); ++i) {
        if (mTrace[i] == "ESimTask" && firstTask < 0) firstTask = i;
        // The && stops before the increment on other names, so only ticks are counted.
        if (mTrace[i] == "ESimTick" && ++ticks == 2) secondTick = i;
    }
    EXPECT_LT(firstTask, secondTick);
    EXPECT_EQ(Sim::Internal::mTick - tick, 2);
    EXPECT_FLOAT_EQ(Sim::GetTime(), 2 * kStep);
    EXPECT_FLOAT_EQ(mLastEnd.ElapsedSim, 2 * kStep);
}

TEST_F(SimStepTest, InactiveFramesRunNoTasksAndOnlyTheCameraUpdate)
{
    for (Sim::State state : {Sim::STATE_NONE, Sim::STATE_INITIALIZING, Sim::STATE_IDLE}) {
        SCOPED_TRACE(state);
        SimHost::SetState(state);
        // Frame clears the trace, so the counts below belong to this state alone.
        Frame(2 * kStep);
        EXPECT_EQ(CountOf("ESimTick"), 2);
        EXPECT_EQ(CountOf("ESimTask"), 0);
        EXPECT_EQ(Updates(), std::vector<std::string>{"ECameraUpdate"});
        EXPECT_FLOAT_EQ(mLastEnd.ElapsedSim, 0.0f);
        // The clock and the call count are not reset between states, so zero here also means that
        // nothing built up over the earlier frames.
        EXPECT_FLOAT_EQ(Sim::GetTime(), 0.0f);
        EXPECT_EQ(Sim::GetCallCount(), 0);
    }
}

TEST_F(SimStepTest, UpdatesFollowTheFrameInOrder)
{
    SimHost::SetState(Sim::STATE_ACTIVE);
    Frame(kStep);
    // The first frame has no previous simulated time: no animation update.
    EXPECT_EQ(Updates(), (std::vector<std::string>{"EWorldUpdate", "ESoundUpdate", "ERenderUpdate", "ECameraUpdate"}));
    Frame(kStep);
    EXPECT_EQ(Updates(),
              (std::vector<std::string>{"EAnimUpdate", "EWorldUpdate", "ESoundUpdate", "ERenderUpdate", "ECameraUpdate"}));
    // The animation update carries the simulated time of the frame before, here one step.
    EXPECT_FLOAT_EQ(mAnimTime, kStep);
    // RunQueues empties queue 0 before each event it takes from queue 1, so whatever the frame's
    // beginning posts on queue 0 comes directly after it.
    EXPECT_EQ(mTrace.front(), "ESimFrameBegin");
    EXPECT_EQ(mTrace[1], "EAnimUpdate") << "posted on queue 0, so it runs before the first tick";
}

TEST_F(SimStepTest, AFrameEndsAtOnceWhenTheSimulationIsGone)
{
    SimHost::SetState(Sim::STATE_ACTIVE);
    // Frame would run the events at once; the simulation has to go away between queueing and
    // running.
    ASSERT_TRUE(Sim::QueueEvents(3 * kStep));
    SimHost::SetExists(false);
    RunQueues();
    // Three stages were queued, but after the first tick the chain goes to the frame's end instead
    // of the second stage.
    EXPECT_EQ(CountOf("ESimTick"), 1);
    EXPECT_EQ(CountOf("ESimFrameEnd"), 1);
    EXPECT_TRUE(Updates().empty());
}

TEST_F(SimStepTest, StageLimitFollowsTheNumberOfLocalRacers)
{
    // One local racer gives one task stage; the other counts tried, zero included, give two.
    struct Case { int racers; int stages; } cases[] = {{1, 1}, {2, 2}, {0, 2}, {4, 2}};
    for (const Case& c : cases) {
        DALManager::Get().SetInt(DALManager::kNumLocalRacers, c.racers);
        // The limit is chosen when a simulation starts, so the racer count must be set first and
        // the simulation started anew.
        SimHost::SetExists(false);
        SimHost::SetExists(true);
        EXPECT_EQ(MaxSimStages, c.stages) << c.racers;
    }
    // The racer count would outlast the test; the stage limit is put back by the fixture's
    // TearDown.
    DALManager::Get().Reset();
}

// A connection still open when a race's simulation starts stops it.
class LeftOpen : public Sim::Connection {
public:
    LeftOpen() : Sim::Connection(Sim::ConnectionData{nullptr, nullptr, UCrc32::kNull}) {}
    void OnClose() override {}
    int OnStatusCheck() override { return 0; }
};

TEST_F(SimStepTest, InitStopsWhileAConnectionIsOpen)
{
    // SetUp has already started a simulation, and Init also stops when one exists, which would
    // hide the connection's assertion.
    SimHost::SetExists(false);
    {
        ThrowingAsserts asserts;
        // Declared after the assert guard, so it is destroyed first, and both are gone before the
        // Init that must succeed.
        LeftOpen open;
        try {
            Sim::Init(UCrc32::kNull, Sim::USER_SINGLE);
            ADD_FAILURE() << "no assertion";
        } catch (const AssertionThrown& e) {
            // The text shows that the open connection stopped Init and not some other check.
            EXPECT_NE(std::string(e.what()).find("[Sim::Connection::Count()==0]"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(Sim::Exists());
    }
    Sim::Shutdown();  // ends the collision dispatcher the stopped Init made
    Sim::Init(UCrc32::kNull, Sim::USER_SINGLE);
    EXPECT_TRUE(Sim::Exists());
}

// Without a simulation the queries give neutral answers instead of stopping, unlike adding or
// removing a task. The second half starts one to show that emptiness, input and speed really
// change.
TEST_F(SimStepTest, QueriesWithoutASimulation)
{
    SimHost::SetExists(false);
    EXPECT_FALSE(Sim::Exists());
    EXPECT_EQ(Sim::GetState(), Sim::STATE_NONE);
    EXPECT_EQ(Sim::GetTimeStep(), 0.0f);
    EXPECT_EQ(Sim::GetSpeed(), 0.0f);
    EXPECT_FALSE(Sim::IsInputEnabled());
    EXPECT_EQ(Sim::DistanceToCamera(UMath::Vector3{1, 2, 3}), 0.0f);
    EXPECT_TRUE(Sim::IsEmpty());
    SimHost::SetExists(true);
    EXPECT_FALSE(Sim::IsEmpty());
    EXPECT_TRUE(Sim::IsInputEnabled());
    EXPECT_EQ(Sim::GetSpeed(), 1.0f);
}

}  // namespace
