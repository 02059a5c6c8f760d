// Tests of the sync tasks: due times, lateness, rates, the main-thread rule and the guarded table.
#include "PlenkTimerClock.h"

#include <atomic>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/Korb.hpp"
#include "platform/PlenkSyncTask.h"

namespace {

struct Call {
    void* param;
    int elapsed;
    bool operator==(const Call&) const = default;
};

std::vector<Call> gCallsA;
std::vector<Call> gCallsB;
int gMarker;

void TaskA(void* param, int elapsed) { gCallsA.push_back({param, elapsed}); }
void TaskB(void* param, int elapsed) { gCallsB.push_back({param, elapsed}); }

// Takes three ticks to run.
void SlowTask(void* param, int elapsed)
{
    TaskA(param, elapsed);
    AdvanceTicks(3);
}

// Runs the due tasks again from inside a task.
void NestingTask(void* param, int elapsed)
{
    TaskA(param, elapsed);
    SYNCTASK_run();
}

// The video retrace callback's part: in interrupt context, swaps the
// running task for TaskB.
void HandOver(OSAlarm*, OSContext*);
void HandOverTask(void* param, int elapsed)
{
    TaskA(param, elapsed);
    OSAlarm alarm;
    OSCreateAlarm(&alarm);
    OSSetAlarm(&alarm, 1, HandOver);
    OSHostAdvanceClock(1);
}
void HandOver(OSAlarm*, OSContext*)
{
    SYNCTASK_del(HandOverTask);
    SYNCTASK_add(TaskB, 10, 5, &gMarker);
}

std::atomic<int> gParamChecks{0};
std::atomic<int> gParamMismatches{0};
void ParamCheckTask(void* param, int)
{
    ++gParamChecks;
    if (param != &gMarker) ++gParamMismatches;
}

template <int N>
void OtherTask(void*, int)
{
}

template <int... N>
void AddOthers(std::integer_sequence<int, N...>)
{
    (SYNCTASK_add(OtherTask<N>, 1, 0, nullptr), ...);
}
template <int... N>
void DelOthers(std::integer_sequence<int, N...>)
{
    (SYNCTASK_del(OtherTask<N>), ...);
}

void ThrowingSink(const char* text) { throw std::runtime_error(text); }

class PlenkSyncTask : public PlenkTimerClock {
protected:
    void SetUp() override
    {
        PlenkTimerClock::SetUp();
        gCallsA.clear();
        gCallsB.clear();
    }
    void TearDown() override
    {
        for (SYNCTASKFUNC f : {TaskA, TaskB, SlowTask, NestingTask, HandOverTask, ParamCheckTask}) SYNCTASK_del(f);
        DelOthers(std::make_integer_sequence<int, SYNCTASK_MAXTASKS>());
        bAssertFailFunction = nullptr;
        PlenkTimerClock::TearDown();
    }
};

}  // namespace

TEST_F(PlenkSyncTask, DueAtOnceThenRateTicksAfterEachRun)
{
    const int now = TIMER_gettick();
    EXPECT_EQ(SYNCTASK_add(TaskA, 2, 0, &gMarker), now);
    SYNCTASK_run();
    SYNCTASK_run();
    EXPECT_EQ(gCallsA, (std::vector<Call>{{&gMarker, 0}}));

    AdvanceTicks(1);
    SYNCTASK_run();
    EXPECT_EQ(gCallsA.size(), 1u);
    AdvanceTicks(1);
    SYNCTASK_run();
    ASSERT_EQ(gCallsA.size(), 2u);
    EXPECT_EQ(gCallsA[1].elapsed, 0);

    // Three ticks late: the lateness is passed, and missed periods are not caught up.
    AdvanceTicks(5);
    SYNCTASK_run();
    SYNCTASK_run();
    ASSERT_EQ(gCallsA.size(), 3u);
    EXPECT_EQ(gCallsA[2].elapsed, 3);
    AdvanceTicks(1);
    SYNCTASK_run();
    EXPECT_EQ(gCallsA.size(), 3u);
    AdvanceTicks(1);
    SYNCTASK_run();
    ASSERT_EQ(gCallsA.size(), 4u);
    EXPECT_EQ(gCallsA[3].elapsed, 0);
}

TEST_F(PlenkSyncTask, SlowRunIsDueRateTicksAfterItEnds)
{
    SYNCTASK_add(SlowTask, 2, 0, nullptr);
    SYNCTASK_run();  // starts at T, ends at T + 3
    ASSERT_EQ(gCallsA.size(), 1u);
    AdvanceTicks(1);  // T + 4: it would be due, were the period counted from the start
    SYNCTASK_run();
    EXPECT_EQ(gCallsA.size(), 1u);
    AdvanceTicks(1);  // T + 5
    SYNCTASK_run();
    ASSERT_EQ(gCallsA.size(), 2u);
    EXPECT_EQ(gCallsA[1].elapsed, 0);
}

