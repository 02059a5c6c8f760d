// Threads of the thread package over OS threads, with reference-counted
// dynamic data shared by the Thread object and the running thread.
#pragma once

#include "core/qx/QxAllocator.h"
#include "core/thread/AtomicInt.h"
#include "core/thread/ThreadTime.h"
#include "host/os/OSThread.h"

namespace Qx {
namespace Thread {

// The package allocator: dynamic data beyond the static slots comes from it when set.
extern Allocator::ICoreAllocator* gpAllocator;

typedef long (*RunnableFunction)(void* pContext);
typedef long (*RunnableFunctionUserWrapper)(RunnableFunction pFunction, void* pContext);

struct ThreadParameters {
    ThreadParameters();
    void* mpStack;               // caller-supplied stack or null
    unsigned long mnStackSize;
    int mnPriority;              // portable: higher is more urgent, 0 normal
    int mnProcessor;
    bool mbSuspended;
    const char* mpName;
};

// Data shared by a Thread object and its running thread.
struct QxThreadDynamicData {
    enum { kStatusNone = 0, kStatusRunning = 1, kStatusEnded = 2 };
    OSThread mThread;
    OSThread* mThreadId;         // set once the OS thread exists
    volatile int mnStatus;
    long mnReturnValue;
    void* mpStartContext[2];     // the function and its context
    bool mbFunctionOrRunnable;   // true: a function
    bool mbJoined;
    void* mpStack;
    void* mpAllocatedStack;      // the stack the package allocated, or null
    RunnableFunctionUserWrapper mpBeginThreadUserWrapper;
    AtomicInt<long> mnRefCount;
    char mName[32];
    bool mWasCustomAllocated;    // the stack came from the caller's allocator
    Allocator::ICoreAllocator* mAllocator;
};

struct QxThreadData {
    QxThreadDynamicData* mpData;
};

class Thread {
public:
    enum Status { kStatusNone = 0, kStatusRunning = 1, kStatusEnded = 2 };
    static constexpr int kStaticDataSlots = 32;
    static constexpr unsigned long kDefaultStackSize = 8192;

    Thread();
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts a thread running function(context); returns its id, or 0 when the OS refuses.
    ThreadId BeginWithAllocator(RunnableFunction pFunction, void* pContext = nullptr,
                                const ThreadParameters* pTP = nullptr, Allocator::ICoreAllocator* pAllocator = nullptr,
                                Allocator::IAllocator::AllocFlags flags = Allocator::IAllocator::MEM_TEMP,
                                RunnableFunctionUserWrapper pUserWrapper = nullptr);
    int GetStatus(long* pThreadReturnValue = nullptr) const;
    bool SetPriority(int priority);
    // Joins the thread: waits until it has ended; returns the status.
    int WaitForEnd(long* pThreadReturnValue = nullptr);

    static RunnableFunctionUserWrapper GetGlobalRunnableFunctionUserWrapper()
    {
        return sGlobalRunnableFunctionUserWrapper;
    }
    // OS priority of a portable priority: 16 - priority, clamped to 0..31.
    static OSPriority ConvertToOSPriority(int priority);

    static RunnableFunctionUserWrapper sGlobalRunnableFunctionUserWrapper;
    static int sDefaultProcessor;
    static unsigned long long sDefaultProcessorMask;

    mutable QxThreadData mThreadData;
};

// Frees now what threads that have finished left to be freed later (their
// stacks among it): a package whose allocator gave the stacks calls it
// before the allocator goes.
void ReapFinishedThreads();

}  // namespace Thread
}  // namespace Qx
