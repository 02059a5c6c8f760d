// Tests of the thread package: mutex lock counts and try-locks, the recursive
// futex, priorities, thread-local storage limits, thread data and stacks.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "core/thread/Futex.h"
#include "core/thread/Mutex.h"
#include "core/thread/SpinLock.h"
#include "core/thread/Thread.h"
#include "core/thread/ThreadLocalStorage.h"
#include "host/os/OSThread.h"

namespace QT = Qx::Thread;

namespace {

// Serves thread data and stacks from the C library and counts what it gave.
struct CountingAllocator : Qx::Allocator::ICoreAllocator {
    void* Alloc(size_t size, const char* name, unsigned int) override
    {
        // Taken for the whole call, so the vector and the counters stay consistent when several
        // threads allocate or free at once.
        std::lock_guard<std::mutex> lock(mMutex);
        // Only a block named "ThreadStack" has its size recorded. Any other name, or a null one,
        // counts as thread data.
        if (name && std::strcmp(name, "ThreadStack") == 0)
            mStackSizes.push_back(size);
        else
            mDataAllocs++;
        return std::malloc(size);
    }
    void* Alloc(size_t size, const char* name, unsigned int flags, unsigned int, unsigned int) override
    {
        // Forwards without locking first: the other overload takes mMutex, which is not recursive,
        // so locking here as well would deadlock.
        return Alloc(size, name, flags);
    }
    void Free(void* p, size_t) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Counts calls, so a null pointer would add one too.
        mFrees++;
        std::free(p);
    }
    std::mutex mMutex;
    std::vector<size_t> mStackSizes;
    int mDataAllocs = 0;
    int mFrees = 0;
};

// A gate the test opens; threads wait on it.
struct Gate {
    // Starting at 0 makes Wait block until Open posts. A post made before anyone waits is kept in
    // the count, so either order works.
    Gate() { OSInitSemaphore(&mSem, 0); }
    void Wait() { OSWaitSemaphore(&mSem); }
    void Open(int n = 1)
    {
        // Each post releases one waiter, so n must match the number of threads held at the gate.
        for (int i = 0; i < n; i++) OSSignalSemaphore(&mSem);
    }
    OSSemaphore mSem;
};

class ThreadPackage : public ::testing::Test {
protected:
    QT::ThreadId Begin(QT::Thread& t, QT::RunnableFunction f, void* ctx, const QT::ThreadParameters* tp = nullptr)
    {
        // Sends the thread's requests to mAllocator. As a fixture member it outlives the Thread
        // objects local to a test body, which may still hand memory back when they are destroyed.
        return t.BeginWithAllocator(f, ctx, tp, &mAllocator);
    }
    CountingAllocator mAllocator;
};

struct HoldContext {
    QT::Mutex* mutex;
    Gate locked;
    Gate release;
};

// Opens locked only once the mutex is held, then keeps holding it until release opens. The 7 is
// there for the test to find as the thread's result.
long HoldMutex(void* arg)
{
    HoldContext* c = (HoldContext*)arg;
    c->mutex->Lock();
    c->locked.Open();
    c->release.Wait();
    c->mutex->Unlock();
    return 7;
}

TEST_F(ThreadPackage, MutexLockCountsAndTimeouts)
{
    QT::Mutex mutex;
    HoldContext ctx{&mutex, {}, {}};
    QT::Thread holder;
    ASSERT_NE(Begin(holder, HoldMutex, &ctx), nullptr);
    // Without this wait the test thread could reach the mutex first, and the tries below would
    // succeed instead of timing out.
    ctx.locked.Wait();
    EXPECT_EQ(mutex.Lock(QT::kTimeoutImmediate), QT::kResultTimeout);
    // An absolute time already passed: one try, then the timeout.
    EXPECT_EQ(mutex.Lock(QT::GetThreadTime()), QT::kResultTimeout);
    // The count is the holder's single lock; the two failed tries added nothing.
    EXPECT_EQ(mutex.GetLockCount(), 1);
    ctx.release.Open();
    // The holder may not have unlocked yet, so this blocks until it does. The result is the new
    // lock count, which the same thread then raises to 2.
    EXPECT_EQ(mutex.Lock(QT::kTimeoutNone), 1);
    EXPECT_EQ(mutex.Lock(QT::kTimeoutImmediate), 2);
    EXPECT_EQ(mutex.GetLockCount(), 2);
    EXPECT_EQ(mutex.Unlock(), 1);
    EXPECT_EQ(mutex.Unlock(), 0);
    long result = 0;
    EXPECT_EQ(holder.WaitForEnd(&result), QT::Thread::kStatusEnded);
    EXPECT_EQ(result, 7);
}