TEST_F(PlenkSyncTask, RatesMinusOneAndZero)
{
    SYNCTASK_add(TaskA, -1, 0, nullptr);  // every run
    SYNCTASK_add(TaskB, 0, 0, nullptr);   // once a tick
    for (int i = 0; i < 3; ++i) SYNCTASK_run();
    EXPECT_EQ(gCallsA.size(), 3u);
    EXPECT_EQ(gCallsB.size(), 1u);
    AdvanceTicks(1);
    for (int i = 0; i < 3; ++i) SYNCTASK_run();
    EXPECT_EQ(gCallsA.size(), 6u);
    EXPECT_EQ(gCallsB.size(), 2u);
}

TEST_F(PlenkSyncTask, AddingAgainKeepsOneSlotWithTheNewValues)
{
    const int now = TIMER_gettick();
    EXPECT_EQ(SYNCTASK_add(TaskA, 100, 50, nullptr), now + 50);
    for (int i = 0; i < 20; ++i) SYNCTASK_add(TaskA, 100, 50, nullptr);
    EXPECT_EQ(SYNCTASK_add(TaskA, -1, 0, &gMarker), now);
    SYNCTASK_run();
    SYNCTASK_run();
    EXPECT_EQ(gCallsA, (std::vector<Call>{{&gMarker, 0}, {&gMarker, 0}}));

    // TaskA holds one slot: fifteen others fit beside it, a sixteenth does not.
    AddOthers(std::make_integer_sequence<int, SYNCTASK_MAXTASKS - 1>());
    bAssertFailFunction = ThrowingSink;
    EXPECT_THROW(SYNCTASK_add(OtherTask<SYNCTASK_MAXTASKS - 1>, 1, 0, nullptr), std::runtime_error);
    bAssertFailFunction = nullptr;

    // A removed task frees its slot; removing an unknown task is ignored.
    SYNCTASK_del(TaskA);
    SYNCTASK_del(TaskB);
    SYNCTASK_add(TaskB, 1, 0, nullptr);
    SYNCTASK_run();
    EXPECT_EQ(gCallsA.size(), 2u);
    EXPECT_EQ(gCallsB.size(), 1u);
}

TEST_F(PlenkSyncTask, OnlyTheMainThreadRunsTasks)
{
    SYNCTASK_add(TaskA, -1, 0, nullptr);
    std::thread other([] { SYNCTASK_run(); });
    other.join();
    EXPECT_TRUE(gCallsA.empty());
    SYNCTASK_run();
    EXPECT_EQ(gCallsA.size(), 1u);
}

TEST_F(PlenkSyncTask, NestedRunSkipsTheRunningTask)
{
    SYNCTASK_add(NestingTask, -1, 0, &gMarker);
    SYNCTASK_add(TaskB, -1, 0, nullptr);
    SYNCTASK_run();
    EXPECT_EQ(gCallsA.size(), 1u);  // not re-entered
    EXPECT_EQ(gCallsB.size(), 2u);  // from the nested run, then from the outer one
}

TEST_F(PlenkSyncTask, TaskSwappedOutWhileRunningLeavesTheNewTaskItsTimes)
{
    const int now = TIMER_gettick();
    SYNCTASK_add(HandOverTask, 1, 0, nullptr);
    SYNCTASK_run();
    EXPECT_EQ(gCallsA.size(), 1u);
    // TaskB took the freed slot, due five ticks on; the ended run must not
    // have stamped its own next time over it.
    AdvanceTicks(4);
    SYNCTASK_run();
    EXPECT_TRUE(gCallsB.empty());
    AdvanceTicks(1);
    SYNCTASK_run();
    EXPECT_EQ(gCallsB, (std::vector<Call>{{&gMarker, 0}}));
    EXPECT_EQ(TIMER_gettick(), now + 5);
    EXPECT_EQ(gCallsA.size(), 1u);
}

TEST_F(PlenkSyncTask, ChangesFromInterruptContextNeverTearASlot)
{
    SYNCTASK_add(TaskA, -1, 0, nullptr);
    gParamChecks = 0;
    gParamMismatches = 0;
    std::atomic<bool> done{false};
    std::atomic<int> runs{0};
    std::thread retrace([&] {
        // Changes begin once the main thread is running its tasks: on a busy
        // machine this thread could otherwise finish before the first run.
        while (runs.load() == 0) std::this_thread::yield();
        for (int i = 0; i < 2000; ++i) {
            BOOL level = OSDisableInterrupts();
            if (i % 2 == 0) SYNCTASK_add(ParamCheckTask, -1, 0, &gMarker);
            else SYNCTASK_del(ParamCheckTask);
            OSRestoreInterrupts(level);
            std::this_thread::yield();
        }
        done = true;
    });
    while (!done) {
        SYNCTASK_run();
        ++runs;
    }
    retrace.join();
    EXPECT_EQ(gParamMismatches, 0);
    EXPECT_GT(gCallsA.size(), 0u);
}
