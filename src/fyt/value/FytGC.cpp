/*
 * Frees script values that reference counting alone cannot, and redirects or clears slots that
 * point at a given value. The passes share one mechanism: a callback is put in
 * FytValue::sReferenceRegistrationCb, and RegisterReferences then reports the slots a value holds
 * to it. CleanUnreachable marks from the roots, has unmarked values drop their pointers and then
 * deletes them; CleanAll does the last two steps for the whole pool. ReplaceReferences and
 * RemoveReferences install callbacks that rewrite slots. Since the callback and the replacement
 * state are global, these passes must not overlap.
 */
#include "fyt/value/FytGC.h"

#include <cstring>

#include "fyt/FytPool.h"
#include "fyt/FytRuntime.h"
#include "fyt/scene/FytAnimationTarget.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/script/FytScriptFunction.h"
#include "fyt/value/FytBuiltIns.h"
#include "fyt/value/FytPrimitives.h"
#include "fyt/value/FytStringPool.h"
#include "fyt/value/FytValueVector.h"

// The callback signature has no room for context, so ReplaceReferences passes the value sought and
// its replacement through these globals, which hold good only while it runs.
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

// Dereferences its argument, so callers rule out null first. IsRealClip accepts null and leaves
// out FytVFT_CIHNone.
bool IsClipValue(const FytValue* v)
{
    const int kind = v->getVtblIndex();
    return kind == FytVFT_CharacterInstHandle || kind == FytVFT_CIHNone;
}

// What a slot that held a clip becomes when the clip goes away.
FytValue* ClipSlotFallback(long flag) { return flag == 1 ? gpUndefinedCIH : gpUndefinedValue; }

// The function a slot belongs to, when its owner is a script function.
FytScriptFunctionBase* ScriptFunctionOwner(const FytValue* owner)
{
    if (!owner || !owner->isScriptFunction()) return nullptr;
    return static_cast<FytScriptFunctionBase*>(const_cast<FytValue*>(owner));
}

bool IsRealClip(const FytValue* v) { return v && v->getVtblIndex() == FytVFT_CharacterInstHandle; }

// What a script function's slot holding the clip `old` becomes; `old` itself
// when it stays. The function's root clip counts it among its zombie holders
// once, so only the root-clip slot moves that count.
FytValue* ScriptFunctionClipSlot(FytScriptFunctionBase* function, const char* name, FytValue* old,
                                 FytValue* replacement)
{
    const bool rootSlot = name && std::strcmp(name, "ParentAnim") == 0;
    // A clip that is not the function's root clip stays put in a replacement pass; a removal pass,
    // which has no replacement, turns the slot into gpUndefinedCIH.
    if (function->mpParentAnim != old) return replacement ? old : gpUndefinedCIH;
    auto* clip = static_cast<FytCIH*>(old);
    // During replacement, a function keeps a root clip that is already a zombie.
    if (replacement && clip->GetCIHState() == FytCIH::Zombie) return old;
    // The count moves with the slot: the old clip loses one holder here, and the new one gains it
    // below if it is a real clip.
    if (rootSlot && IsRealClip(old)) clip->DecZombieCount();
    if (!replacement || !IsClipValue(replacement)) return gpUndefinedCIH;
    if (rootSlot && IsRealClip(replacement)) static_cast<FytCIH*>(replacement)->IncZombieCount();
    return replacement;
}

// The shared rule of the replacement and removal passes for one slot.
bool ReplaceSlot(const FytValue* owner, FytValue*& ref, const char* name, FytValue* replacement, long flag)
{
    FytValue* old = ref;
    FytValue* next;
    if (IsClipValue(old)) {
        if (FytScriptFunctionBase* function = ScriptFunctionOwner(owner)) next = ScriptFunctionClipSlot(function, name, old, replacement);
        else if (!replacement) next = ClipSlotFallback(flag);
        else if (flag == 1 && !IsClipValue(replacement)) next = gpUndefinedCIH;
        else {
            next = replacement;
            pnRefCount--;
        }
    } else {
        next = replacement ? replacement : gpUndefinedValue;
    }
    if (next == old) return false;
    // The new value gains its reference and the slot is updated before the old one is released,
    // because that release can destroy the old value and must not find the slot still pointing at
    // it.
    FytSafeAddRef(next);
    ref = next;
    old->Release();
    return true;
}