TEST_F(ThreadPackage, MutexWithoutParametersStaysUninitialised)
{
    // With null parameters and false, the mutex is left without setup. Init refuses null as well,
    // and the mutex becomes usable once Init gets real parameters.
    QT::Mutex mutex(nullptr, false);
    EXPECT_FALSE(mutex.Init(nullptr));
    QT::MutexParameters params;
    EXPECT_TRUE(mutex.Init(&params));
    EXPECT_EQ(mutex.Lock(), 1);
    EXPECT_EQ(mutex.Unlock(), 0);
}

struct FutexContext {
    QT::Futex* futex;
    // Atomic because the test reads it while the waiter may be running.
    std::atomic<bool> acquired{false};
};

long TakeFutex(void* arg)
{
    FutexContext* c = (FutexContext*)arg;
    c->futex->Lock();
    c->acquired = true;
    c->futex->Unlock();
    return 0;
}

TEST_F(ThreadPackage, RecursiveFutexNeedsEveryUnlock)
{
    QT::Futex futex;
    // The use count reaches 3 below from these two locks plus the waiter's pending one.
    futex.Lock();
    futex.Lock();
    EXPECT_EQ(futex.GetLockCount(), 2u);
    FutexContext ctx{&futex};
    QT::Thread waiter;
    ASSERT_NE(Begin(waiter, TakeFutex, &ctx), nullptr);
    // The waiter has counted itself in and waits on the semaphore.
    while (futex.mUseCount.GetValue() != 3) QT::ThreadSleep(0);
    futex.Unlock();
    // The first unlock only lowers the owner's count from 2 to 1, so nothing is posted and the
    // waiter stays asleep.
    EXPECT_EQ(OSGetSemaphoreCount(&futex.mSemaphore), 0);
    EXPECT_FALSE(ctx.acquired);
    EXPECT_EQ(futex.GetLockCount(), 1u);
    futex.Unlock();
    waiter.WaitForEnd();
    EXPECT_TRUE(ctx.acquired);
    EXPECT_EQ(futex.mUseCount.GetValue(), 0);
    // With no holder left, the owner id is back to 0.
    EXPECT_EQ(futex.mThreadUniqueId, 0u);
}

long WaitAtGate(void* arg)
{
    ((Gate*)arg)->Wait();
    return 0;
}

TEST_F(ThreadPackage, PriorityMapsToOSPriority)
{
    // The pairs fit 16 minus the portable value, clamped to 0..31: 15 gives 1, -20 gives 36 and is
    // cut to 31, 20 gives -4 and is raised to 0.
    struct { int portable; OSPriority os; } cases[] = {{0, 16}, {-20, 31}, {20, 0}, {15, 1}, {-15, 31}, {16, 0}};
    for (auto& c : cases) EXPECT_EQ(QT::Thread::ConvertToOSPriority(c.portable), c.os) << c.portable;

    QT::Thread none;
    EXPECT_FALSE(none.SetPriority(0));
    EXPECT_EQ(none.GetStatus(), QT::Thread::kStatusNone);

    // Holds the thread alive while its priority is read and changed; SetPriority fails before a
    // start and after the end.
    Gate gate;
    QT::Thread t;
    QT::ThreadParameters tp;
    tp.mnPriority = 3;
    OSThread* os = (OSThread*)Begin(t, WaitAtGate, &gate, &tp);
    ASSERT_NE(os, nullptr);
    EXPECT_EQ(OSGetThreadPriority(os), 13);
    for (auto& c : cases) {
        EXPECT_TRUE(t.SetPriority(c.portable));
        EXPECT_EQ(OSGetThreadPriority(os), c.os);
    }
    gate.Open();
    t.WaitForEnd();
    EXPECT_FALSE(t.SetPriority(0));
    EXPECT_EQ(t.GetStatus(), QT::Thread::kStatusEnded);
}

struct TlsContext {
    QT::ThreadLocalStorage* tls;
    int value;
};

// Returns 1 when the value was stored and read back, 0 when the store was refused, -1 when a
// different value came back.
long SetTls(void* arg)
{
    TlsContext* c = (TlsContext*)arg;
    if (!c->tls->SetValue(&c->value)) return 0;
    return c->tls->GetValue() == &c->value ? 1 : -1;
}

