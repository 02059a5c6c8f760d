// The save library's worker thread and mutex objects.
#include <gtest/gtest.h>

#include <atomic>

#include "database/memcard/MemcardThread.h"
#include "support/ThrowingAsserts.h"

namespace {

// Takes a worker thread object through its settings, start and end, then checks the reference
// counts of threads and mutexes. The counted subclasses raise a shared counter in their
// destructors, which lets a test see from outside that a Release destroyed its object. Entry
// reports through an atomic because it counts on the worker thread while the test goes on.
int sDestroyed = 0;
std::atomic<int> sRuns{0};

class CountedThread : public MemcardThread {
public:
    ~CountedThread() override { ++sDestroyed; }
};

class CountedMutex : public MemcardMutex {
public:
    ~CountedMutex() override { ++sDestroyed; }
};

int Entry(void* self)
{
    // The function is given the thread object, and runs once it is active.
    if (static_cast<MemcardThread*>(self)->IsActive()) ++sRuns;
    return 0;
}

}  // namespace

TEST(MemcardThread, PriorityStackAndEntry)
{
    MemcardThread thread;
    // Neither 5 here nor -3 on the started thread shows in GetPriority, which answers 0 both
    // times.
    thread.SetPriority(5);
    EXPECT_EQ(thread.GetPriority(), 0);
    EXPECT_EQ(thread.GetStackSize(), 4096u);
    thread.SetStackSize(8192);
    EXPECT_EQ(thread.GetStackSize(), 8192u) << "before Begin the size is for the thread to come";
    sRuns = 0;
    thread.Begin(Entry);
    EXPECT_TRUE(thread.IsActive());
    EXPECT_EQ(thread.GetEntryFunc(), &Entry);
    EXPECT_NE(FailureOf([&] { thread.SetStackSize(1024); }).find("trying to change stack size while the thread is running"),
              std::string::npos);
    thread.SetPriority(-3);
    EXPECT_EQ(thread.GetPriority(), 0);
    // The wait has to come before sRuns is read, or the entry might not have counted yet.
    thread.WaitForEnd(0);
    EXPECT_FALSE(thread.IsActive());
    EXPECT_EQ(sRuns, 1);
}

TEST(MemcardThread, ReferencesDestroyAtZero)
{
    sDestroyed = 0;
    (new CountedThread())->Release();
    (new CountedMutex())->Release();
    EXPECT_EQ(sDestroyed, 2) << "a fresh object is released by one Release";

    CountedMutex* mutex = new CountedMutex();
    // A new object already holds one reference, so AddRef answers 2 and two Releases are needed to
    // destroy it.
    EXPECT_EQ(mutex->AddRef(), 2);
    EXPECT_EQ(mutex->Release(), 1);
    EXPECT_EQ(sDestroyed, 2);
    mutex->Lock();
    mutex->Unlock();
    EXPECT_EQ(mutex->Release(), 0);
    EXPECT_EQ(sDestroyed, 3);

    MemcardThread maker;
    Plenkmc::IThread* made = maker.CreateInstance();
    EXPECT_NE(made, &maker);
    EXPECT_EQ(made->Release(), 0);
}
