// Tests of the task registry: rates, offsets and modes as steps go by, the
// capacity, removal from inside a task, and the calls made without a simulation.
#include "SimStepTestSupport.h"

#include <stdexcept>

#include "sim/SimSystem.h"
#include "sim/SimObject.h"
#include "sim/SimTask.h"

namespace {

// Notes the step number and dt of each of its runs; may remove itself.
class Recorder : public Sim::ITaskable {
public:
    // Notes the run before any removal, so a task that removes itself still shows the run in which
    // it did so.
    bool OnTask(HSIMTASK task, float dt) override
    {
        runs.push_back({Sim::Internal::mTick, dt});
        if (removeSelf) Sim::RemoveTask(task, this);
        return true;
    }
    struct Run { int tick; float dt; };
    std::vector<Run> runs;
    bool removeSelf = false;
};

class SimTaskTest : public SimStepFixture {
protected:
    // The base SetUp comes first: it starts the simulation whose state is forced here, and it
    // saves the stage limit before this raises it.
    void SetUp() override
    {
        SimStepFixture::SetUp();
        SimHost::SetState(Sim::STATE_ACTIVE);
        // A frame has at most 8 steps, so with this limit every step of a frame runs tasks.
        MaxSimStages = 8;
    }
    // `frames` frames of one step each.
    void Steps(int frames)
    {
        // A frame of no time still makes one step and banks nothing, so the step count is exact
        // however many frames are run.
        for (int i = 0; i < frames; ++i) Frame(0.0f);
    }
};

TEST_F(SimTaskTest, FixedTasksRunOnTheirShareOfStepsWithTheStepScaled)
{
    struct Case { float rate, offset; std::vector<int> ticks; float dt; } cases[] = {
        {1.0f, 0.0f, {1, 2, 3, 4, 5, 6, 7, 8}, kStep},
        {0.25f, 0.0f, {4, 8}, 4 * kStep},
        {0.25f, 0.5f, {6}, 4 * kStep},
        {0.5f, 0.0f, {2, 4, 6, 8}, 2 * kStep},
        {2.0f, 0.0f, {1, 2, 3, 4, 5, 6, 7, 8}, kStep},  // clamped to 1
    };
    // A rate is the share of steps on which a task runs: 0.25 means every fourth, so steps 4 and
    // 8, each with four steps' worth of time. An offset delays it by that part of its period: 0.5
    // of four steps is two, so the first run moves from step 4 to 6 and the next, at 10, lies
    // beyond the eight steps.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " " << c.offset);
        // A new simulation counts its steps from 1 again, which the expected tick lists rely on.
        SimHost::SetExists(false);
        SimHost::SetExists(true);
        SimHost::SetState(Sim::STATE_ACTIVE);
        // Starting a simulation chooses the stage limit anew, so the value from SetUp is gone by
        // now.
        MaxSimStages = 8;
        Recorder r;
        ASSERT_NE(Sim::AddTask(4, c.rate, &r, c.offset, Sim::TASK_FRAME_FIXED), nullptr);
        Steps(8);
        std::vector<int> ticks;
        for (const Recorder::Run& run : r.runs) {
            ticks.push_back(run.tick);
            EXPECT_FLOAT_EQ(run.dt, c.dt);
        }
        EXPECT_EQ(ticks, c.ticks);
    }
}

TEST_F(SimTaskTest, VariableTasksRunOncePerFrameWithThePreviousFramesTime)
{
    Recorder every, half;
    Sim::AddTask(3, 1.0f, &every, 0.0f, Sim::TASK_FRAME_VARIABLE);
    Sim::AddTask(3, 0.5f, &half, 0.0f, Sim::TASK_FRAME_VARIABLE);
    Frame(3 * kStep + 0.001f);  // the first frame after Init: no variable run
    EXPECT_TRUE(every.runs.empty());
    // Two steps, but a single run, and its dt is the three steps of the frame before.
    Frame(2 * kStep + 0.001f);
    ASSERT_EQ(every.runs.size(), 1u) << "once a frame, not once a step";
    EXPECT_FLOAT_EQ(every.runs[0].dt, 3 * kStep);
    Frame(kStep);
    ASSERT_EQ(every.runs.size(), 2u);
    EXPECT_FLOAT_EQ(every.runs[1].dt, 2 * kStep);
    // At half rate the task skips the second frame and runs in the third, with 3 + 2 steps of time
    // added together.
    ASSERT_EQ(half.runs.size(), 1u);
    EXPECT_FLOAT_EQ(half.runs[0].dt, 5 * kStep) << "the time of the two frames it waited";
}

TEST_F(SimTaskTest, ATaskRemovingItselfRunsOnceAndIsDeletedAfterTheWalk)
{
    Recorder self, after;
    self.removeSelf = true;
    // Added ahead of the other task in the same schedule, so the walk has to get past the removed
    // entry to reach it.
    const HSIMTASK h = Sim::AddTask(5, 1.0f, &self, 0.0f, Sim::TASK_FRAME_FIXED);
    Sim::AddTask(5, 1.0f, &after, 0.0f, Sim::TASK_FRAME_FIXED);
    // Includes the tasks the kernel adds for itself, so only the change is compared.
    const int count = SimTask::Count();
    Steps(3);
    EXPECT_EQ(self.runs.size(), 1u);
    EXPECT_EQ(after.runs.size(), 3u) << "the walk goes on past the removed task";
    EXPECT_EQ(SimTask::Find(h), nullptr);
    EXPECT_EQ(SimTask::Count(), count - 1);
}

