// Thread queues of the OS stand-in: an event wakes only the threads queued on
// the object it changed, the highest priority first and first come first
// served among equals; conditions and thread queues wake all their sleepers.
#include "host/os/OS.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// Lets `thread` run until it sleeps in a wait.
void UntilAsleep(const OSThread& thread)
{
    while (__atomic_load_n(&thread.state, __ATOMIC_ACQUIRE) != OS_THREAD_STATE_WAITING) OSYieldThread();
}

u32 Sleeps(const OSThread& thread) { return __atomic_load_n(&thread.hostSleeps, __ATOMIC_ACQUIRE); }

void Start(OSThread* thread, void* (*fn)(void*), void* param, OSPriority priority)
{
    ASSERT_TRUE(OSCreateThread(thread, fn, param, nullptr, 8192, priority, 0));
    OSResumeThread(thread);
    UntilAsleep(*thread);
}

void* ReceiveOne(void* q)
{
    OSMessage msg = nullptr;
    OSReceiveMessage(static_cast<OSMessageQueue*>(q), &msg, OS_MESSAGE_BLOCK);
    return msg;
}

OSMessageQueue gOther;
OSMessage gOtherSlots[64];
void SendToOther(OSAlarm*, OSContext*) { OSSendMessage(&gOther, reinterpret_cast<OSMessage>(2), OS_MESSAGE_NOBLOCK); }

class OSWakeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OSInit();
        OSHostUseVirtualClock(true, 1000);
        OSInitMessageQueue(&gOther, gOtherSlots, 64);
    }
    void TearDown() override { OSHostUseVirtualClock(false); }
};

