// The animation target's lists of clips: the delayed release of removed
// clips, the button instance list, forgetting a removed clip, and the
// reference slots offered to the collector.
#include <cstdio>

#include "fyt/FytPool.h"
#include "fyt/scene/FytAnimationTarget.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/script/FytIntervalTimer.h"
#include "fyt/value/FytBuiltIns.h"
#include "fyt/value/FytGC.h"

void FytAnimationTarget::AddToRemList(FytCIH* clip)
{
    if (!clip || (clip->mnBits & FytCIH::kInRemList) || siMaxNewMovieClips == 0) return;
    // A full list is flushed while a script may still be running and hold
    // clips of it where the collector cannot see them (its stacks).
    if (snDelayedReleaseCount >= siMaxNewMovieClips) FlushRemList(false);
    long slot = 0;
    while (slot < snDelayedReleaseCount && sapDelayedReleaseList[slot]) ++slot;
    clip->AddRef();
    clip->mnBits |= FytCIH::kInRemList;
    sapDelayedReleaseList[slot] = clip;
    if (slot == snDelayedReleaseCount) ++snDelayedReleaseCount;
}

void FytAnimationTarget::TakeZombieFromRemList(FytCIH* clip)
{
    if (!clip || !(clip->mnBits & FytCIH::kInRemList)) return;
    for (long i = 0; i < snDelayedReleaseCount; ++i) {
        if (sapDelayedReleaseList[i] != clip) continue;
        sapDelayedReleaseList[i] = nullptr;  // its reference stays with the zombie vector, as a flush leaves it
        clip->mnBits &= ~FytCIH::kInRemList;
        return;
    }
}

void FytAnimationTarget::CleanRemList() { FlushRemList(true); }

void FytAnimationTarget::FlushRemList(bool forceDelete)
{
    // Clips something else still holds stay at the front of the list, with
    // the list's reference, while every value drops its references to them.
    // The list counts none of them meanwhile, so it is not offered itself:
    // its slots would become the undefined value and lose their reference.
    long kept = 0;
    const long count = snDelayedReleaseCount;
    snDelayedReleaseCount = 0;
    for (long i = 0; i < count; ++i) {
        FytCIH* clip = sapDelayedReleaseList[i];
        sapDelayedReleaseList[i] = nullptr;
        if (!clip) continue;
        // A slot a replacement pass emptied holds the empty clip, not one of ours.
        if (clip->getVtblIndex() != FytVFT_CharacterInstHandle) continue;
        clip->mnBits &= ~FytCIH::kInRemList;
        if (clip->GetCIHState() == FytCIH::Zombie) continue;
        if (clip->getRefCount() > 1) {
            clip->PreDestroy();
            clip->DestroyGCPointers();
        }
        if (clip->getRefCount() > 1) {
            clip->setGCMark(true);
            sapDelayedReleaseList[kept++] = clip;
        } else {
            clip->Release();
        }
    }
    if (kept == 0) return;
    if (gpGCPoolManager) {
        FytValue** all = gpGCPoolManager->GetAllAllocatedFytValues();
        const long n = gpGCPoolManager->GetItemsAllocated();
        RemoveReferences(all, n);
        FytValueGC_PoolManager::ReleaseAllocatedFytValuesArray(all, n);
    }
    for (long i = 0; i < kept; ++i) {
        FytCIH* clip = sapDelayedReleaseList[i];
        sapDelayedReleaseList[i] = nullptr;
        clip->setGCMark(false);
        // A holder the collector cannot see (a running script's stacks) keeps
        // the emptied clip until it lets go; deleting it would leave that
        // holder pointing at freed memory.
        if (clip->getRefCount() <= 1 || !forceDelete)
            clip->Release();
        else
            clip->ForceDelete();
    }
}

// ---- the button instance list

