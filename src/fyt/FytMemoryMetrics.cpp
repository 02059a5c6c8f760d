/*
 * Keeps one record per fixed table of the runtime and a growing, locked queue of objects waiting
 * to be freed. The records live in one static array indexed by type; Initialize fills them from
 * gFytInitParms, and owners of tables hold pointers to them. A queue raises its record's
 * high-water count as items arrive, and when it is full it grows and passes the record to
 * FytReportOverflow. A queue must be initialized, drained and uninitialized in that order, because
 * Uninitialize gives back the buffer without freeing the objects in it.
 */
#include "fyt/FytMemoryMetrics.h"

#include <cstring>

#include "core/thread/Mutex.h"
#include "fyt/FytPool.h"
#include "fyt/FytRuntime.h"

// Setting this to null silences the reports, but FytReportOverflow still pins the high-water
// count.
IFytHighwaterMemoryOverflowCallback* FytHighwaterMemoryMetrics::sOverflowCallback = &defaultOverflowCallbackSingleton;
FytHighwaterMemoryMetrics sFytHighwaterMemMetrics[FytHighwaterMemoryMetrics::TYPE_MAX];
FytSafeQueueFixed* gpTextureFreeQueue = nullptr;

namespace {

// The order must follow the Type enum, since the type is the index: TYPE_ZOMBIEVECTOR is 12 and
// picks the thirteenth name. A new type needs its name at the same position.
const char* const kMetricsTypeNames[FytHighwaterMemoryMetrics::TYPE_MAX] = {
    "BUTTONSET",     "INPUTSET",        "LISTENERSET",  "ACTIONPOOL",   "INTERVALS",    "BUTTON_INSTANCES",
    "MOVIECLIP_INSTANCES", "QUEUED_INPUTS", "DATASTACK_DEPTH", "CALLSTACK_DEPTH", "REGISTERARRAY",
    "LOOKUPARRAY",   "ZOMBIEVECTOR",    "FREETEXTURES", "FREECUSTCTRLS", "INTERVAL_PARAMS",
};

}  // namespace

const char* FytHighwaterMemoryMetrics::GetTypeAsString(Type type)
{
    // The unsigned cast lets one comparison reject negative values too: -1 becomes the largest
    // unsigned number.
    if (static_cast<unsigned>(type) >= TYPE_MAX) return nullptr;
    return kMetricsTypeNames[type];
}

// The type is used as an index unchecked, so it must be below TYPE_MAX. The hint is kept as a
// pointer, not copied, so its text must outlive the record.
void FytHighwaterMemoryMetricsImpl::InitializeItem(FytHighwaterMemoryMetrics::Type type, long initialMaxCount,
                                                   long estimatedBytesPerItem, const char* helpfulHint,
                                                   long defaultPolicy)
{
    FytHighwaterMemoryMetrics& m = sFytHighwaterMemMetrics[type];
    m.mType = type;
    m.mInitialMaxCount = initialMaxCount;
    m.mHighwaterMaxCount = 0;
    m.mEstimatedBytesPerItem = estimatedBytesPerItem;
    m.mDefaultPolicy = defaultPolicy;
    m.mHelpfulHint = helpfulHint;
}

// Running this again zeroes the high-water counts, pinned ones included. The records stay at the
// same addresses, so pointers obtained from GetMetrics remain valid.
void FytHighwaterMemoryMetricsImpl::Initialize()
{
    typedef FytHighwaterMemoryMetrics M;
    const FytInitParmsT& p = gFytInitParms;
    InitializeItem(M::TYPE_BUTTONSET, p.iButtonSetSize, 4,
                   "Please increase FytInitParmsT::iButtonSetSize, or reduce number of Button objects that "
                   "receive input during a frame", 1);
    InitializeItem(M::TYPE_INPUTSET, p.iInputSetSize, 4,
                   "Please increase FytInitParmsT::iInputSetSize, or reduce number of controller input events "
                   "during a frame", 1);
    InitializeItem(M::TYPE_LISTENERSET, p.iListenerSetSize, 4,
                   "Please increase FytInitParmsT::iListenerSetSize, or reduce number of key/mouse listeners", 1);
    InitializeItem(M::TYPE_ACTIONPOOL, p.iActionPoolSize, 20, "Please increase FytInitParmsT::iActionPoolSize", 1);
    InitializeItem(M::TYPE_INTERVALS, p.iMaxIntervalFunctions, 36,
                   "Please increase FytInitParmsT::iMaxIntervalFunctions, or reduce number of interval timers, "
                   "otherwise setInterval will return 'undefined'", 1);
    InitializeItem(M::TYPE_BUTTON_INSTANCES, p.iMaxButtonInstances, 28,
                   "Please increase FytInitParmsT::iMaxButtonInstances, or reduce the number of new buttons "
                   "created during a frame", 1);
    InitializeItem(M::TYPE_MOVIECLIP_INSTANCES, p.iMaxNewMovieClipsPerFrame, 8,
                   "Please increase FytInitParmsT::iMaxNewMovieClipsPerFrame, or reduce the number of new "
                   "movieclips created during a frame", 1);
    InitializeItem(M::TYPE_QUEUED_INPUTS, p.iMaxQueuedInputs, 4,
                   "Please increase FytInitParmsT::iMaxQueuedInputs, or reduce number of controller input events "
                   "during a frame", 1);
    InitializeItem(M::TYPE_DATASTACK_DEPTH, p.iStackSize, 4, "Please increase FytInitParmsT::iStackSize", 1);
    InitializeItem(M::TYPE_CALLSTACK_DEPTH, p.iCallStackDepth, 16, "Please increase FytInitParmsT::iCallStackDepth",
                   1);
    InitializeItem(M::TYPE_REGISTERARRAY, p.iRegArraySize, 4, "Please increase FytInitParmsT::iRegArraySize", 1);
    InitializeItem(M::TYPE_LOOKUPARRAY, p.iLookupArraySize, 12, "Please increase FytInitParmsT::iLookupArraySize", 1);
    InitializeItem(M::TYPE_ZOMBIEVECTOR, p.iZombieVectorSize, 4, "Please increase FytInitParmsT::iZombieVectorSize",
                   1);
    // This size and the next two are fixed numbers rather than start-up parameters.
    InitializeItem(M::TYPE_FREETEXTURES, 1024, 4,
                   "In FytCharacter, please set a higher value for MAX_FREE_TEXTURES", 1);
    InitializeItem(M::TYPE_FREECUSTCTRLS, 512, 4,
                   "In FytRenderableCustomControl, please set a higher value for MAX_FREE_CUSTCTRLS", 1);
    InitializeItem(M::TYPE_INTERVAL_PARAMS, 6, 4,
                   "In FytAnimationTarget, please set a higher value for MAX_INTERVAL_FUNC_PARAMS", 1);
}

