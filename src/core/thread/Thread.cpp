// Threads of the thread package: beginning, status, priority and the
// reference-counted dynamic data (32 static slots, then the allocator).
#include "core/thread/Thread.h"

#include <cstring>
#include <new>

namespace Qx {
namespace Thread {

// FreeDynamicData looks this up again when it gives data back, so it has to stay the same while
// dynamic data taken from it is alive.
Allocator::ICoreAllocator* gpAllocator = nullptr;

RunnableFunctionUserWrapper Thread::sGlobalRunnableFunctionUserWrapper = nullptr;
int Thread::sDefaultProcessor = -2;
unsigned long long Thread::sDefaultProcessorMask = ~0ull;

namespace {

QxThreadDynamicData sDynamicData[Thread::kStaticDataSlots];
// Claim flags, 0 free and 1 taken. AtomicInt's default constructor stores nothing, so they start
// free through static zero initialisation.
AtomicInt<long> sDynamicDataAllocated[Thread::kStaticDataSlots];

// Data whose last reference went while its OS thread was still finishing:
// the OS writes the thread's record until it has terminated, so the data is
// given back only then.
constexpr int kMaxPendingData = 64;
QxThreadDynamicData* sPendingData[kMaxPendingData];

Allocator::ICoreAllocator* DataAllocator()
{
    return gpAllocator ? gpAllocator : Allocator::ICoreAllocator::GetDefaultAllocator();
}

bool IsStaticSlot(const QxThreadDynamicData* data)
{
    return data >= sDynamicData && data < sDynamicData + Thread::kStaticDataSlots;
}

// The stack goes first, while the record still tells which allocator gave it. A caller-supplied
// stack is not in mpAllocatedStack and is left alone.
void FreeDynamicData(QxThreadDynamicData* data)
{
    if (data->mpAllocatedStack) {
        Allocator::ICoreAllocator* stackAllocator =
            data->mWasCustomAllocated ? data->mAllocator : Allocator::ICoreAllocator::GetDefaultAllocator();
        stackAllocator->Free(data->mpAllocatedStack, 0);
        data->mpAllocatedStack = nullptr;
    }
    if (IsStaticSlot(data)) {
        // This has to come last: once the flag is 0, AllocDynamicData on another thread may claim
        // and wipe the slot.
        sDynamicDataAllocated[data - sDynamicData].SetValue(0);
    } else {
        data->~QxThreadDynamicData();
        DataAllocator()->Free(data, sizeof(QxThreadDynamicData));
    }
}

// A null id means the OS thread was not created, so nothing is running on the stack or writing to
// the record.
bool OSThreadFinished(QxThreadDynamicData* data)
{
    return !data->mThreadId || OSIsThreadTerminated(data->mThreadId);
}

// Gives back pending data whose threads have terminated.
void ReapPendingData()
{
    for (QxThreadDynamicData*& slot : sPendingData) {
        // Taking the entry with interrupts off lets just one reaper get a given record; the
        // freeing itself waits until they are restored.
        const BOOL level = OSDisableInterrupts();
        QxThreadDynamicData* data = slot;
        if (data && OSThreadFinished(data))
            slot = nullptr;
        else
            data = nullptr;
        OSRestoreInterrupts(level);
        if (data) FreeDynamicData(data);
    }
}

// A thread that drops the last reference to its own data comes here, as it still runs on the stack
// that would be freed.
void DeferFree(QxThreadDynamicData* data)
{
    for (;;) {
        const BOOL level = OSDisableInterrupts();
        for (QxThreadDynamicData*& slot : sPendingData) {
            if (!slot) {
                slot = data;
                OSRestoreInterrupts(level);
                return;
            }
        }
        OSRestoreInterrupts(level);
        // Every pending place is taken: wait for a thread to finish.
        ThreadSleep(0);
        ReapPendingData();
    }
}

QxThreadDynamicData* AllocDynamicData()
{
    // Reaping first lets the static slots of finished threads be reused before the allocator is
    // asked.
    ReapPendingData();
    void* memory = nullptr;
    for (int i = 0; i < Thread::kStaticDataSlots && !memory; i++)
        if (sDynamicDataAllocated[i].SetValueConditional(1, 0)) memory = &sDynamicData[i];
    if (!memory) memory = DataAllocator()->Alloc(sizeof(QxThreadDynamicData), nullptr, 0);
    if (!memory) return nullptr;
    std::memset(memory, 0, sizeof(QxThreadDynamicData));
    QxThreadDynamicData* data = new (memory) QxThreadDynamicData();
    // AtomicInt's default constructor leaves the count unset; BeginWithAllocator adds the
    // references.
    data->mnRefCount.SetValue(0);
    return data;
}

// Runs on whichever side lets go last, the Thread object's user or the running thread itself.
void ReleaseDynamicData(QxThreadDynamicData* data)
{
    if (data->mnRefCount.Decrement() != 0) return;
    // With the last reference gone no Thread object can join any more, so an unjoined thread is
    // detached.
    if (data->mThreadId && !data->mbJoined) OSDetachThread(data->mThreadId);
    if (OSThreadFinished(data))
        FreeDynamicData(data);
    else
        DeferFree(data);
}

void* ThreadEntry(void* arg)
{
    QxThreadDynamicData* data = static_cast<QxThreadDynamicData*>(arg);
    data->mnStatus = QxThreadDynamicData::kStatusRunning;
    RunnableFunction function = reinterpret_cast<RunnableFunction>(data->mpStartContext[0]);
    void* context = data->mpStartContext[1];
    const long result =
        data->mpBeginThreadUserWrapper ? data->mpBeginThreadUserWrapper(function, context) : function(context);
    // Stored before the status, as GetStatus hands out the return value once it sees kStatusEnded.
    data->mnReturnValue = result;
    data->mnStatus = QxThreadDynamicData::kStatusEnded;
    // The data may be given back at any point after this thread terminates, so nothing below reads
    // it and the result comes from the local.
    ReleaseDynamicData(data);
    return reinterpret_cast<void*>(result);
}

}  // namespace

ThreadParameters::ThreadParameters()
    : mpStack(nullptr), mnStackSize(16384), mnPriority(0), mnProcessor(-1), mbSuspended(false), mpName("")
{
}

// The OS scale runs the other way, lower being more urgent: 0 gives 16, 5 gives 11, and 20 gives
// -4, which is clamped to 0.
OSPriority Thread::ConvertToOSPriority(int priority)
{
    const int os = 16 - priority;
    return os < OS_PRIORITY_MIN ? OS_PRIORITY_MIN : os > OS_PRIORITY_MAX ? OS_PRIORITY_MAX : os;
}

Thread::Thread() : mThreadData{nullptr} {}

// Does not wait for the thread: one still running keeps the data alive through its own reference.
Thread::~Thread()
{
    if (mThreadData.mpData) ReleaseDynamicData(mThreadData.mpData);
}

ThreadId Thread::BeginWithAllocator(RunnableFunction function, void* context, const ThreadParameters* tp,
                                    Allocator::ICoreAllocator* allocator, Allocator::IAllocator::AllocFlags flags,
                                    RunnableFunctionUserWrapper wrapper)
{
    // Starting again gives up this object's hold on the earlier thread, which runs on with its own
    // reference but can no longer be joined or queried here.
    if (mThreadData.mpData) {
        ReleaseDynamicData(mThreadData.mpData);
        mThreadData.mpData = nullptr;
    }
    QxThreadDynamicData* data = AllocDynamicData();
    if (!data) return nullptr;
    mThreadData.mpData = data;
    // Counted before the thread can run, since ThreadEntry drops one reference at its end.
    data->mnRefCount.Add(2);  // one for this object, one for the running thread

    data->mpStartContext[0] = reinterpret_cast<void*>(function);
    data->mpStartContext[1] = context;
    data->mpBeginThreadUserWrapper = wrapper;
    data->mbFunctionOrRunnable = true;
    data->mbJoined = false;
    data->mnStatus = QxThreadDynamicData::kStatusNone;
    if (tp && tp->mpName) {
        std::strncpy(data->mName, tp->mpName, sizeof(data->mName) - 1);
        data->mName[sizeof(data->mName) - 1] = 0;
    }

    // The 8192 default applies when tp is null or its size is zero or negative as a long; an
    // untouched ThreadParameters asks for 16384.
    unsigned long size = kDefaultStackSize;
    if (tp && (long)tp->mnStackSize > 0) size = tp->mnStackSize;
    char* stack;
    if (tp && tp->mpStack) {
        stack = static_cast<char*>(tp->mpStack);
    } else if (allocator) {
        stack = static_cast<char*>(allocator->Alloc(size + 16, "ThreadStack", flags));
        data->mpAllocatedStack = stack;
        data->mWasCustomAllocated = true;
        data->mAllocator = allocator;
    } else {
        stack = static_cast<char*>(Allocator::ICoreAllocator::GetDefaultAllocator()->Alloc(size + 16, "ThreadStack", 0));
        data->mpAllocatedStack = stack;
    }
    data->mpStack = stack;

    bool created = false;
    if (stack) {
        // The OS is given the high end of the stack, rounded down to 16 bytes, and the size
        // shrinks by what was cut. With size 8192 and an end address of 0x9008, top is 0x9000 and
        // osStackSize is 8184.
        char* top = reinterpret_cast<char*>(reinterpret_cast<uintptr_t>(stack + size) & ~(uintptr_t)15);
        const u32 osStackSize = (u32)(size - (unsigned long)(stack + size - top));
        const OSPriority priority = ConvertToOSPriority(tp ? tp->mnPriority : 0);
        created = OSCreateThread(&data->mThread, ThreadEntry, data, top, osStackSize, priority, 0);
        if (created) {
            if (data->mName[0]) data->mThread.name = data->mName;
            // Set before the resume: with a null id, ReleaseDynamicData on the new thread would
            // take it for finished and free the stack it is running on.
            data->mThreadId = &data->mThread;
            OSResumeThread(&data->mThread);
        }
    }
    if (!created) {
        // Both references go; the data (and a stack the package allocated) is given back.
        data->mnRefCount.SetValue(1);
        // mThreadId is still null, so the data is freed at once and not deferred.
        ReleaseDynamicData(data);
        mThreadData.mpData = nullptr;
        return nullptr;
    }
    return data->mThreadId;
}

int Thread::GetStatus(long* returnValue) const
{
    QxThreadDynamicData* data = mThreadData.mpData;
    if (!data) return kStatusNone;
    // ThreadEntry also sets kStatusEnded shortly before the OS thread terminates, so a
    // caller-supplied stack may still be in use until WaitForEnd returns.
    if (data->mThreadId && OSIsThreadTerminated(data->mThreadId)) data->mnStatus = kStatusEnded;
    const int status = data->mnStatus;
    if (status == kStatusEnded && returnValue) *returnValue = data->mnReturnValue;
    return status;
}

bool Thread::SetPriority(int priority)
{
    QxThreadDynamicData* data = mThreadData.mpData;
    if (!data || !data->mThreadId) return false;
    if (OSIsThreadTerminated(data->mThreadId)) {
        data->mnStatus = kStatusEnded;
        return false;
    }
    return OSSetThreadPriority(data->mThreadId, ConvertToOSPriority(priority)) != FALSE;
}

void ReapFinishedThreads() { ReapPendingData(); }

int Thread::WaitForEnd(long* returnValue)
{
    QxThreadDynamicData* data = mThreadData.mpData;
    if (!data || !data->mThreadId) return kStatusNone;
    // The OS thread is joined once; later calls go straight to the status. The flag also makes
    // ReleaseDynamicData skip the detach.
    if (!data->mbJoined) {
        OSJoinThread(data->mThreadId, nullptr);
        data->mbJoined = true;
    }
    return GetStatus(returnValue);
}

}  // namespace Thread
}  // namespace Qx
