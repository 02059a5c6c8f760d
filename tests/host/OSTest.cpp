// The OS stand-in: time base, alarms, threads, synchronisation, arenas, exits.
#include "host/os/OS.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <cstdlib>
#include "host/os/OSPower.h"

namespace {

// On this clock time stands still between steps, so the tests can demand exact tick counts.
// TearDown switches it off again, or later tests without this fixture would wait on a clock that
// nobody moves.
class OSVirtualClock : public ::testing::Test {
protected:
    void SetUp() override { OSInit(); OSHostUseVirtualClock(true, 1000); }
    void TearDown() override { OSHostUseVirtualClock(false); }
};

// Shared by the alarm tests, so each sets it to 0 first. It is atomic because an alarm may fire on
// a thread other than the one reading the count.
std::atomic<int> gFired{0};
void CountAlarm(OSAlarm*, OSContext*) { ++gFired; }

TEST_F(OSVirtualClock, TimeBaseRate)
{
    EXPECT_EQ(OSSecondsToTicks(1), 60750000);
    EXPECT_EQ(OSMillisecondsToTicks(1), 60750);
    // 182255 ticks are three milliseconds and 5 ticks over; the remainder is dropped.
    EXPECT_EQ(OSTicksToMilliseconds(60750 * 3 + 5), 3);
    OSTime t0 = OSGetTime();
    OSHostAdvanceClock(OSSecondsToTicks(1));
    EXPECT_EQ(OSGetTime() - t0, 60750000);
    // The tick is the time cut to the width of OSTick. The two reads agree because the clock does
    // not move between them.
    EXPECT_EQ(OSGetTick(), static_cast<OSTick>(OSGetTime()));
}

TEST_F(OSVirtualClock, PeriodicAlarmAt100HzFires100TimesASecond)
{
    gFired = 0;
    OSAlarm alarm;
    OSCreateAlarm(&alarm);
    // The period is 60750000 / 100 = 607500 ticks. One second from the start spans 100 periods,
    // and a count at both ends would give 101.
    OSSetPeriodicAlarm(&alarm, OSGetTime(), OSSecondsToTicks(1) / 100, CountAlarm);
    OSHostAdvanceClock(OSSecondsToTicks(1));
    EXPECT_EQ(gFired, 100);
    // A single large step must fire each period inside it: half a second adds 50.
    OSHostAdvanceClock(OSSecondsToTicks(1) / 2);
    EXPECT_EQ(gFired, 150);
    OSCancelAlarm(&alarm);
    OSHostAdvanceClock(OSSecondsToTicks(1));
    EXPECT_EQ(gFired, 150);
}

TEST_F(OSVirtualClock, OneShotAlarmFiresOnceAtItsTime)
{
    gFired = 0;
    OSAlarm alarm;
    OSCreateAlarm(&alarm);
    OSSetAlarm(&alarm, OSMillisecondsToTicks(10), CountAlarm);
    OSHostAdvanceClock(OSMillisecondsToTicks(9));
    EXPECT_EQ(gFired, 0);
    // This step lands exactly on the deadline, 9 + 1 = 10 ms, which already counts as due.
    OSHostAdvanceClock(OSMillisecondsToTicks(1));
    EXPECT_EQ(gFired, 1);
    OSHostAdvanceClock(OSSecondsToTicks(1));
    EXPECT_EQ(gFired, 1);
}

TEST_F(OSVirtualClock, CancelAlarmsByTagCancelsOnlyThatTag)
{
    gFired = 0;
    OSAlarm alarms[4];
    // Tag 234 sits at indices 0 and 2, so the alarms with tags 1 and 0 are left and two fire. The
    // queue is checked between the cancelling and the firing, while those two are still in it.
    const u32 tags[4] = {234, 1, 234, 0};
    for (int i = 0; i < 4; ++i) {
        OSCreateAlarm(&alarms[i]);
        OSSetAlarmTag(&alarms[i], tags[i]);
        OSSetAlarm(&alarms[i], OSMillisecondsToTicks(5), CountAlarm);
    }
    OSCancelAlarms(234);
    EXPECT_TRUE(OSCheckAlarmQueue());
    OSHostAdvanceClock(OSMillisecondsToTicks(10));
    EXPECT_EQ(gFired, 2);
}

// A handler returns nothing, so the finding goes back through the alarm's user data, which must
// point to a BOOL that outlives the firing.
void InterruptsHeldInHandler(OSAlarm* alarm, OSContext*)
{
    // Already in interrupt context: disabling reports they were off.
    *static_cast<BOOL*>(OSGetAlarmUserData(alarm)) = OSDisableInterrupts();
}

TEST_F(OSVirtualClock, AlarmHandlersRunWithInterruptsDisabled)
{
    // Starts as TRUE, so that a handler that does not run at all fails the test as well.
    BOOL enabledBefore = TRUE;
    OSAlarm alarm;
    OSCreateAlarm(&alarm);
    OSSetAlarmUserData(&alarm, &enabledBefore);
    OSSetAlarm(&alarm, 1, InterruptsHeldInHandler);
    OSHostAdvanceClock(2);
    EXPECT_FALSE(enabledBefore);
    // And outside a handler they are enabled again.
    BOOL level = OSDisableInterrupts();
    EXPECT_TRUE(level);
    // The second call reports FALSE because the first has already disabled them. The level to
    // restore is the first one; restoring the second would leave interrupts off.
    EXPECT_FALSE(OSDisableInterrupts());
    OSRestoreInterrupts(level);
}

// The flag is stored after the sleep, so it tells whether the sleep has ended. The 7 is for the
// joiner to find as the thread's exit value.
void* SleepTenMs(void* flag)
{
    OSSleepTicks(OSMillisecondsToTicks(10));
    static_cast<std::atomic<int>*>(flag)->store(1);
    return reinterpret_cast<void*>(7);
}

TEST_F(OSVirtualClock, SleepFollowsTheVirtualClock)
{
    std::atomic<int> woke{0};
    OSThread thread;
    ASSERT_TRUE(OSCreateThread(&thread, SleepTenMs, &woke, nullptr, 8192, 16, 0));
    OSResumeThread(&thread);
    // Give the thread time to start sleeping; the clock has not moved, so it cannot wake.
    for (int i = 0; i < 50; ++i) OSYieldThread();
    EXPECT_EQ(woke, 0);
    // Advance until it wakes (it may not have begun its sleep on the first step).
    void* val = nullptr;
    // A sleep begun after a step counts its 10 ms from the later time, so one step may not be
    // enough. Waiting for the end of the thread, not for the flag, covers both cases.
    while (!OSIsThreadTerminated(&thread)) {
        OSHostAdvanceClock(OSMillisecondsToTicks(10));
        OSYieldThread();
    }
    ASSERT_TRUE(OSJoinThread(&thread, &val));
    EXPECT_EQ(woke, 1);
    EXPECT_EQ(val, reinterpret_cast<void*>(7));
}

std::atomic<int> gFences{0};
void CountFence() { ++gFences; }

// The thread that moves the clock has nobody to end its sleep: the sleep
// itself moves the clock on, firing what falls due on the way.
TEST_F(OSVirtualClock, TheClockMoversOwnSleepMovesTheClock)
{
    gFired = 0;
    gFences = 0;
    OSHostSetIOFence(CountFence);
    OSAlarm alarm;
    OSCreateAlarm(&alarm);
    // Due 5 ms into the 20 ms sleep below, so the sleep has to pass over it and fire it.
    OSSetAlarm(&alarm, OSMillisecondsToTicks(5), CountAlarm);
    std::atomic<int> woke{0};
    OSThread sleeper;
    ASSERT_TRUE(OSCreateThread(&sleeper, SleepTenMs, &woke, nullptr, 8192, 16, 0));
    OSResumeThread(&sleeper);
    for (int i = 0; i < 50; ++i) OSYieldThread();

    // A step of 0 leaves the time as it is and still marks the caller as the mover.
    OSHostAdvanceClock(0);  // this thread moves the clock from now on
    const OSTime before = OSGetTime();
    OSSleepTicks(OSMillisecondsToTicks(20));
    EXPECT_EQ(OSGetTime(), before + OSMillisecondsToTicks(20));
    EXPECT_EQ(gFired, 1) << "the alarm due in the sleep fired";
    EXPECT_EQ(gFences, 1) << "the disc's readers ran once";
    // A sleep of no length must return at once and leave the clock where it was.
    OSSleepTicks(0);
    EXPECT_EQ(OSGetTime(), before + OSMillisecondsToTicks(20));
    while (!OSIsThreadTerminated(&sleeper)) OSSleepTicks(OSMillisecondsToTicks(10));
    // The loop above keeps sleeping because the other thread may have begun its own 10 ms late.
    // The join also comes before sleeper and woke go out of scope, as that thread uses both.
    ASSERT_TRUE(OSJoinThread(&sleeper, nullptr));
    EXPECT_EQ(woke, 1) << "another thread's sleep ends by the mover's";
    // The hook is global; left in place it would go on counting in later tests.
    OSHostSetIOFence(nullptr);
}

void* ReturnParam(void* p) { return p; }

TEST(OSThreadTest, StartsSuspendedUntilResumed)
{
    OSThread thread;
    // 31 is the last priority accepted; the same call with 32 is refused at the end of the test.
    ASSERT_TRUE(OSCreateThread(&thread, ReturnParam, reinterpret_cast<void*>(42), nullptr, 8192, 31, 0));
    EXPECT_TRUE(OSIsThreadSuspended(&thread));
    EXPECT_FALSE(OSIsThreadTerminated(&thread));
    EXPECT_EQ(OSGetThreadPriority(&thread), 31);
    // The result is the suspend count before the call: 1 from the creation, which this call brings
    // to 0.
    EXPECT_EQ(OSResumeThread(&thread), 1);
    void* val = nullptr;
    ASSERT_TRUE(OSJoinThread(&thread, &val));
    EXPECT_EQ(val, reinterpret_cast<void*>(42));
    EXPECT_TRUE(OSIsThreadTerminated(&thread));
    EXPECT_FALSE(OSCreateThread(&thread, ReturnParam, nullptr, nullptr, 8192, 32, 0));
}

// Nobody sends to this queue, so the 1 would reach the joiner only if the wait came back by
// itself.
void* WaitForever(void* q)
{
    OSMessage msg;
    OSReceiveMessage(static_cast<OSMessageQueue*>(q), &msg, OS_MESSAGE_BLOCK);
    return reinterpret_cast<void*>(1);
}

TEST(OSThreadTest, CancelEndsAThreadAtItsWait)
{
    OSMessage slots[1];
    OSMessageQueue mq;
    OSInitMessageQueue(&mq, slots, 1);
    OSThread thread;
    ASSERT_TRUE(OSCreateThread(&thread, WaitForever, &mq, nullptr, 8192, 16, 0));
    OSResumeThread(&thread);
    // The thread may not have reached its receive yet. The outcome must be the same either way: it
    // ends without returning a value.
    OSCancelThread(&thread);
    // Starts as 5, so that the null for a cancelled thread is seen to be written by the join.
    void* val = reinterpret_cast<void*>(5);
    ASSERT_TRUE(OSJoinThread(&thread, &val));
    EXPECT_EQ(val, nullptr);
}

// A forked child (a killed game's stand-in) has no alarm thread of the
// parent's: its own alarms fire all the same, on a thread of its own, and its
// timed sleeps end.
TEST(OSThreadTest, AlarmsFireInAForkedChild)
{
    // This test has no virtual clock: the alarms here fall due as real time passes.
    gFired = 0;
    OSAlarm alarm;
    OSCreateAlarm(&alarm);
    OSSetAlarm(&alarm, OSMillisecondsToTicks(1), CountAlarm);
    while (gFired == 0) OSYieldThread();  // the parent's alarm thread runs
    // Forked once the count is 1, so the child starts with its own copy at 1 and its loop ends
    // when its own alarm makes that 2.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(10);  // a child that hangs fails, by its signal
        OSCreateAlarm(&alarm);
        OSSetAlarm(&alarm, OSMillisecondsToTicks(1), CountAlarm);
        while (gFired == 1) OSYieldThread();
        // _exit leaves without the exit handlers and buffered output inherited from the parent,
        // and keeps the child from running on into the remaining tests.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the child's alarm never fired (signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << ")";
}

TEST(OSMessageQueueTest, FullQueueRefusesNonBlockingSend)
{
    OSMessage slots[32];
    OSMessageQueue mq;
    OSInitMessageQueue(&mq, slots, 32);
    // The messages are 1 to 32, each different, so that the order of receipt can be checked.
    for (int i = 0; i < 32; ++i) ASSERT_TRUE(OSSendMessage(&mq, reinterpret_cast<OSMessage>(i + 1), OS_MESSAGE_NOBLOCK));
    EXPECT_FALSE(OSSendMessage(&mq, reinterpret_cast<OSMessage>(99), OS_MESSAGE_NOBLOCK));
    OSMessage msg;
    ASSERT_TRUE(OSReceiveMessage(&mq, &msg, OS_MESSAGE_NOBLOCK));
    EXPECT_EQ(msg, reinterpret_cast<OSMessage>(1));
    // Jamming puts the message at the head: 100 comes out before 2, which was next in line. It
    // fits because the receive above freed a slot.
    ASSERT_TRUE(OSJamMessage(&mq, reinterpret_cast<OSMessage>(100), OS_MESSAGE_NOBLOCK));
    ASSERT_TRUE(OSReceiveMessage(&mq, &msg, OS_MESSAGE_NOBLOCK));
    EXPECT_EQ(msg, reinterpret_cast<OSMessage>(100));
    // The 31 left come out in the order sent, with no trace of the refused 99.
    for (int i = 2; i <= 32; ++i) {
        ASSERT_TRUE(OSReceiveMessage(&mq, &msg, OS_MESSAGE_NOBLOCK));
        EXPECT_EQ(msg, reinterpret_cast<OSMessage>(i));
    }
    EXPECT_FALSE(OSReceiveMessage(&mq, &msg, OS_MESSAGE_NOBLOCK));
}

void* SendFromThread(void* q)
{
    OSSendMessage(static_cast<OSMessageQueue*>(q), reinterpret_cast<OSMessage>(77), OS_MESSAGE_BLOCK);
    return nullptr;
}

TEST(OSMessageQueueTest, BlockingReceiveWaitsForASender)
{
    OSMessage slots[2];
    OSMessageQueue mq;
    OSInitMessageQueue(&mq, slots, 2);
    OSThread thread;
    ASSERT_TRUE(OSCreateThread(&thread, SendFromThread, &mq, nullptr, 8192, 16, 0));
    OSResumeThread(&thread);
    OSMessage msg = nullptr;
    // Either side may come first: a message sent early waits in its slot, and an early receive
    // sleeps until the send.
    ASSERT_TRUE(OSReceiveMessage(&mq, &msg, OS_MESSAGE_BLOCK));
    EXPECT_EQ(msg, reinterpret_cast<OSMessage>(77));
    OSJoinThread(&thread, nullptr);
}

struct TryLockArgs { OSMutex* mutex; BOOL result; };

// A lock obtained here is given back on the same thread, or the mutex would stay owned by a thread
// that has ended.
void* TryLockElsewhere(void* p)
{
    TryLockArgs* args = static_cast<TryLockArgs*>(p);
    args->result = OSTryLockMutex(args->mutex);
    if (args->result) OSUnlockMutex(args->mutex);
    return nullptr;
}

// The mutex is recursive, so a try on the owner's own thread would succeed and prove nothing. The
// join comes before the result is read and keeps args alive while the other thread uses it.
BOOL TryLockFromAnotherThread(OSMutex* mutex)
{
    TryLockArgs args{mutex, TRUE};
    OSThread thread;
    OSCreateThread(&thread, TryLockElsewhere, &args, nullptr, 8192, 16, 0);
    OSResumeThread(&thread);
    OSJoinThread(&thread, nullptr);
    return args.result;
}

TEST(OSMutexTest, RecursiveWithOwnerAndCount)
{
    OSMutex mutex;
    OSInitMutex(&mutex);
    OSLockMutex(&mutex);
    OSLockMutex(&mutex);
    // The count is the depth of the owner's locks. After one unlock it is still held, and the
    // second sets the owner to null.
    EXPECT_EQ(mutex.count, 2);
    EXPECT_EQ(mutex.thread, OSGetCurrentThread());
    EXPECT_FALSE(TryLockFromAnotherThread(&mutex));
    OSUnlockMutex(&mutex);
    EXPECT_FALSE(TryLockFromAnotherThread(&mutex));
    OSUnlockMutex(&mutex);
    EXPECT_EQ(mutex.thread, nullptr);
    EXPECT_TRUE(TryLockFromAnotherThread(&mutex));
}

TEST(OSSemaphoreTest, CountsSignalsAndWaits)
{
    OSSemaphore sem;
    OSInitSemaphore(&sem, 1);
    // Each call returns the count from before it. A try that returns 1 took the semaphore, and one
    // that returns 0 found nothing to take and left the count at 0.
    EXPECT_EQ(OSTryWaitSemaphore(&sem), 1);
    EXPECT_EQ(OSTryWaitSemaphore(&sem), 0);
    EXPECT_EQ(OSSignalSemaphore(&sem), 0);
    EXPECT_EQ(OSWaitSemaphore(&sem), 1);
    EXPECT_EQ(OSGetSemaphoreCount(&sem), 0);
}

TEST(OSArenaTest, AllocFromLowEndMovesTheBoundByTheAlignedSize)
{
    // The bounds are global, so the full-size checks hold only after a reset. The one at the end
    // undoes this test's allocations.
    OSHostResetArenas();
    u8* lo = static_cast<u8*>(OSGetMEM1ArenaLo());
    u8* hi = static_cast<u8*>(OSGetMEM1ArenaHi());
    EXPECT_EQ(hi - lo, static_cast<ptrdiff_t>(OS_MEM1_SIZE));
    EXPECT_EQ(static_cast<u32>(static_cast<u8*>(OSGetMEM2ArenaHi()) - static_cast<u8*>(OSGetMEM2ArenaLo())), OS_MEM2_SIZE);
    // The size is rounded up to the alignment: 100 bytes at 32 take 128, and 1 byte at 64 takes
    // 64, which moves the bound from 128 to 192.
    void* p = OSAllocFromMEM1ArenaLo(100, 32);
    EXPECT_EQ(p, lo);
    EXPECT_EQ(static_cast<u8*>(OSGetMEM1ArenaLo()), lo + 128);
    void* q = OSAllocFromMEM1ArenaLo(1, 64);
    EXPECT_EQ(q, lo + 128);
    EXPECT_EQ(static_cast<u8*>(OSGetMEM1ArenaLo()), lo + 192);
    // From the high end the bound moves down, and the block starts at the new bound.
    void* top = OSAllocFromMEM2ArenaHi(100, 32);
    EXPECT_EQ(static_cast<u8*>(top), static_cast<u8*>(OSGetMEM2ArenaHi()));
    // Memory already handed out still counts as arena, although it now lies outside the two
    // bounds.
    EXPECT_TRUE(OSHostIsArenaAddress(p));
    EXPECT_TRUE(OSHostIsArenaAddress(top));
    int local;
    EXPECT_FALSE(OSHostIsArenaAddress(&local));
    OSHostResetArenas();
}

TEST(OSReportTest, PanicPrintsAndStops)
{
    EXPECT_DEATH(OSPanic("Game.cpp", 12, "broken %d", 7), "OSPanic: Game.cpp line 12: broken 7");
}

OSHostExit gExitKind;
u32 gExitCode;
// It returns instead of ending the process, so the calls under test come back and the recorded
// values can be checked.
void RecordExit(OSHostExit kind, u32 code) { gExitKind = kind; gExitCode = code; }

TEST(OSReportTest, ExitsGoThroughTheHook)
{
    OSHostExitHook previous = OSHostSetExitHook(RecordExit);
    OSRestart(3);
    EXPECT_EQ(gExitKind, OS_HOST_EXIT_RESTART);
    EXPECT_EQ(gExitCode, 3u);
    OSReturnToMenu();
    EXPECT_EQ(gExitKind, OS_HOST_EXIT_RETURN_TO_MENU);
    // The earlier hook is put back before the shutdown, which must really end the process.
    // EXPECT_EXIT runs that in a child, so the test program lives on.
    OSHostSetExitHook(previous);
    EXPECT_EXIT(OSShutdownSystem(), ::testing::ExitedWithCode(OS_HOST_EXIT_SHUTDOWN), "OSShutdownSystem");
}

int gPresses = 0;
void CountPress() { ++gPresses; }

TEST(OSPowerTest, APressWithNoCallbackReachesTheNextOneInstalled)
{
    OSPowerCallback previous = OSSetPowerCallback(nullptr);
    gPresses = 0;
    OSHostPressPowerButton();
    OSHostPressPowerButton();  // still one press held
    EXPECT_EQ(gPresses, 0);
    // The held press is delivered during the installation itself, and two presses without a
    // callback count as one. The returned null is the callback that was replaced.
    EXPECT_EQ(OSSetPowerCallback(CountPress), nullptr);
    EXPECT_EQ(gPresses, 1);
    OSHostPressPowerButton();
    EXPECT_EQ(gPresses, 2);
    OSSetPowerCallback(previous);
}

pthread_t gMainThread;
// The exit status carries the answer out of the child: 12 from another thread, 1 from the main
// one. _Exit ends the process from whichever thread is running, without its exit handlers.
void PowerOffIfOffTheMainThread() { std::_Exit(pthread_equal(pthread_self(), gMainThread) ? 1 : 12); }

// SIGTERM reaches the callback on the host's own waiting thread, never as a
// handler on the thread that took the signals. A death test, so that it runs
// before other tests start threads: the emulator cannot start threads in a
// child forked from a threaded process.
TEST(OSPowerDeathTest, SignalPressesTheButtonFromTheWaitingThread)
{
    // The child's main thread pauses for ever, so its end has to come from the callback. A SIGTERM
    // that was not taken would kill the child, which is not an exit with 12 either.
    EXPECT_EXIT(
        {
            gMainThread = pthread_self();
            OSHostTakePowerSignals();
            OSSetPowerCallback(PowerOffIfOffTheMainThread);
            kill(getpid(), SIGTERM);
            for (;;) pause();
        },
        ::testing::ExitedWithCode(12), "");
}

void IgnorePress() {}

// A game that cannot act on the press (stuck inside one frame) is powered
// off by the host two seconds after the signal, with the power-off status.
TEST(OSPowerDeathTest, AGameThatDoesNotLeaveIsPoweredOffByTheHost)
{
    // The closing $ in the pattern means that nothing may be printed after the shutdown line.
    EXPECT_EXIT(
        {
            OSHostTakePowerSignals();
            OSSetPowerCallback(IgnorePress);
            kill(getpid(), SIGTERM);
            for (;;) pause();
        },
        ::testing::ExitedWithCode(OS_HOST_EXIT_SHUTDOWN),
        "did not power off within two seconds of the power button; powering off\nOSShutdownSystem\\(0\\)\n$");
}

TEST(OSTimeTest, CalendarTimeCountsFrom2000)
{
    OSCalendarTime td;
    OSTicksToCalendarTime(0, &td);
    // Tick 0 is midnight on Saturday, 1 January 2000. Months, weekdays and days of the year count
    // from 0, with Sunday as 0, while days of the month count from 1.
    EXPECT_EQ(td.year, 2000);
    EXPECT_EQ(td.mon, 0);
    EXPECT_EQ(td.mday, 1);
    EXPECT_EQ(td.wday, 6);
    // January and February 2000 have 31 + 29 = 60 days, so 60 whole days lead to 1 March, day 60
    // of the year. 3661 seconds are 1 h 1 min 1 s. The sum is about 3.15e14 ticks, which needs 64
    // bits.
    OSTicksToCalendarTime(OSSecondsToTicks(86400LL * 60 + 3661) + OSMillisecondsToTicks(250), &td);
    EXPECT_EQ(td.mon, 2);   // 1 March (2000 is a leap year)
    EXPECT_EQ(td.mday, 1);
    EXPECT_EQ(td.yday, 60);
    EXPECT_EQ(td.hour, 1);
    EXPECT_EQ(td.min, 1);
    EXPECT_EQ(td.sec, 1);
    EXPECT_EQ(td.msec, 250);
}

}  // namespace
