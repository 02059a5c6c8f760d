// Interim: the display list reduced to a chain of clips that can be walked,
// bounded and emptied.
#include "fyt/scene/FytDisplayList.h"

#include <new>

#include "fyt/FytPool.h"
#include "fyt/render/FytRenderItem.h"
#include "fyt/scene/FytCIH.h"

FytDisplayList::FytDisplayList()
{
    void* block = gpNonGCPoolManager ? gpNonGCPoolManager->Allocate(sizeof(FytDisplayListState)) : nullptr;
    pState = block ? new (block) FytDisplayListState() : nullptr;
}

FytDisplayList::~FytDisplayList() { PreDestroy(); }

void FytDisplayList::clear(bool)
{
    if (!pState) return;
    FytCIH* c = pState->pHead;
    pState->pHead = nullptr;
    while (c) {
        FytCIH* next = c->mpNext;
        c->mpPrev = c->mpNext = nullptr;
        c->Release();
        c = next;
    }
}

void FytDisplayList::PreDestroy()
{
    clear(false);
    if (pState) gpNonGCPoolManager->Deallocate(pState, sizeof(FytDisplayListState));
    pState = nullptr;
}

void FytDisplayList::GetBoundingRect(FytRenderingContext* ctx, const FytMatrix* m, FytRect* rect) const
{
    for (const FytCIH* c = pState ? pState->pHead : nullptr; c; c = c->mpNext) {
        const FytRenderItem* item = c->GetRenderItem();
        if (c->getIsDefined() && !c->IsLevelInst() && (!item || item->GetClipDepth() < 0))
            c->GetBoundingRect(ctx, m, rect);
    }
}

void FytDisplayList::InterimAppend(FytCIH* clip)
{
    if (!pState || !clip) return;
    clip->AddRef();
    FytCIH** link = &pState->pHead;
    FytCIH* prev = nullptr;
    while (*link) {
        prev = *link;
        link = &(*link)->mpNext;
    }
    *link = clip;
    clip->mpPrev = prev;
    clip->mpNext = nullptr;
}
