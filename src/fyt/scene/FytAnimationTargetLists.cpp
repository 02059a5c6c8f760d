// The animation target's lists of clips: the delayed release of removed
// clips, the button instance list, forgetting a removed clip, and the
// reference slots offered to the collector.
#include <cstdio>

#include "fyt/FytPool.h"
#include "fyt/scene/FytAnimationTarget.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/script/FytIntervalTimer.h"
#include "fyt/value/FytBuiltIns.h"

void FytAnimationTarget::AddToRemList(FytCIH* clip)
{
    if (!clip || (clip->mnBits & FytCIH::kInRemList) || siMaxNewMovieClips == 0) return;
    if (snDelayedReleaseCount >= siMaxNewMovieClips) CleanRemList();
    long slot = 0;
    while (slot < snDelayedReleaseCount && sapDelayedReleaseList[slot]) ++slot;
    clip->AddRef();
    clip->mnBits |= FytCIH::kInRemList;
    sapDelayedReleaseList[slot] = clip;
    if (slot == snDelayedReleaseCount) ++snDelayedReleaseCount;
}

void FytAnimationTarget::CleanRemList()
{
    for (long i = 0; i < snDelayedReleaseCount; ++i) {
        FytCIH* clip = sapDelayedReleaseList[i];
        sapDelayedReleaseList[i] = nullptr;
        if (!clip) continue;
        clip->mnBits &= ~FytCIH::kInRemList;
        if (clip->GetCIHState() == FytCIH::Zombie) continue;
        if (clip->getRefCount() > 1) {
            // Its own references are broken; whoever still holds it keeps an
            // empty, undefined clip until it lets go.
            clip->PreDestroy();
            clip->DestroyGCPointers();
        }
        clip->Release();
    }
    snDelayedReleaseCount = 0;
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

template <class T> static void FytOfferClip(T*& slot, const char* name, long flag)
{
    if (!slot) return;
    FytValue* v = slot;
    FytRegisterReference(nullptr, v, name, flag);
    slot = static_cast<T*>(v);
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