FytHighwaterMemoryMetrics* FytHighwaterMemoryMetricsImpl::GetMetrics(FytHighwaterMemoryMetrics::Type type)
{
    if (static_cast<unsigned>(type) >= FytHighwaterMemoryMetrics::TYPE_MAX) return nullptr;
    return &sFytHighwaterMemMetrics[type];
}

void FytReportOverflow(FytHighwaterMemoryMetrics* pMetrics, const void* buffer, const void* item)
{
    if (!pMetrics) return;
    // The pinned value is the largest 32-bit signed number. Enqueue only ever raises the count, so
    // the mark stays until the metrics are initialized again.
    pMetrics->mHighwaterMaxCount = 0x7FFFFFFF;
    if (FytHighwaterMemoryMetrics::sOverflowCallback)
        FytHighwaterMemoryMetrics::sOverflowCallback->OnOverflowDetected(*pMetrics, buffer, item);
}

// Overwrites mBuffer without giving it back, so a queue already in use needs Uninitialize first.
// If the allocation fails the capacity is 0, and the first Enqueue tries again with 16 slots.
void FytSafeQueueFixed::Initialize(unsigned long nMaxItems, Qx::Thread::Mutex* pLock,
                                   FytHighwaterMemoryMetrics* pMetrics)
{
    mBuffer = nMaxItems ? static_cast<void**>(gpNonGCPoolManager->Allocate(nMaxItems * sizeof(void*))) : nullptr;
    mnMaxItems = mBuffer ? nMaxItems : 0;
    mnCurItem = 0;
    mpLock = pLock;
    mpMemMetrics = pMetrics;
}

void FytSafeQueueFixed::Enqueue(void* item)
{
    bool wasFull = false;
    const void* reportedBuffer = nullptr;
    if (mpLock) mpLock->Lock(Qx::Thread::kTimeoutNone);
    if (mnCurItem >= mnMaxItems) {
        wasFull = true;
        // With 1024 items in 1024 slots, capacity becomes 2048, the 1024 pointers are copied, and
        // the new item goes into slot 1024, making the count 1025.
        const unsigned long grown = mnMaxItems ? mnMaxItems * 2 : 16;
        void** bigger = static_cast<void**>(gpNonGCPoolManager->Allocate(grown * sizeof(void*)));
        if (bigger) {
            if (mBuffer) {
                std::memcpy(bigger, mBuffer, mnCurItem * sizeof(void*));
                // The old capacity is still needed here, because the pool manager picks the free
                // list from the size; mnMaxItems changes only afterwards.
                gpNonGCPoolManager->Deallocate(mBuffer, mnMaxItems * sizeof(void*));
            }
            mBuffer = bigger;
            mnMaxItems = grown;
        }
        reportedBuffer = mBuffer;
    }
    // Only a failed growth leaves no room at this point; the earlier entries then stay in the old
    // buffer.
    if (mnCurItem < mnMaxItems && mBuffer) {
        mBuffer[mnCurItem++] = item;
        if (mpMemMetrics && static_cast<long>(mnCurItem) > mpMemMetrics->mHighwaterMaxCount)
            mpMemMetrics->mHighwaterMaxCount = static_cast<long>(mnCurItem);
    }
    if (mpLock) mpLock->Unlock();
    // Reported after the unlock, so the callback does not run with the queue's mutex held.
    if (wasFull) FytReportOverflow(mpMemMetrics, reportedBuffer, item);
}

// Calls pFunction in order of arrival with the lock held. The buffer keeps its grown capacity for
// the next round.
void FytSafeQueueFixed::DequeueAndFreeAll(void (*pFunction)(void*))
{
    if (mnCurItem == 0 || !pFunction) return;
    if (mpLock) mpLock->Lock(Qx::Thread::kTimeoutNone);
    for (unsigned long i = 0; i < mnCurItem; ++i) {
        pFunction(mBuffer[i]);
        mBuffer[i] = nullptr;
    }
    mnCurItem = 0;
    if (mpLock) mpLock->Unlock();
}

void FytSafeQueueFixed::Uninitialize()
{
    // The size must be the current capacity, grown or not, so that the block returns to the list
    // it belongs to.
    if (mBuffer) gpNonGCPoolManager->Deallocate(mBuffer, mnMaxItems * sizeof(void*));
    mBuffer = nullptr;
    mnCurItem = 0;
    mnMaxItems = 0;
}

void FYT_PROFILE_Init() {}
void FYT_PROFILE_Shutdown() {}