// Events on other objects: the waiter sleeps through them, not woken once.
TEST_F(OSWakeTest, AWaiterSleepsThroughEventsThatAreNotItsOwn)
{
    struct Case {
        const char* what;
        void (*events)();
    };
    const Case cases[] = {
        {"messages to another queue",
         [] {
             for (int i = 0; i < 20; ++i) OSSendMessage(&gOther, reinterpret_cast<OSMessage>(1), OS_MESSAGE_NOBLOCK);
         }},
        {"alarms that are not its own",
         [] {
             static OSAlarm alarms[8];
             for (int i = 0; i < 8; ++i) {
                 OSCreateAlarm(&alarms[i]);
                 OSSetAlarm(&alarms[i], OSMillisecondsToTicks(i + 1), SendToOther);
             }
             OSHostAdvanceClock(OSMillisecondsToTicks(10));
         }},
        {"sleepers' deadlines passing",
         [] { OSHostAdvanceClock(OSSecondsToTicks(5)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OSMessage slots[1];
        OSMessageQueue mine;
        OSInitMessageQueue(&mine, slots, 1);
        OSThread waiter;
        Start(&waiter, ReceiveOne, &mine, 16);
        const u32 asleep = Sleeps(waiter);
        c.events();
        EXPECT_EQ(Sleeps(waiter), asleep);  // it never woke to sleep again
        // Its own message wakes it.
        OSSendMessage(&mine, reinterpret_cast<OSMessage>(9), OS_MESSAGE_NOBLOCK);
        void* received = nullptr;
        ASSERT_TRUE(OSJoinThread(&waiter, &received));
        EXPECT_EQ(received, reinterpret_cast<void*>(9));
        while (OSReceiveMessage(&gOther, nullptr, OS_MESSAGE_NOBLOCK)) {
        }
    }
}

// Its own alarm wakes a sleeper on the virtual clock at its time, and only then.
void* SleepAMillisecond(void*)
{
    OSSleepTicks(OSMillisecondsToTicks(1));
    return nullptr;
}

TEST_F(OSWakeTest, ASleeperWakesOnceAtItsDeadline)
{
    OSThread sleeper;
    Start(&sleeper, SleepAMillisecond, nullptr, 16);
    const u32 asleep = Sleeps(sleeper);
    OSHostAdvanceClock(OSMillisecondsToTicks(1) - 1);
    EXPECT_FALSE(OSIsThreadTerminated(&sleeper));
    OSHostAdvanceClock(1);
    ASSERT_TRUE(OSJoinThread(&sleeper, nullptr));
    EXPECT_EQ(Sleeps(sleeper), asleep);  // woke once, at its time
}

// Who takes the one event when two threads wait on an object.
std::atomic<int> gOrder{0};
std::atomic<int> gTaken{0};  // takers whose place is written
struct Taker {
    int kind;  // 0 a message queue, 1 a semaphore, 2 a mutex
    void* object;
    int took = -1;  // its place among the takers
};

void* Take(void* p)
{
    Taker* t = static_cast<Taker*>(p);
    if (t->kind == 0) OSReceiveMessage(static_cast<OSMessageQueue*>(t->object), nullptr, OS_MESSAGE_BLOCK);
    if (t->kind == 1) OSWaitSemaphore(static_cast<OSSemaphore*>(t->object));
    if (t->kind == 2) OSLockMutex(static_cast<OSMutex*>(t->object));
    t->took = gOrder++;
    ++gTaken;
    if (t->kind == 2) OSUnlockMutex(static_cast<OSMutex*>(t->object));
    return nullptr;
}

TEST_F(OSWakeTest, TheHigherPriorityTakesFirstThenTheEarlierAmongEquals)
{
    struct Case {
        OSPriority first, second;  // in the order they start waiting
        int firstTaker;            // 0: the first to wait, 1: the second
    };
    const Case cases[] = {{20, 10, 1}, {10, 20, 0}, {16, 16, 0}};
    for (int kind = 0; kind < 3; ++kind) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", priorities " << c.first << " then " << c.second);
            OSMessage slots[2];
            OSMessageQueue mq;
            OSInitMessageQueue(&mq, slots, 2);
            OSSemaphore sem;
            OSInitSemaphore(&sem, 0);
            OSMutex mutex;
            OSInitMutex(&mutex);
            void* object = kind == 0 ? static_cast<void*>(&mq) : kind == 1 ? static_cast<void*>(&sem) : &mutex;
            if (kind == 2) OSLockMutex(&mutex);
            gOrder = gTaken = 0;
            Taker takers[2] = {{kind, object}, {kind, object}};
            OSThread threads[2];
            Start(&threads[0], Take, &takers[0], c.first);
            Start(&threads[1], Take, &takers[1], c.second);
            // One event; the other waiter sleeps on until the next.
            if (kind == 0) OSSendMessage(&mq, nullptr, OS_MESSAGE_NOBLOCK);
            if (kind == 1) OSSignalSemaphore(&sem);
            if (kind == 2) OSUnlockMutex(&mutex);
            while (gTaken < 1) OSYieldThread();
            EXPECT_EQ(takers[c.firstTaker].took, 0);
            if (kind == 0) OSSendMessage(&mq, nullptr, OS_MESSAGE_NOBLOCK);
            if (kind == 1) OSSignalSemaphore(&sem);
            for (OSThread& t : threads) ASSERT_TRUE(OSJoinThread(&t, nullptr));
            EXPECT_EQ(takers[1 - c.firstTaker].took, 1);
        }
    }
}

// A priority changed while waiting moves the thread in its queue.
TEST_F(OSWakeTest, APriorityRaisedWhileWaitingTakesFirst)
{
    OSSemaphore sem;
    OSInitSemaphore(&sem, 0);
    gOrder = gTaken = 0;
    Taker takers[2] = {{1, &sem}, {1, &sem}};
    OSThread threads[2];
    Start(&threads[0], Take, &takers[0], 16);
    Start(&threads[1], Take, &takers[1], 16);
    OSSetThreadPriority(&threads[1], 8);
    OSSignalSemaphore(&sem);
    while (gTaken < 1) OSYieldThread();
    EXPECT_EQ(takers[1].took, 0);
    OSSignalSemaphore(&sem);
    for (OSThread& t : threads) ASSERT_TRUE(OSJoinThread(&t, nullptr));
    EXPECT_EQ(takers[0].took, 1);
}

// A condition signal and a thread-queue wake-up wake every sleeper.
struct CondWaiter {
    OSCond* cond;
    OSMutex* mutex;
    OSThreadQueue* queue;
};

void* WaitOnCond(void* p)
{
    CondWaiter* w = static_cast<CondWaiter*>(p);
    OSLockMutex(w->mutex);
    OSWaitCond(w->cond, w->mutex);
    OSUnlockMutex(w->mutex);
    return nullptr;
}

void* SleepOnQueue(void* p)
{
    OSSleepThread(static_cast<CondWaiter*>(p)->queue);
    return nullptr;
}