void FytAnimationTarget::AppendButtonToBIL(FytCIH* clip, const FytMatrix& matrix)
{
    if (!clip) return;
    if (snBILCount >= siButtonInstanceListSize) {
        FytReportOverflow(FytHighwaterMemoryMetricsImpl::GetMetrics(FytHighwaterMemoryMetrics::TYPE_BUTTON_INSTANCES),
                          saButtonInstanceList, clip);
        return;
    }
    clip->AddRef();
    saButtonInstanceList[snBILCount].pCIH = clip;
    saButtonInstanceList[snBILCount].matrix = matrix;
    ++snBILCount;
    FytHighwaterMemoryMetrics* m = FytHighwaterMemoryMetricsImpl::GetMetrics(FytHighwaterMemoryMetrics::TYPE_BUTTON_INSTANCES);
    if (m && snBILCount > m->mHighwaterMaxCount) m->mHighwaterMaxCount = snBILCount;
}

void FytAnimationTarget::ClearButtonInstanceList()
{
    for (long i = 0; i < snBILCount; ++i) {
        FytSafeRelease(saButtonInstanceList[i].pCIH);
        saButtonInstanceList[i].pCIH = nullptr;
    }
    snBILCount = 0;
}

void FytAnimationTarget::RemoveFromButtonInstanceList(const FytCIH* clip)
{
    long w = 0;
    for (long i = 0; i < snBILCount; ++i) {
        if (saButtonInstanceList[i].pCIH == clip) {
            saButtonInstanceList[i].pCIH->Release();
            continue;
        }
        saButtonInstanceList[w++] = saButtonInstanceList[i];
    }
    snBILCount = w;
}

// ---- a removed clip

static void FytForgetIn(FytValueSet<FytValue>& set, FytCIH* clip)
{
    while (set.remove(clip)) {}
}

void FytAnimationTarget::ForgetClip(FytCIH* clip)
{
    FytForgetIn(mButtonSet, clip);
    FytForgetIn(mInputSet, clip);
    FytForgetIn(mListenerSet, clip);
    FytForgetIn(mMouseListenerSet, clip);
    RemoveFromButtonInstanceList(clip);
    for (int i = 0; i < kFytPointers; ++i) {
        // Entries without a reference must not outlive the clip.
        if (mpOnRollOver[i] == clip) mpOnRollOver[i] = gpUndefinedValue;
        if (mpTopMostSprite[i] == clip) mpTopMostSprite[i] = gpUndefinedValue;
    }
    for (long i = 0; i < snNewInsts; ++i) {
        if (sapNewInsts[i] != clip) continue;
        sapNewInsts[i] = nullptr;
        clip->Release();
    }
    if (mpInputMask == clip) mpInputMask = nullptr;
}

// ---- references offered to the collector

static void FytOffer(FytValue*& slot, const char* name, long flag)
{
    if (slot) FytRegisterReference(nullptr, slot, name, flag);
}

// A clip slot stays a clip: a slot offered as an ordinary one may come back
// holding the undefined value, which these lists would read as a clip.
template <class T> static void FytOfferClip(T*& slot, const char* name, long flag)
{
    if (!slot) return;
    FytValue* v = slot;
    FytRegisterReference(nullptr, v, name, flag);
    slot = static_cast<T*>(v && v->isCIH(true) ? v : gpUndefinedCIH);
}

static void FytOfferSet(FytValueSet<FytValue>& set, const char* name)
{
    for (uint16_t i = 0; i < set.mnMaxElements; ++i) FytOffer(set.maElements[i], name, 0);
}

