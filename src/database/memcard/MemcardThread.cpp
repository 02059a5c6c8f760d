// The save library's worker thread and mutex over the platform's.
#include "database/memcard/MemcardThread.h"

#include "core/Korb.hpp"

namespace {
// One reference fewer; the last one destroys the object.
template <typename Object>
int DropReference(Object* object, int& refcount)
{
    if (--refcount > 0) return refcount;
    delete object;
    return 0;
}
}  // namespace

Plenkmc::IThread* MemcardThread::CreateInstance() { return new MemcardThread(); }

int MemcardThread::AddRef() { return ++mRefcount; }

int MemcardThread::Release() { return DropReference(this, mRefcount); }

void MemcardThread::SetStackSize(unsigned size)
{
    bAssertMsg(!mActive, "Error: trying to change stack size while the thread is running!\n");
    mStackSize = size;
}

void MemcardThread::Begin(int (*entry)(void*))
{
    mEntryFunc = entry;
    mStackBuffer = new char[mStackSize];
    THREAD_create(&mThreadData, EntryProc, this, mStackBuffer, static_cast<int>(mStackSize), mPriority);
    mActive = true;
}

// The platform thread starts before Begin has marked the object active:
// it waits for that before it runs the library's function.
int MemcardThread::EntryProc(void* self)
{
    MemcardThread* thread = static_cast<MemcardThread*>(self);
    while (!thread->mActive) THREAD_yield(1);
    thread->mEntryFunc(thread);
    return 0;
}

void MemcardThread::WaitForEnd(int)
{
    THREAD_waitexit(&mThreadData, 0);
    delete[] mStackBuffer;
    mStackBuffer = nullptr;
    mActive = false;
}

void MemcardThread::Sleep(int milliseconds) { THREAD_yield(milliseconds); }

void MemcardThread::SetPriority(int)
{
    mPriority = 0;
    if (mActive) THREAD_setpriority(&mThreadData, 0);
}

MemcardThread::~MemcardThread()
{
    if (mActive) {
        WaitForEnd(0);
        THREAD_destroy(&mThreadData);
    }
    delete[] mStackBuffer;
}

Plenkmc::IMutex* MemcardMutex::CreateInstance() { return new MemcardMutex(); }

int MemcardMutex::AddRef() { return ++mRefcount; }

int MemcardMutex::Release() { return DropReference(this, mRefcount); }
