// Tests of the platform package's threads: current-thread test, priorities, creation, sleeps, exits, mutex.
#include "platform/PlenkThread.h"

#include <gtest/gtest.h>
#include <atomic>
#include <thread>

#include "host/os/OS.h"
#include "platform/PlenkMutex.h"
#include "platform/PlenkSignal.h"
#include "platform/PlenkSyncTask.h"

namespace {

// Neither nullptr nor this all-ones value points at a record. The thread calls read them as names,
// nullptr for the main thread and -1 for whichever thread is calling, so they must not be
// dereferenced.
THREAD* const kSelf = reinterpret_cast<THREAD*>(-1);

// The cast holds only while the OS thread record sits at the very start of THREAD.
OSThread* OsThreadOf(THREAD* t) { return reinterpret_cast<OSThread*>(t); }

// Keeps the virtual clock moving while the test thread sleeps or waits.
class ClockRunner {
public:
    ClockRunner()
        : mThread([this] {
              while (!mStop) {
                  OSHostAdvanceClock(OSMillisecondsToTicks(1));
                  std::this_thread::yield();
              }
          })
    {
    }
    ~ClockRunner()
    {
        // The flag must be set before the join, as the loop has no other way to end and the join
        // would wait forever.
        mStop = true;
        mThread.join();
    }

private:
    // Declared before mThread because members are initialised in declaration order, and the new
    // thread reads this flag as soon as it starts.
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

class PlenkThreadClock : public ::testing::Test {
protected:
    void SetUp() override
    {
        OSInit();
        THREAD_init();
        OSHostUseVirtualClock(true, 1000);
    }
    void TearDown() override { OSHostUseVirtualClock(false); }
};

// Shared by a test and the thread it creates. The thread's own record lives in here too, so a test
// that starts a thread waits for its exit before the state leaves scope. WaitingEntry also needs
// `go` to be created beforehand.
struct EntryState {
    THREAD thread;
    std::atomic<int> ran{0};
    std::atomic<bool> wasCurrent{false};
    SIGNAL go;
};

int RecordingEntry(void* param)
{
    EntryState* state = static_cast<EntryState*>(param);
    // True only if all three hold on the new thread: its own record and the -1 value both match
    // it, and nullptr does not, since that means the main thread.
    state->wasCurrent = THREAD_iscurrent(&state->thread) && THREAD_iscurrent(kSelf) && !THREAD_iscurrent(nullptr);
    ++state->ran;
    return 0;
}

int WaitingEntry(void* param)
{
    EntryState* state = static_cast<EntryState*>(param);
    SIGNAL_wait(&state->go);
    ++state->ran;
    return 0;
}

EntryState* gReleaseState = nullptr;
// Set again on each pass of the sync tasks; a signal that is already set drops the repeats, so
// this cannot block the main thread.
void ReleaseTask(void*, int) { SIGNAL_set(&gReleaseState->go); }

// One stack serves the tests in turn, so a thread must have ended before the next one is created
// on it.
u8 gStack[16384];

}  // namespace

TEST(PlenkThread, CurrentThreadTest)
{
    THREAD_init();
    EXPECT_TRUE(THREAD_iscurrent(nullptr));
    EXPECT_TRUE(THREAD_iscurrent(kSelf));

    THREAD* const mainThread = reinterpret_cast<THREAD*>(OSGetCurrentThread());
    EXPECT_TRUE(THREAD_iscurrent(mainThread));

    // Each flag starts at the opposite of the expected answer, so a lambda that failed to store
    // one would fail the test.
    bool isMain = true, isSelf = false, isRecord = true;
    std::thread other([&] {
        isMain = THREAD_iscurrent(nullptr);
        isSelf = THREAD_iscurrent(kSelf);
        isRecord = THREAD_iscurrent(mainThread);
    });
    other.join();
    EXPECT_FALSE(isMain);
    EXPECT_TRUE(isSelf);
    EXPECT_FALSE(isRecord);
}

TEST(PlenkThread, PortablePrioritiesMapOntoTheOsScale)
{
    THREAD_init();
    // Only 3 down to -3 have a place on the OS scale, where a smaller number is more urgent: 3
    // gives 0 and -3 gives 31. Values outside, such as 4 or 100, are not clamped to the nearest
    // end but get 16, the same as 0.
    const struct { int portable; OSPriority os; } cases[] = {
        {3, 0}, {2, 5}, {1, 10}, {0, 16}, {-1, 20}, {-2, 25}, {-3, 31}, {4, 16}, {-4, 16}, {100, 16},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(THREAD_setpriority(kSelf, c.portable), 1);
        EXPECT_EQ(OSGetThreadPriority(OSGetCurrentThread()), c.os) << c.portable;
        EXPECT_EQ(THREAD_setpriority(nullptr, c.portable), 1);
        EXPECT_EQ(OSGetThreadPriority(OSGetCurrentThread()), c.os) << c.portable;
    }
    // Later tests run on this same thread, so it goes back to the middle priority.
    THREAD_setpriority(kSelf, 0);
}

TEST_F(PlenkThreadClock, CreatedThreadRunsAtItsPriorityAndIsWaitedFor)
{
    EntryState state;
    ASSERT_EQ(THREAD_create(&state.thread, RecordingEntry, &state, gStack, sizeof(gStack), 1), 1);
    EXPECT_EQ(OSGetThreadPriority(OsThreadOf(&state.thread)), 10);
    {
        ClockRunner clock;
        EXPECT_EQ(THREAD_waitexit(&state.thread, 0), 1);
    }
    EXPECT_TRUE(THREAD_testexit(&state.thread));
    EXPECT_FALSE(THREAD_testexit(nullptr));
    EXPECT_FALSE(THREAD_testexit(kSelf));
    EXPECT_EQ(state.ran, 1);
    EXPECT_TRUE(state.wasCurrent);
}

TEST_F(PlenkThreadClock, FailedCreationLeavesTheRecordUnresumed)
{
    // The OS cannot give a stack of a negative size.
    EntryState state;
    EXPECT_EQ(THREAD_create(&state.thread, RecordingEntry, &state, gStack, -4096, 0), 0);
    // The record still reads as suspended and the entry never starts, so there is no exit to wait
    // for before `state` goes away.
    EXPECT_TRUE(OSIsThreadSuspended(OsThreadOf(&state.thread)));
    EXPECT_EQ(state.ran, 0);
}

TEST_F(PlenkThreadClock, MainThreadRunsSyncTasksWhileWaitingForAnExit)
{
    // The thread waits for work the main thread does in a sync task.
    EntryState state;
    SIGNAL_create(&state.go);
    // Must be set before the task is added, since ReleaseTask dereferences it on its first run.
    gReleaseState = &state;
    SYNCTASK_add(ReleaseTask, -1, 0, nullptr);
    ASSERT_EQ(THREAD_create(&state.thread, WaitingEntry, &state, gStack, sizeof(gStack), 0), 1);
    {
        ClockRunner clock;
        // No line here runs the sync tasks directly. Only if this wait runs them is `go` set, so
        // without that the thread would never end and the test would hang.
        THREAD_waitexit(&state.thread, 0);
    }
    // Removed while `state` still exists, because the task reaches it through gReleaseState.
    SYNCTASK_del(ReleaseTask);
    EXPECT_EQ(state.ran, 1);
}

TEST_F(PlenkThreadClock, DestroyStopsAThreadAtItsWait)
{
    EntryState state;
    SIGNAL_create(&state.go);
    ASSERT_EQ(THREAD_create(&state.thread, WaitingEntry, &state, gStack, sizeof(gStack), 0), 1);
    THREAD_destroy(nullptr);  // does nothing
    THREAD_destroy(&state.thread);
    {
        ClockRunner clock;
        THREAD_waitexit(&state.thread, 0);
    }
    // `go` is never set in this test, so a count of zero shows that the thread ended at its wait
    // and did not pass it.
    EXPECT_EQ(state.ran, 0);
    THREAD_destroy(&state.thread);  // already ended: nothing
}

TEST_F(PlenkThreadClock, YieldSleepsOnTheTimeBaseButTheMainThreadOnlyYields)
{
    THREAD_yield(0);  // only yields: the clock stands still and nothing waits for it
    THREAD_yield64(0);

    std::atomic<bool> done{false};
    OSTime slept = 0;
    std::thread sleeper([&] {
        const OSTime start = OSGetTime();
        THREAD_yield(10);
        slept = OSGetTime() - start;
        done = true;
    });
    // The test thread drives the clock itself here, a millisecond a pass, so the sleeper needs
    // about ten passes. The clock may move on before the sleeper reads it again, hence a lower
    // bound and not an exact time.
    while (!done) {
        OSHostAdvanceClock(OSMillisecondsToTicks(1));
        std::this_thread::yield();
    }
    sleeper.join();
    EXPECT_GE(slept, OSMillisecondsToTicks(10));

    // The main thread's own frames move the virtual clock on: its sleep only yields.
    const OSTime before = OSGetTime();
    THREAD_yield(10);
    EXPECT_EQ(OSGetTime(), before);
}

TEST(PlenkSignal, SetStaysSetOnceAndDestroyPoisons)
{
    SIGNAL s;
    EXPECT_EQ(SIGNAL_create(&s), 1);
    SIGNAL_set(&s);
    SIGNAL_set(&s);  // dropped: never blocks
    SIGNAL_wait(&s);
    OSMessageQueue* queue = reinterpret_cast<OSMessageQueue*>(&s);
    // The wait above took the one message held. An empty queue now proves that the second set was
    // dropped and not stored.
    EXPECT_FALSE(OSReceiveMessage(queue, nullptr, OS_MESSAGE_NOBLOCK));

    std::atomic<bool> woke{false};
    std::thread waiter([&] {
        SIGNAL_wait(&s);
        woke = true;
    });
    // It does not matter whether the waiter has reached its wait yet: a set made early stays until
    // it is taken.
    SIGNAL_set(&s);
    waiter.join();
    EXPECT_TRUE(woke);

    SIGNAL_destroy(&s);
    for (u32 word : s.reserved) EXPECT_EQ(word, 0xDEADBEEFu);
}

TEST(PlenkMutex, RecursiveAndExclusive)
{
    PlenkSystem::Mutex mutex;
    mutex.Create();
    mutex.Lock();
    mutex.Lock();
    mutex.Unlock();

    std::atomic<int> stage{0};
    std::thread other([&] {
        stage = 1;
        mutex.Lock();
        stage = 2;
        mutex.Unlock();
    });
    while (stage == 0) std::this_thread::yield();
    // The other thread stores 1 just before Lock and 2 just after it, so 1 means it has not got
    // the mutex. Two locks and one unlock leave this thread one hold, which the next unlock gives
    // up.
    EXPECT_EQ(stage, 1);  // still held once by this thread
    mutex.Unlock();
    other.join();
    EXPECT_EQ(stage, 2);
    mutex.Destroy();
}