void FytAnimationTarget::RegisterReferences()
{
    for (int i = 0; i < kFytPointers; ++i) {
        FytOfferClip(mpFocusButton[i], "FytAnimationPoolData::pFocusButton[i]", 1);
        FytOffer(mpOnPressButton[i], "FytAnimationPoolData::pOnPressButton[i]", 1);
    }
    FytOfferClip(mpInputMask, "FytAnimationTarget::mpInputMask", 1);
    for (long i = 0; i < snNewInsts; ++i) FytOfferClip(sapNewInsts[i], "FytAnimationTarget::mapNewInsts", 1);
    for (long i = 0; i < snBILCount; ++i)
        FytOfferClip(saButtonInstanceList[i].pCIH, "FytAnimationTarget::saButtonInstanceList[i].pCIH", 1);
    FytOfferSet(mButtonSet, "FytAnimationTarget::mButtonSet.aElements");
    FytOfferSet(mListenerSet, "FytAnimationTarget::mListenerSet.aElements");
    FytOfferSet(mMouseListenerSet, "FytAnimationTarget::mMouseListenerSet.aElements");
    FytOfferSet(mInputSet, "FytAnimationTarget::inputSet.aElements");
    if (mDisplayList.getState()) mDisplayList.getState()->RegisterReferences(nullptr);
    if (mpFytActionPool) mpFytActionPool->RegisterReferences(nullptr);
    for (long i = 0; i < miMaxIntervalTimers; ++i) {
        FytIntervalTimer& t = maIntervalTimers[i];
        if (!t.bValid) continue;
        FytOffer(t.pCBFunction, "FytAnimationTarget::maIntervalTimers[i].pCBFunction", 0);
        FytOffer(t.pContext, "FytAnimationTarget::maIntervalTimers[i].pContext", 0);
        for (int k = 0; k < t.pParams.GetCount(); ++k)
            FytOffer(t.pParams.m_aElements[k], "FytAnimationTarget::maIntervalTimers[i].pParams", 0);
    }
    for (long i = 0; i < snDelayedReleaseCount; ++i) FytOfferClip(sapDelayedReleaseList[i], "apDelayedReleaseList[i]", 0);
}

void FytAnimationTarget::RemoveCIHReferences()
{
    for (int i = 0; i < kFytPointers; ++i) {
        FytOfferClip(mpFocusButton[i], "FytAnimationPoolData::pFocusButton[i]", 1);
        FytOffer(mpOnPressButton[i], "FytAnimationPoolData::pOnPressButton[i]", 1);
    }
    FytOfferClip(mpInputMask, "FytAnimationTarget::mpInputMask", 1);
    for (long i = 0; i < snNewInsts; ++i) FytOfferClip(sapNewInsts[i], "mapNewInsts Element", 0);
    for (long i = 0; i < snBILCount; ++i) FytOfferClip(saButtonInstanceList[i].pCIH, "saButtonInstanceList Element", 1);
    FytOfferSet(mButtonSet, "mButtonSet Element");
    FytOfferSet(mListenerSet, "mListenerSet Element");
    FytOfferSet(mMouseListenerSet, "mMouseListenerSet Element");
    FytOfferSet(mInputSet, "inputSet Element");
    for (long i = 0; i < miMaxIntervalTimers; ++i) {
        FytIntervalTimer& t = maIntervalTimers[i];
        if (!t.bValid) continue;
        if (t.pCBFunction) t.pCBFunction->RegisterReferences();
        if (t.pContext) t.pContext->RegisterReferences();
        for (int k = 0; k < t.pParams.GetCount(); ++k) FytOffer(t.pParams.m_aElements[k], "IntervalTimerParam", 0);
    }
}

// ---- the simulation target's sets

void FytTargetAddToButtonSet(FytCIH* clip)
{
    FytAnimationTarget* t = FytSimAnimationTarget();
    if (t && !t->mButtonSet.has(clip)) t->mButtonSet.add(clip);
}

void FytTargetAddToInputSet(FytCIH* clip)
{
    FytAnimationTarget* t = FytSimAnimationTarget();
    if (t && !t->mInputSet.has(clip)) t->mInputSet.add(clip);
}

void FytTargetRemoveFromInputSet(FytCIH* clip)
{
    if (FytAnimationTarget* t = FytSimAnimationTarget()) t->mInputSet.remove(clip);
}

void FytTargetForgetClip(FytCIH* clip)
{
    if (FytAnimationTarget* t = FytSimAnimationTarget()) t->ForgetClip(clip);
}

void FytRemoveTimerFunctions(FytCIH* clip)
{
    if (FytAnimationTarget* t = FytSimAnimationTarget()) t->RemoveTimerFunctions(clip);
}
