// The action queue's ring: adding at either end, dropping a removed clip's
// action, clearing and offering its references.
#include "fyt/scene/FytActionQueue.h"

#include "fyt/FytMemoryMetrics.h"
#include "fyt/FytPool.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytCharacterInst.h"

// Queues script work in a fixed ring of slots taken once from the pool. Start marks the first
// entry and end the free slot after the last, so equal pointers mean empty and one slot stays
// unused. Adding claims a slot at either end and then fills it, taking references that removal or
// clearing gives back. A third pointer marks the entry being run, and removal adjusts it when
// entries shift. With no slots, adding reports an overflow.
FytActionQueueC::FytActionQueueC(long size)
    : mpMemMetrics(FytHighwaterMemoryMetricsImpl::GetMetrics(FytHighwaterMemoryMetrics::TYPE_ACTIONPOOL))
{
    if (size > 0)
        maActionPool = static_cast<FytActionPool*>(gpNonGCPoolManager->Allocate(size * sizeof(FytActionPool)));
    miActionPoolSize = maActionPool ? size : 0;
    for (long i = 0; i < miActionPoolSize; ++i) maActionPool[i].eActionType = FAT_NONE;
    mpStartDeque = mpEndDeque = mpCurDeque = maActionPool;
}

FytActionQueueC::~FytActionQueueC()
{
    // Has to come before the slots are freed, because the references are held in them.
    ClearActions();
    if (maActionPool) gpNonGCPoolManager->Deallocate(maActionPool, miActionPoolSize * sizeof(FytActionPool));
    maActionPool = nullptr;
}

FytActionPool* FytActionQueueC::SlotBack()
{
    // With 4 slots, start 0 and end 3, the next end would be 0, so the queue is full at 3 entries.
    if (!maActionPool || Next(mpEndDeque) == mpStartDeque) {
        FytReportOverflow(mpMemMetrics, nullptr, nullptr);
        return nullptr;
    }
    FytActionPool* slot = mpEndDeque;
    mpEndDeque = Next(mpEndDeque);
    return slot;
}

FytActionPool* FytActionQueueC::SlotFront()
{
    if (!maActionPool || Prev(mpStartDeque) == mpEndDeque) {
        FytReportOverflow(mpMemMetrics, nullptr, nullptr);
        return nullptr;
    }
    // Start moves first and then names the new slot: from slot 0 of 4 it wraps to slot 3. The
    // caller must fill it at once, as it is already live.
    mpStartDeque = Prev(mpStartDeque);
    return mpStartDeque;
}

// The clip's goto marker: negative while its timeline advances normally.
static long FytGotoMarker(const FytCIH* clip)
{
    const FytCharacterSpriteInstBase* sprite = clip ? clip->GetSpriteInstBase() : nullptr;
    // A null clip or one without a sprite instance gives 0, which the run treats like a goto: no
    // frame check.
    return sprite ? sprite->mnGotoAnded : 0;
}

void FytActionQueueC::FillAction(FytActionPool* p, const unsigned char* block, FytCIH* clip, unsigned input)
{
    p->eActionType = FAT_ACTION;
    p->input = input;
    p->action.nFrame = FytGotoMarker(clip);
    // Only the pointer is kept, so the bytecode must outlive the entry.
    p->action.pBlock = block;
    p->action.pCIH = clip;
    if (clip) clip->AddRef();
}

// The slot is overwritten without releasing anything, so it must be a free one. The type set here
// decides which union member is valid.
void FytActionQueueC::FillFunction(FytActionPool* p, FytValue* context, FytValue* function, int nParams,
                                   unsigned input)
{
    p->eActionType = FAT_FUNCTION;
    p->input = input;
    p->function.pContext = context;
    p->function.pFuncDef = function;
    p->function.nParams = nParams;
    if (context) context->AddRef();
    if (function) function->AddRef();
}

void FytActionQueueC::AddActionBack(const unsigned char* block, FytCIH* clip, unsigned input)
{
    if (FytActionPool* p = SlotBack()) FillAction(p, block, clip, input);
}

void FytActionQueueC::AddActionFront(const unsigned char* block, FytCIH* clip, unsigned input)
{
    if (FytActionPool* p = SlotFront()) FillAction(p, block, clip, input);
}