void ReferenceReplaceCb(const FytValue* owner, FytValue*& ref, const char* name, long flag)
{
    // Slots reported with flag 2 are left alone by both the replacement and the removal pass.
    if (!ref || ref != gpRefernceValue || flag == 2) return;
    ReplaceSlot(owner, ref, name, gpRefernceValueReplace, flag);
}

void RemoveReferenceRegistrationCb(const FytValue* owner, FytValue*& ref, const char* name, long flag)
{
    // Here a mark means that the value is going away, the reverse of its meaning in
    // CleanUnreachable, where marked values survive. The marks must be set before RemoveReferences
    // starts.
    if (!ref || !ref->getGCMark() || flag == 2) return;
    ReplaceSlot(owner, ref, name, nullptr, flag);
}

}  // namespace

void FytGC::sReferenceRegistrationCb(const FytValue*, FytValue*& ref, const char*, long)
{
    FytValue* v = ref;
    if (!v || v->getGCMark() || !v->IsGarbageCollected()) return;
    // The mark is set before going deeper, so a cycle ends at the first value met again. Going
    // deeper is recursive, so a long chain of values uses stack in proportion.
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
        // Values with a root count start the marking; those already reached from another root are
        // skipped.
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
    // Unreachable values often hold each other. Without the suspension, a release inside this loop
    // could delete a value the pool walk still has to visit.
    FytValue::sbSuspendRefcountDeletions = true;
    for (FytValue* v = pool->GetFirstFytValue(); v; v = pool->GetNextFytValue(v)) {
        if (!v->getGCMark()) {
            v->PreDestroy();
            v->DestroyGCPointers();
        }
    }
    FytValue::sbSuspendRefcountDeletions = suspended;

    for (FytValue* v = pool->GetFirstFytValue(); v;) {
        // The successor is fetched first, because the walk cannot continue from a deleted value.
        FytValue* next = pool->GetNextFytValue(v);
        // Survivors lose their mark here; a mark left over would make the next run treat the value
        // as reached without visiting what it holds.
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
    // Nothing is marked here, so roots and reachable values go too. As above, pointers are dropped
    // in one walk and the values deleted in a second, so no value is deleted while another still
    // has to release it.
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
    if (FytAnimationTarget* target = FytSimAnimationTarget()) target->RemoveCIHReferences();
    FytRegisterGlobalReferences();
    nTemp1 = nTemp2 = 0;
    // The slots already visited may have released pValue several times, yet it is still read here,
    // so the caller needs a reference of its own. The searches below stop early once a single
    // reference is left.
    if (pValue->getRefCount() > 1) {
        // With a list from the caller, only its values are searched; without one, or with
        // snUseNewWay at 0, the search walks the pool.
        if (snUseNewWay && pAllocatedValues) {
            for (long i = 0; i < nItemsInArray; ++i) {
                if (pValue->getRefCount() == 1 || pnRefCount == 0) break;
                FytValue* v = pAllocatedValues[i];
                if (!v) continue;
                if (v == pValue) {
                    // The value's own entry is nulled in the caller's array and its slots are not
                    // visited.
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

// Clears slots that hold marked values, giving gpUndefinedCIH or gpUndefinedValue in their place.
// Globals are always visited; a null array just skips the list.
void RemoveReferences(FytValue** pAllocatedValues, long nItemsInArray)
{
    gpRefernceValue = nullptr;
    gpRefernceValueReplace = nullptr;
    const FytReferenceRegistrationCb previous = FytValue::sReferenceRegistrationCb;
    FytValue::sReferenceRegistrationCb = RemoveReferenceRegistrationCb;
    if (FytAnimationTarget* target = FytSimAnimationTarget()) target->RemoveCIHReferences();
    FytRegisterGlobalReferences();
    // There is no early stop as in ReplaceReferences, since many marked values may be going at
    // once and no single count tells when the last slot has been found.
    for (long i = 0; pAllocatedValues && i < nItemsInArray; ++i) {
        FytValue* v = pAllocatedValues[i];
        if (v && v->IsAllocatedBlock()) v->RegisterReferences();
    }
    FytValue::sReferenceRegistrationCb = previous;
}

