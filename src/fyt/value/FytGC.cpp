#include "fyt/value/FytGC.h"

#include "fyt/FytInterim.h"
#include "fyt/FytPool.h"
#include "fyt/FytRuntime.h"
#include "fyt/scene/FytAnimationTarget.h"
#include "fyt/value/FytBuiltIns.h"
#include "fyt/value/FytPrimitives.h"
#include "fyt/value/FytStringPool.h"
#include "fyt/value/FytValueVector.h"

FytValue* gpRefernceValue = nullptr;
FytValue* gpRefernceValueReplace = nullptr;
long pnRefCount = 0;
long nTemp1 = 0;
long nTemp2 = 0;
int snUseNewWay = 1;

namespace {

void DrainDeferredValues()
{
    if (gpValuesToRelease) gpValuesToRelease->ReleaseValues();
}

void EmptyRecycledValues()
{
    FytInteger::ClearPool();
    FytFloat::ClearPool();
    StringPool::ClearTemporaryPool();
}

bool IsClipValue(const FytValue* v)
{
    const int kind = v->getVtblIndex();
    return kind == FytVFT_CharacterInstHandle || kind == FytVFT_CIHNone;
}

// What a slot that held a clip becomes when the clip goes away.
FytValue* ClipSlotFallback(long flag) { return flag == 1 ? gpUndefinedCIH : gpUndefinedValue; }

// The shared rule of the replacement and removal passes for one slot.
// Interim: script-function owners and clip zombie counts join with the
// script functions and clips; every owner is treated as an ordinary one.
bool ReplaceSlot(FytValue*& ref, FytValue* replacement, long flag)
{
    FytValue* old = ref;
    FytValue* next;
    if (IsClipValue(old)) {
        if (!replacement) next = ClipSlotFallback(flag);
        else if (flag == 1 && !IsClipValue(replacement)) next = gpUndefinedCIH;
        else {
            next = replacement;
            pnRefCount--;
        }
    } else {
        next = replacement ? replacement : gpUndefinedValue;
    }
    if (next == old) return false;
    FytSafeAddRef(next);
    ref = next;
    old->Release();
    return true;
}

void ReferenceReplaceCb(const FytValue*, FytValue*& ref, const char*, long flag)
{
    if (!ref || ref != gpRefernceValue || flag == 2) return;
    ReplaceSlot(ref, gpRefernceValueReplace, flag);
}

void RemoveReferenceRegistrationCb(const FytValue*, FytValue*& ref, const char*, long flag)
{
    if (!ref || !ref->getGCMark() || flag == 2) return;
    ReplaceSlot(ref, nullptr, flag);
}

}  // namespace

void FytGC::sReferenceRegistrationCb(const FytValue*, FytValue*& ref, const char*, long)
{
    FytValue* v = ref;
    if (!v || v->getGCMark() || !v->IsGarbageCollected()) return;
    v->setGCMark(true);
    v->RegisterReferences();
}

void FytGC::CleanUnreachable()
{
    FytValueGC_PoolManager* pool = gpGCPoolManager;
    if (!pool) return;
    DrainDeferredValues();

    const FytReferenceRegistrationCb previous = FytValue::sReferenceRegistrationCb;
    FytValue::sReferenceRegistrationCb = sReferenceRegistrationCb;
    for (FytValue* v = pool->GetFirstFytValue(); v; v = pool->GetNextFytValue(v)) {
        if (v->getGCRoot() > 0 && !v->getGCMark()) {
            v->setGCMark(true);
            v->RegisterReferences();
        }
    }
    FytRegisterGlobalReferences();
    FytValue::sReferenceRegistrationCb = previous;

    // Unreachable values drop what they hold; collected values whose count
    // falls to zero meanwhile wait for the sweep below.
    const bool suspended = FytValue::sbSuspendRefcountDeletions;
    FytValue::sbSuspendRefcountDeletions = true;
    for (FytValue* v = pool->GetFirstFytValue(); v; v = pool->GetNextFytValue(v)) {
        if (!v->getGCMark()) {
            v->PreDestroy();
            v->DestroyGCPointers();
        }
    }
    FytValue::sbSuspendRefcountDeletions = suspended;

    for (FytValue* v = pool->GetFirstFytValue(); v;) {
        FytValue* next = pool->GetNextFytValue(v);
        if (!v->getGCMark()) v->DeleteThis();
        else v->setGCMark(false);
        v = next;
    }

    DrainDeferredValues();
    EmptyRecycledValues();
}