void FytActionQueueC::AddFunctionBack(FytValue* context, FytValue* function, int nParams, unsigned input)
{
    if (FytActionPool* p = SlotBack()) FillFunction(p, context, function, nParams, input);
}

void FytActionQueueC::AddFunctionFront(FytValue* context, FytValue* function, int nParams, unsigned input)
{
    if (FytActionPool* p = SlotFront()) FillFunction(p, context, function, nParams, input);
}

bool FytActionQueueC::IsLive(const FytActionPool* p) const
{
    // The range excludes end. With 8 slots, start 6 and end 2, slots 6, 7, 0 and 1 are live; when
    // start equals end, none is.
    if (mpStartDeque <= mpEndDeque) return p >= mpStartDeque && p < mpEndDeque;
    return p >= mpStartDeque || p < mpEndDeque;
}

void FytActionQueueC::RemoveActionFor(const FytCIH* clip)
{
    for (FytActionPool* p = mpStartDeque; p != mpEndDeque; p = Next(p)) {
        if (p == mpCurDeque || p->eActionType != FAT_ACTION || p->action.pCIH != clip) continue;
        if (p->action.pCIH) p->action.pCIH->Release();
        p->eActionType = FAT_NONE;
        // True when no wrap lies between the entry and end. With start 6, end 3 and the entry in
        // slot 1, slot 2 moves into 1 and end becomes 2. The vacated slot keeps a stale copy
        // outside the live range, so its reference is not released twice.
        if (p < mpEndDeque) {
            // The later entries move down one slot.
            for (FytActionPool* q = p; q + 1 < mpEndDeque; ++q) {
                q[0] = q[1];
                if (mpCurDeque == q + 1) mpCurDeque = q;
            }
            mpEndDeque = Prev(mpEndDeque);
        } else {
            // The ring wraps between the entry and the end: the earlier entries move up.
            for (FytActionPool* q = p; q > mpStartDeque; --q) {
                q[0] = q[-1];
                // Keeps the running position on the same entry after its move, so the run
                // continues from the right place.
                if (mpCurDeque == q - 1) mpCurDeque = q;
            }
            mpStartDeque = Next(mpStartDeque);
        }
        return;
    }
}

void FytActionQueueC::ClearActions()
{
    for (FytActionPool* p = mpStartDeque; maActionPool && p != mpEndDeque; p = Next(p)) {
        if (p->eActionType == FAT_ACTION) {
            if (p->action.pCIH) p->action.pCIH->Release();
        } else if (p->eActionType == FAT_FUNCTION) {
            if (p->function.pContext) p->function.pContext->Release();
            if (p->function.pFuncDef) p->function.pFuncDef->Release();
        }
        p->eActionType = FAT_NONE;
    }
    mpStartDeque = mpEndDeque = mpCurDeque = maActionPool;
}

long FytActionQueueC::GetDequeSize() const
{
    const long n = static_cast<long>(mpEndDeque - mpStartDeque);
    // Start 6 and end 2 differ by -4; adding 8 slots gives 4 entries.
    return n < 0 ? n + miActionPoolSize : n;
}

FytActionPool* FytActionQueueC::GetDequeLocation(long i) const
{
    if (!maActionPool) return nullptr;
    // With 8 slots and start 6, i = 3 gives slot 1. The index is not checked against the entry
    // count, so callers must stay below GetDequeSize.
    return maActionPool + ((mpStartDeque - maActionPool) + i) % miActionPoolSize;
}

void FytActionQueueC::RegisterReferences(const FytValue* owner)
{
    for (FytActionPool* p = mpStartDeque; maActionPool && p != mpEndDeque; p = Next(p)) {
        if (p->eActionType == FAT_ACTION && p->action.pCIH) {
            FytValue* clip = p->action.pCIH;
            FytRegisterReference(owner, clip, "FytAnimationPoolData::action.pCIH", 1);
            // The clip goes through a FytValue local because of its type; storing it back keeps
            // the entry equal to whatever the call leaves there.
            p->action.pCIH = static_cast<FytCIH*>(clip);
        } else if (p->eActionType == FAT_FUNCTION) {
            if (p->function.pContext)
                FytRegisterReference(owner, p->function.pContext, "FytAnimationPoolData::function.pContext", 1);
            if (p->function.pFuncDef)
                FytRegisterReference(owner, p->function.pFuncDef, "FytAnimationPoolData::function.pFuncDef", 0);
        }
    }
}
