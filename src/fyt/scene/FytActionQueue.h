// The queue of pending script work of an animation target: frame actions,
// clip events and handler calls, run in order after the timelines tick. A
// ring that holds one entry fewer than its slots.
#pragma once

#include <cstdint>

class FytCIH;
class FytValue;
struct FytHighwaterMemoryMetrics;

enum FYT_ACTION_TYPE : int32_t { FAT_NONE = 0, FAT_ACTION = 1, FAT_FUNCTION = 2 };

struct FytAction {
    long nFrame;  // the clip's goto marker when queued
    const unsigned char* pBlock;
    FytCIH* pCIH;  // one reference
};

struct FytFunction {
    FytValue* pContext;  // one reference
    FytValue* pFuncDef;  // one reference
    long nParams;
};

struct FytActionPool {
    int32_t eActionType;
    uint32_t input;
    union {
        FytAction action;
        FytFunction function;
    };
};

class FytActionQueueC {
public:
    explicit FytActionQueueC(long size);
    ~FytActionQueueC();
    FytActionQueueC(const FytActionQueueC&) = delete;
    FytActionQueueC& operator=(const FytActionQueueC&) = delete;

    // A full queue reports the overflow and drops the work, taking no reference.
    void AddActionBack(const unsigned char* block, FytCIH* clip, unsigned input);
    void AddActionFront(const unsigned char* block, FytCIH* clip, unsigned input);
    void AddFunctionBack(FytValue* context, FytValue* function, int nParams, unsigned input);
    void AddFunctionFront(FytValue* context, FytValue* function, int nParams, unsigned input);
    // Drops the first queued action of the clip, other than the one running.
    void RemoveActionFor(const FytCIH* clip);
    void ClearActions();
    long GetDequeSize() const;
    FytActionPool* GetDequeLocation(long i) const;
    void RegisterReferences(const FytValue* owner);

    FytActionPool* Next(FytActionPool* p) const { return p + 1 == maActionPool + miActionPoolSize ? maActionPool : p + 1; }
    FytActionPool* Prev(FytActionPool* p) const { return p == maActionPool ? maActionPool + miActionPoolSize - 1 : p - 1; }
    // Whether p lies inside the live range.
    bool IsLive(const FytActionPool* p) const;

    FytActionPool* maActionPool = nullptr;
    FytActionPool* mpStartDeque = nullptr;
    FytActionPool* mpEndDeque = nullptr;
    FytActionPool* mpCurDeque = nullptr;
    long miActionPoolSize = 0;
    FytHighwaterMemoryMetrics* mpMemMetrics = nullptr;

private:
    FytActionPool* SlotBack();
    FytActionPool* SlotFront();
    static void FillAction(FytActionPool* p, const unsigned char* block, FytCIH* clip, unsigned input);
    static void FillFunction(FytActionPool* p, FytValue* context, FytValue* function, int nParams, unsigned input);
};