TEST_F(OSWakeTest, OneSignalWakesEverySleeper)
{
    for (bool cond : {true, false}) {
        SCOPED_TRACE(cond ? "condition" : "thread queue");
        OSCond c;
        OSInitCond(&c);
        OSMutex mutex;
        OSInitMutex(&mutex);
        OSThreadQueue queue;
        OSInitThreadQueue(&queue);
        CondWaiter w{&c, &mutex, &queue};
        OSThread threads[3];
        for (OSThread& t : threads) Start(&t, cond ? WaitOnCond : SleepOnQueue, &w, 16);
        if (cond) OSSignalCond(&c);
        else OSWakeupThread(&queue);
        for (OSThread& t : threads) ASSERT_TRUE(OSJoinThread(&t, nullptr));
    }
}

// A counter thread as the platform timer's: it takes messages until told to
// stop, slowly, counting each.
struct Counter {
    OSMessageQueue queue;
    OSMessage slots[8];
    std::atomic<int> taken{0};
};

void* CountMessages(void* p)
{
    auto* c = static_cast<Counter*>(p);
    for (;;) {
        OSMessage msg = nullptr;
        OSReceiveMessage(&c->queue, &msg, OS_MESSAGE_BLOCK);
        if (msg == nullptr) return nullptr;
        for (int i = 0; i < 50; ++i) OSYieldThread();  // slower than the sender
        c->taken.fetch_add(1);
    }
}

// With the message handoff on, a send goes on only once the receiver has
// taken the message and waits again, also when the receiver has only just
// been started; off, the sender does not wait.
TEST_F(OSWakeTest, AHandedOffMessageIsTakenBeforeTheSenderGoesOn)
{
    Counter c;
    OSInitMessageQueue(&c.queue, c.slots, 8);
    OSThread receiver;
    ASSERT_TRUE(OSCreateThread(&receiver, CountMessages, &c, nullptr, 8192, 4, 0));
    OSResumeThread(&receiver);  // not waited for: it may not have reached its receive yet
    OSHostSetMessageHandoff(true);
    for (int i = 1; i <= 20; ++i) {
        OSSendMessage(&c.queue, reinterpret_cast<OSMessage>(1), OS_MESSAGE_NOBLOCK);
        EXPECT_EQ(c.taken.load(), i);
        EXPECT_EQ(__atomic_load_n(&receiver.state, __ATOMIC_ACQUIRE), OS_THREAD_STATE_WAITING);
    }
    OSHostSetMessageHandoff(false);
    OSSendMessage(&c.queue, nullptr, OS_MESSAGE_BLOCK);
    ASSERT_TRUE(OSJoinThread(&receiver, nullptr));
}

// The audio frame's wake-up of the audio thread, handed off: the thread woken
// may meet a lock that another running thread holds (a file worker looking at
// its queue): a mutex or the interrupt lock. The waker then waits on until the
// woken thread has the lock and sleeps on its queue again, also when the lock
// goes first to a thread that waited for it before (the alarm thread firing)
// and its first holder ends meanwhile; a mutex the waker holds itself hands
// back at once.
struct LockRounds {
    bool interrupts;  // the interrupt lock, else the mutex
    OSThreadQueue queue;
    OSMutex mutex;
    std::atomic<int> rounds{0};
    std::atomic<bool> held{false};
};

BOOL TakeLock(LockRounds* r)
{
    if (r->interrupts) return OSDisableInterrupts();
    OSLockMutex(&r->mutex);
    return FALSE;
}

void GiveLock(LockRounds* r, BOOL level)
{
    if (r->interrupts) OSRestoreInterrupts(level);
    else OSUnlockMutex(&r->mutex);
}

void* TakeTheLockAtEachWake(void* p)
{
    auto* r = static_cast<LockRounds*>(p);
    while (r->rounds.load() < 2) {
        OSSleepThread(&r->queue);
        const BOOL level = TakeLock(r);
        r->rounds.fetch_add(1);
        GiveLock(r, level);
    }
    return nullptr;
}

void* HoldTheLockAWhile(void* p)
{
    auto* r = static_cast<LockRounds*>(p);
    const BOOL level = TakeLock(r);
    r->held = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // running, not in a wait
    GiveLock(r, level);
    return nullptr;
}

