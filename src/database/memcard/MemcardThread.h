// The worker thread and the mutex the save library runs on: reference-counted
// wrappers of the platform's thread and mutex, handed to the library when the
// memory-card manager sets it up.
#pragma once

#include <atomic>

#include "database/savelib/memcard_system.h"
#include "platform/PlenkMutex.h"
#include "platform/PlenkThread.h"

class MemcardThread : public Plenkmc::IThread {
public:
    static constexpr unsigned kDefaultStackSize = 4096;

    MemcardThread() = default;
    MemcardThread(const MemcardThread&) = delete;
    MemcardThread& operator=(const MemcardThread&) = delete;

    IThread* CreateInstance() override;
    int AddRef() override;
    // Destroys the object when the count reaches 0.
    int Release() override;
    // Only before Begin: a running thread keeps its stack.
    void SetStackSize(unsigned size) override;
    void Begin(int (*entry)(void*)) override;
    void WaitForEnd(int) override;
    void Sleep(int milliseconds) override;
    // The worker always runs at priority 0, whatever is asked.
    void SetPriority(int) override;
    ~MemcardThread() override;

    int (*GetEntryFunc() const)(void*) { return mEntryFunc; }
    bool IsActive() const { return mActive; }
    unsigned GetStackSize() const { return mStackSize; }
    int GetPriority() const { return mPriority; }

private:
    static int EntryProc(void* self);

    int mRefcount = 1;
    int (*mEntryFunc)(void*) = nullptr;
    std::atomic<bool> mActive{false};
    unsigned mStackSize = kDefaultStackSize;
    char* mStackBuffer = nullptr;
    int mPriority = 0;
    unsigned mThreadId = 0;
    THREAD mThreadData = {};
};

class MemcardMutex : public Plenkmc::IMutex {
public:
    MemcardMutex() { mMutex.Create(); }
    MemcardMutex(const MemcardMutex&) = delete;
    MemcardMutex& operator=(const MemcardMutex&) = delete;

    IMutex* CreateInstance() override;
    int AddRef() override;
    int Release() override;
    void Lock() override { mMutex.Lock(); }
    void Unlock() override { mMutex.Unlock(); }
    ~MemcardMutex() override { mMutex.Destroy(); }

private:
    PlenkSystem::Mutex mMutex;
    int mRefcount = 1;
};