void FytGC::CleanAll()
{
    FytValueGC_PoolManager* pool = gpGCPoolManager;
    if (!pool) return;
    DrainDeferredValues();
    const bool suspended = FytValue::sbSuspendRefcountDeletions;
    FytValue::sbSuspendRefcountDeletions = true;
    for (FytValue* v = pool->GetFirstFytValue(); v; v = pool->GetNextFytValue(v)) {
        v->PreDestroy();
        v->DestroyGCPointers();
    }
    FytValue::sbSuspendRefcountDeletions = suspended;
    DrainDeferredValues();
    for (FytValue* v = pool->GetFirstFytValue(); v;) {
        FytValue* next = pool->GetNextFytValue(v);
        v->DeleteThis();
        v = next;
    }
    DrainDeferredValues();
    EmptyRecycledValues();
}

void FytGC::ReplaceReferences(FytValue* pValue, FytValue* pNewObj, FytValue** pAllocatedValues, long nItemsInArray)
{
    if (!pValue) return;
    gpRefernceValue = pValue;
    gpRefernceValueReplace = pNewObj;
    const long initialCount = static_cast<long>(pValue->getRefCount());
    pnRefCount = initialCount;
    const FytReferenceRegistrationCb previous = FytValue::sReferenceRegistrationCb;
    FytValue::sReferenceRegistrationCb = ReferenceReplaceCb;
    FytRegisterGlobalReferences();
    nTemp1 = nTemp2 = 0;
    if (pValue->getRefCount() > 1) {
        if (snUseNewWay && pAllocatedValues) {
            for (long i = 0; i < nItemsInArray; ++i) {
                if (pValue->getRefCount() == 1 || pnRefCount == 0) break;
                FytValue* v = pAllocatedValues[i];
                if (!v) continue;
                if (v == pValue) {
                    pAllocatedValues[i] = nullptr;
                    continue;
                }
                if (v->IsAllocatedBlock()) {
                    v->RegisterReferences();
                    nTemp2++;
                }
            }
        } else if (gpGCPoolManager) {
            for (FytValue* v = gpGCPoolManager->GetFirstFytValue(); v && pnRefCount > 0;
                 v = gpGCPoolManager->GetNextFytValue(v)) {
                if (pValue->getRefCount() == 1) break;
                v->RegisterReferences();
                nTemp1++;
            }
        }
    }
    if (pNewObj) pNewObj->setRefCount(pNewObj->getRefCount() + (initialCount - pnRefCount));
    gpRefernceValue = nullptr;
    gpRefernceValueReplace = nullptr;
    pnRefCount = 0;
    FytValue::sReferenceRegistrationCb = previous;
}

void RemoveReferences(FytValue** pAllocatedValues, long nItemsInArray)
{
    gpRefernceValue = nullptr;
    gpRefernceValueReplace = nullptr;
    const FytReferenceRegistrationCb previous = FytValue::sReferenceRegistrationCb;
    FytValue::sReferenceRegistrationCb = RemoveReferenceRegistrationCb;
    if (FytAnimationTarget* target = FytSimAnimationTarget()) target->RemoveCIHReferences();
    FytRegisterGlobalReferences();
    for (long i = 0; pAllocatedValues && i < nItemsInArray; ++i) {
        FytValue* v = pAllocatedValues[i];
        if (v && v->IsAllocatedBlock()) v->RegisterReferences();
    }
    FytValue::sReferenceRegistrationCb = previous;
}