TEST_F(ThreadPackage, ThreadLocalStorageHoldsFifteenThreads)
{
    QT::ThreadLocalStorage tls;
    int mine = 1;
    EXPECT_EQ(tls.GetValue(), nullptr);
    EXPECT_TRUE(tls.SetValue(&mine));
    EXPECT_EQ(tls.GetValue(), &mine);
    // Storing null gives up the main thread's entry. If it stayed, only fourteen of the threads
    // below would find room.
    EXPECT_TRUE(tls.SetValue(nullptr));
    EXPECT_EQ(tls.GetValue(), nullptr);
    EXPECT_TRUE(tls.SetValue(nullptr));  // no entry: still true

    // Threads kept alive as objects keep distinct thread records.
    std::vector<std::unique_ptr<QT::Thread>> threads;
    // Sized once and not grown afterwards, so the element addresses given to the threads stay
    // valid.
    std::vector<TlsContext> ctx(16, TlsContext{&tls, 0});
    for (int i = 0; i < 16; i++) {
        threads.push_back(std::make_unique<QT::Thread>());
        ASSERT_NE(Begin(*threads.back(), SetTls, &ctx[i]), nullptr);
        long result = -2;
        threads.back()->WaitForEnd(&result);
        EXPECT_EQ(result, i < 15 ? 1 : 0) << "thread " << i + 1;
    }
    // The threads have ended, yet their entries still fill the table.
    EXPECT_EQ(tls.mData.mDataArrayCount, 15);
    EXPECT_EQ(tls.GetValue(), nullptr);
    EXPECT_FALSE(tls.SetValue(&mine));  // the main thread is the sixteenth too
}

struct TlsShare {
    QT::ThreadLocalStorage* tls;
    const void* value;
};

long SetTlsTo(void* arg)
{
    auto* c = static_cast<TlsShare*>(arg);
    return c->tls->SetValue(c->value) ? 1 : 0;
}

TEST_F(ThreadPackage, ThreadLocalStorageClearsAValueFromEveryThreadHoldingIt)
{
    QT::ThreadLocalStorage tls;
    int gone = 0, kept = 0;
    TlsShare a{&tls, &gone}, b{&tls, &kept};
    std::vector<std::unique_ptr<QT::Thread>> threads;
    // Stores gone, kept, gone from three threads; the main thread then adds a fourth entry, again
    // with gone.
    for (TlsShare* c : {&a, &b, &a}) {
        threads.push_back(std::make_unique<QT::Thread>());
        ASSERT_NE(Begin(*threads.back(), SetTlsTo, c), nullptr);
        long result = 0;
        threads.back()->WaitForEnd(&result);
        EXPECT_EQ(result, 1);
    }
    EXPECT_TRUE(tls.SetValue(&gone));
    EXPECT_EQ(tls.mData.mDataArrayCount, 4);
    tls.ClearValue(&gone);
    ASSERT_EQ(tls.mData.mDataArrayCount, 1);
    // Three of the four entries went, and the survivor sits at index 0, so the remaining entries
    // are packed together.
    EXPECT_EQ(tls.mData.mDataArray[0].mValue, &kept);
    EXPECT_EQ(tls.GetValue(), nullptr);
    tls.ClearValue(nullptr);
    EXPECT_EQ(tls.mData.mDataArrayCount, 1);
}

TEST_F(ThreadPackage, ThirtyThirdThreadTakesItsDataFromThePackageAllocator)
{
    // Separate from mAllocator, so data requested through gpAllocator can be told apart from the
    // stacks.
    CountingAllocator package;
    QT::gpAllocator = &package;
    Gate gate;
    std::vector<std::unique_ptr<QT::Thread>> threads;
    for (int i = 0; i < 33; i++) {
        threads.push_back(std::make_unique<QT::Thread>());
        ASSERT_NE(Begin(*threads.back(), WaitAtGate, &gate), nullptr) << i;
        EXPECT_EQ(package.mDataAllocs, i < 32 ? 0 : 1) << i;
    }
    EXPECT_EQ(mAllocator.mStackSizes.size(), 33u);
    gate.Open(33);
    for (auto& t : threads) t->WaitForEnd();
    // Destroying the Thread objects comes before the counts are checked, so that all their memory
    // has been returned.
    threads.clear();
    EXPECT_EQ(package.mFrees, 1);
    EXPECT_EQ(mAllocator.mFrees, 33);  // every stack went back to the allocator that gave it
    // package is a local, so the global pointer must not outlast this test.
    QT::gpAllocator = nullptr;
}