TEST_F(SimTaskTest, SchedulesRunInOrderOfAdditionAndModifyChangesTheRate)
{
    std::vector<int> order;
    struct Tagged : Sim::ITaskable {
        std::vector<int>* out;
        int tag;
        bool OnTask(HSIMTASK, float) override { out->push_back(tag); return true; }
    } a{}, b{}, c{};
    a.out = b.out = c.out = &order;
    a.tag = 1, b.tag = 2, c.tag = 3;
    // Added first but in schedule 19, so it runs last: lower schedules go first, and the order of
    // addition only decides within one schedule, as with the two tasks in 2.
    Sim::AddTask(19, 1.0f, &c, 0.0f, Sim::TASK_FRAME_FIXED);
    const HSIMTASK ha = Sim::AddTask(2, 1.0f, &a, 0.0f, Sim::TASK_FRAME_FIXED);
    Sim::AddTask(2, 1.0f, &b, 0.0f, Sim::TASK_FRAME_FIXED);
    Steps(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    // A rate of zero keeps the task registered but gives it no step.
    Sim::ModifyTask(ha, 0.0f);  // suspended
    order.clear();
    Steps(1);
    EXPECT_EQ(order, (std::vector<int>{2, 3}));
    Sim::RemoveTask(reinterpret_cast<HSIMTASK>(0x7fffffff), nullptr);  // no such task: ignored
    Sim::ModifyTask(reinterpret_cast<HSIMTASK>(0x7fffffff), 1.0f);
}

TEST_F(SimTaskTest, TheThousandAndFirstTaskIsRefusedAndHandlesOnlyGrow)
{
    Recorder r;
    std::vector<HSIMTASK> handles;
    // The kernel's own tasks already take up some of the room, so this fills what is left instead
    // of adding a fixed number. The remainder spreads the tasks over schedules 0 to 19.
    while (SimTask::Count() < SimTask::kMaxTasks)
        handles.push_back(Sim::AddTask(handles.size() % 20, 1.0f, &r, 0.0f, Sim::TASK_FRAME_FIXED));
    // A full registry answers with a null handle, which callers have to check for.
    EXPECT_EQ(Sim::AddTask(0, 1.0f, &r, 0.0f, Sim::TASK_FRAME_FIXED), nullptr);
    // Each handle must be greater than the one before, so none is given out twice.
    for (size_t i = 1; i < handles.size(); ++i)
        ASSERT_GT(reinterpret_cast<uintptr_t>(handles[i]), reinterpret_cast<uintptr_t>(handles[i - 1]));
    Sim::RemoveTask(handles[0], &r);
    // Removal alone does not free the place, because a walk may still be on the task; the step has
    // to come before the next AddTask.
    Steps(1);  // collected at the next step
    EXPECT_NE(Sim::AddTask(0, 1.0f, &r, 0.0f, Sim::TASK_FRAME_FIXED), nullptr);
    SimHost::SetExists(false);
    EXPECT_EQ(SimTask::Count(), 0) << "shutdown deletes every task";
}

TEST_F(SimTaskTest, TheKernelsOwnTasksAndTaskCallsWithoutASimulation)
{
    SimSystem* sys = Sim::Internal::mSystem;
    ASSERT_NE(sys, nullptr);
    struct Own { HSIMTASK h; int schedule; float rate; Sim::TaskMode mode; } own[] = {
        {sys->mRigidBodies, 1, 1.0f, Sim::TASK_FRAME_FIXED},
        {sys->mWorldTriggers, 0, 0.5f, Sim::TASK_FRAME_VARIABLE},
        {sys->mWorldUpdate, 12, 1.0f, Sim::TASK_FRAME_FIXED},
        {sys->mModelUpdate, 12, 1.0f, Sim::TASK_FRAME_VARIABLE}};
    for (const Own& o : own) {
        const SimTask* t = SimTask::Find(o.h);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->mSchedule, o.schedule);
        EXPECT_EQ(t->mRate, o.rate);
        EXPECT_EQ(t->GetMode(), o.mode);
        // Called directly with each handle, to show that the system recognises its own tasks; the
        // unknown handle further down gets false.
        EXPECT_TRUE(sys->OnTask(o.h, kStep));
    }
    // Both are in schedule 12, and the link puts the world update ahead of the model update.
    EXPECT_EQ(SimTask::Find(sys->mWorldUpdate)->mTail, SimTask::Find(sys->mModelUpdate));
    EXPECT_FALSE(sys->OnTask(reinterpret_cast<HSIMTASK>(0x7fffffff), kStep));

    SimHost::SetExists(false);
    bAssertFailFunctionType saved = bAssertFailFunction;
    // Throwing takes control out of the failing call, so the steps after the assertion do not run
    // without a simulation.
    bAssertFailFunction = [](const char* text) { throw std::runtime_error(text); };
    Recorder r;
    EXPECT_THROW(Sim::AddTask(0, 1.0f, &r, 0.0f, Sim::TASK_FRAME_FIXED), std::runtime_error);
    EXPECT_THROW(Sim::RemoveTask(nullptr, &r), std::runtime_error);
    // Init can only complain about a second simulation if there is a first one.
    SimHost::SetExists(true);
    try {
        Sim::Init(UCrc32::kNull, Sim::USER_SINGLE);
        ADD_FAILURE() << "a second Init must stop";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Internal::mSystem==NULL"), std::string::npos) << e.what();
    }
    // The handler is put back before TearDown shuts the simulation down.
    bAssertFailFunction = saved;
}

}  // namespace