TEST_F(OSWakeTest, AHandedOffWakeWaitsForTheWokenThreadPastALockAnotherThreadHolds)
{
    for (bool interrupts : {false, true}) {
        for (bool queued : {false, true}) {
            SCOPED_TRACE(testing::Message() << (interrupts ? "interrupt lock" : "mutex")
                                            << (queued ? ", another thread waiting for it first" : ""));
            LockRounds r;
            r.interrupts = interrupts;
            OSInitThreadQueue(&r.queue);
            OSInitMutex(&r.mutex);
            OSThread taker, holder, next;
            Start(&taker, TakeTheLockAtEachWake, &r, 16);
            ASSERT_TRUE(OSCreateThread(&holder, HoldTheLockAWhile, &r, nullptr, 8192, 16, 0));
            OSResumeThread(&holder);
            while (!r.held.load()) OSYieldThread();
            if (queued) Start(&next, HoldTheLockAWhile, &r, 16);  // it waits for the lock
            OSHostSetWakeupHandoff(true);
            OSWakeupThread(&r.queue);
            EXPECT_EQ(r.rounds.load(), 1) << "the wake-up came back while the woken thread waited for the holder";
            EXPECT_EQ(__atomic_load_n(&taker.state, __ATOMIC_ACQUIRE), OS_THREAD_STATE_WAITING);
            // Back on its queue either way, so the next wake-up is not lost.
            while (r.rounds.load() < 1) OSYieldThread();
            UntilAsleep(taker);
            if (interrupts) {
                OSHostSetWakeupHandoff(false);
                OSWakeupThread(&r.queue);
            } else {
                // The waker's own mutex: waiting on would wait for ever.
                OSLockMutex(&r.mutex);
                OSWakeupThread(&r.queue);
                EXPECT_EQ(r.rounds.load(), 1);
                OSHostSetWakeupHandoff(false);
                OSUnlockMutex(&r.mutex);
            }
            ASSERT_TRUE(OSJoinThread(&taker, nullptr));
            ASSERT_TRUE(OSJoinThread(&holder, nullptr));
            if (queued) {
                ASSERT_TRUE(OSJoinThread(&next, nullptr));
            }
            EXPECT_EQ(r.rounds.load(), 2);
        }
    }
}

// A handed-off wake-up runs the woken thread on the waker's processor, where
// the two take turns, and lets it run anywhere again once it sleeps: the
// wake-ups of the timer and sound threads would otherwise each cross to
// another processor. The mask it has after the turn is the program's own.
struct ProcessorSeen {
    OSThreadQueue queue;
    std::atomic<int> cpu{-1};
    std::atomic<bool> done{false};
};

void* NoteProcessorAtEachWake(void* p)
{
    auto* s = static_cast<ProcessorSeen*>(p);
    while (!s->done.load()) {
        OSSleepThread(&s->queue);
        s->cpu.store(sched_getcpu());
    }
    return nullptr;
}

TEST(OSThreadHandoff, TheWokenThreadTakesTheWakersProcessorForItsTurnOnly)
{
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
    if (CPU_COUNT(&all) < 2) GTEST_SKIP() << "one processor: nothing to pin";
    ProcessorSeen s;
    OSInitThreadQueue(&s.queue);
    OSThread woken;
    Start(&woken, NoteProcessorAtEachWake, &s, 4);
    for (int round = 0; round < 20; ++round) {
        // The waker stays on one processor, so that the turn's is known.
        const int here = round % CPU_COUNT(&all);
        int cpu = -1;
        for (int i = 0, seen = 0; i < CPU_SETSIZE; ++i)
            if (CPU_ISSET(i, &all) && seen++ == here) cpu = i;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        ASSERT_EQ(pthread_setaffinity_np(pthread_self(), sizeof(one), &one), 0);
        OSHostSetWakeupHandoff(true);
        OSWakeupThread(&s.queue);
        OSHostSetWakeupHandoff(false);
        EXPECT_EQ(s.cpu.load(), cpu) << "round " << round;
        cpu_set_t after;
        ASSERT_EQ(pthread_getaffinity_np(static_cast<pthread_t>(woken.hostThread), sizeof(after), &after), 0);
        EXPECT_TRUE(CPU_EQUAL(&after, &all)) << "round " << round;
    }
    ASSERT_EQ(pthread_setaffinity_np(pthread_self(), sizeof(all), &all), 0);
    s.done = true;
    OSWakeupThread(&s.queue);
    ASSERT_TRUE(OSJoinThread(&woken, nullptr));
}

}  // namespace