long ReturnContext(void* arg) { return (long)(intptr_t)arg; }

std::atomic<int> gWrapperCalls{0};
long CountingWrapper(QT::RunnableFunction f, void* ctx)
{
    gWrapperCalls++;
    // Adding 1 makes the wrapper visible in the result: context 4 comes back as 5.
    return f(ctx) + 1;
}

TEST_F(ThreadPackage, StacksStatusAndWrapper)
{
    // A global, so it is cleared in case the test runs again in the same process.
    gWrapperCalls = 0;
    QT::Thread a, b, c, d;
    QT::ThreadParameters defaults;
    QT::ThreadParameters zero;
    zero.mnStackSize = 0;
    Begin(a, ReturnContext, (void*)1);
    Begin(b, ReturnContext, (void*)2, &defaults);
    Begin(c, ReturnContext, (void*)3, &zero);
    // Static storage keeps the stack valid for as long as the thread may use it.
    alignas(16) static char ownStack[4096];
    QT::ThreadParameters own;
    own.mpStack = ownStack;
    own.mnStackSize = sizeof(ownStack);
    ASSERT_NE(d.BeginWithAllocator(ReturnContext, (void*)4, &own, &mAllocator, Qx::Allocator::IAllocator::MEM_TEMP,
                                   CountingWrapper),
              nullptr);
    // Four threads but three stack requests, since d brought its own. The sizes show 8192 for no
    // parameters or a zero size and 16384 for default parameters, each with 16 bytes on top.
    ASSERT_EQ(mAllocator.mStackSizes.size(), 3u);
    EXPECT_EQ(mAllocator.mStackSizes[0], 8192u + 16);
    EXPECT_EQ(mAllocator.mStackSizes[1], 16384u + 16);
    EXPECT_EQ(mAllocator.mStackSizes[2], 8192u + 16);
    long r = 0;
    EXPECT_EQ(a.WaitForEnd(&r), QT::Thread::kStatusEnded);
    EXPECT_EQ(r, 1);
    b.WaitForEnd(&r);
    EXPECT_EQ(r, 2);
    EXPECT_EQ(d.WaitForEnd(&r), QT::Thread::kStatusEnded);
    EXPECT_EQ(r, 5);
    EXPECT_EQ(gWrapperCalls, 1);
    c.WaitForEnd(&r);
    EXPECT_EQ(r, 3);
    // The wrapper passed for d applied to that thread alone and was not installed globally.
    EXPECT_EQ(QT::Thread::GetGlobalRunnableFunctionUserWrapper(), nullptr);
}

struct SpinContext {
    QT::SpinLock* lock;
    long* counter;
};

long SpinIncrement(void* arg)
{
    SpinContext* c = (SpinContext*)arg;
    for (int i = 0; i < 500; i++) {
        c->lock->Lock();
        long v = *c->counter;
        // Yielding between the read and the write invites another thread in. Without the lock, two
        // threads could read the same value and one increment would be lost.
        QT::ThreadSleep(0);
        *c->counter = v + 1;
        c->lock->Unlock();
    }
    return 0;
}

TEST_F(ThreadPackage, AtomicsAndSpinLock)
{
    QT::AtomicInt<long> a(5);
    EXPECT_EQ(a.SetValue(9), 5);
    // The new value comes first and the expected one second: the value is 9, so expecting 5
    // changes nothing.
    EXPECT_FALSE(a.SetValueConditional(1, 5));
    EXPECT_TRUE(a.SetValueConditional(1, 9));
    EXPECT_EQ(a.Increment(), 2);
    EXPECT_EQ(a.Decrement(), 1);
    QT::AtomicInt<unsigned long long> big(~0ull);
    EXPECT_EQ(big.Increment(), 0ull);

    QT::SpinLock lock;
    long counter = 0;
    SpinContext ctx{&lock, &counter};
    QT::Thread threads[3];
    for (QT::Thread& t : threads) ASSERT_NE(Begin(t, SpinIncrement, &ctx), nullptr);
    for (QT::Thread& t : threads) t.WaitForEnd();
    // Three threads times 500 rounds, with no update lost.
    EXPECT_EQ(counter, 1500);
    EXPECT_FALSE(lock.IsLocked());
}

}  // namespace
