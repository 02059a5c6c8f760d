// High-water records of the runtime's fixed tables, the replaceable overflow
// callback, and the locked queue that hands objects to the render thread for
// freeing.
#pragma once

namespace Qx { namespace Thread { class Mutex; } }

struct FytHighwaterMemoryMetrics {
    enum Type {
        TYPE_BUTTONSET,
        TYPE_INPUTSET,
        TYPE_LISTENERSET,
        TYPE_ACTIONPOOL,
        TYPE_INTERVALS,
        TYPE_BUTTON_INSTANCES,
        TYPE_MOVIECLIP_INSTANCES,
        TYPE_QUEUED_INPUTS,
        TYPE_DATASTACK_DEPTH,
        TYPE_CALLSTACK_DEPTH,
        TYPE_REGISTERARRAY,
        TYPE_LOOKUPARRAY,
        TYPE_ZOMBIEVECTOR,
        TYPE_FREETEXTURES,
        TYPE_FREECUSTCTRLS,
        TYPE_INTERVAL_PARAMS,
        TYPE_MAX
    };

    Type mType;
    long mInitialMaxCount;
    long mHighwaterMaxCount;
    long mEstimatedBytesPerItem;
    long mDefaultPolicy;
    const char* mHelpfulHint;

    static const char* GetTypeAsString(Type type);
    static class IFytHighwaterMemoryOverflowCallback* sOverflowCallback;
};

class IFytHighwaterMemoryOverflowCallback {
public:
    virtual ~IFytHighwaterMemoryOverflowCallback() {}
    virtual long OnOverflowDetected(const FytHighwaterMemoryMetrics& metrics, const void* buffer,
                                    const void* item) = 0;
};

class FytHighwaterMemoryMetrics_DefaultOverflowCallback : public IFytHighwaterMemoryOverflowCallback {
public:
    long OnOverflowDetected(const FytHighwaterMemoryMetrics& metrics, const void*, const void*) override
    {
        return metrics.mDefaultPolicy;
    }
};

extern FytHighwaterMemoryMetrics_DefaultOverflowCallback defaultOverflowCallbackSingleton;

class FytHighwaterMemoryMetricsImpl {
public:
    static void Initialize();
    static void InitializeItem(FytHighwaterMemoryMetrics::Type type, long initialMaxCount,
                               long estimatedBytesPerItem, const char* helpfulHint, long defaultPolicy);
    static FytHighwaterMemoryMetrics* GetMetrics(FytHighwaterMemoryMetrics::Type type);
};

extern FytHighwaterMemoryMetrics sFytHighwaterMemMetrics[FytHighwaterMemoryMetrics::TYPE_MAX];

// What every owner of a full table does: pin the record's high-water count
// and tell the overflow callback; the caller then carries on without the entry.
void FytReportOverflow(FytHighwaterMemoryMetrics* pMetrics, const void* buffer, const void* item);

class FytSafeQueueFixed {
public:
    void Initialize(unsigned long nMaxItems, Qx::Thread::Mutex* pLock, FytHighwaterMemoryMetrics* pMetrics);
    // A full queue is reported and then grown, so that nothing handed over is
    // lost: the render side must still free it.
    void Enqueue(void* item);
    void DequeueAndFreeAll(void (*pFunction)(void*));
    void Uninitialize();

    unsigned long GetCount() const { return mnCurItem; }
    unsigned long GetCapacity() const { return mnMaxItems; }

    void** mBuffer = nullptr;
    unsigned long mnMaxItems = 0;
    unsigned long mnCurItem = 0;
    Qx::Thread::Mutex* mpLock = nullptr;
    FytHighwaterMemoryMetrics* mpMemMetrics = nullptr;
};

// Where unrelocated movies put their loaded textures for the render thread; null while the render half is down.
extern FytSafeQueueFixed* gpTextureFreeQueue;

void FYT_PROFILE_Init();
void FYT_PROFILE_Shutdown();
