/*
 * Keeps a list of root clips' render items for each target, with one counted reference per node.
 * Display list changes enter through the free Update functions, which go to the simulation
 * target's manager; there a root clip's item starts the list or is appended to it. Nodes leave
 * when their movie is forgotten or when the whole list is shut down. The nodes come from the
 * non-collected pool and have to be freed with the same size.
 */
#include "fyt/render/FytRenderTreeManager.h"

#include "fyt/FytPool.h"
#include "fyt/movie/FytFile.h"
#include "fyt/movie/FytMovieFormat.h"
#include "fyt/movie/FytTarget.h"
#include "fyt/render/FytRenderItem.h"
#include "fyt/scene/FytCharacterInst.h"
#include "fyt/scene/FytCIH.h"

long gnCurrUpdateTick = 0;

static _FytRenderItemRootList* FytNewRootNode(FytRenderItem* item)
{
    auto* node = static_cast<_FytRenderItemRootList*>(gpNonGCPoolManager->Allocate(sizeof(_FytRenderItemRootList)));
    if (!node) return nullptr;
    node->mpRoot = item;
    node->mpNextRoot = nullptr;
    // Taken only once the node exists, so a failed allocation leaves the item's count alone.
    FytRenderItem::AddReference(item);
    return node;
}

_FytRenderItemRootList* _FytRenderItemRootList::StartTree(FytRenderItem* item) { return FytNewRootNode(item); }

void _FytRenderItemRootList::InsertNewRoot(FytRenderItem* item)
{
    _FytRenderItemRootList* last = this;
    while (last->mpNextRoot) last = last->mpNextRoot;
    // If no node can be made, this stores null and the list still ends properly.
    last->mpNextRoot = FytNewRootNode(item);
}

void _FytRenderItemRootList::Shutdown()
{
    for (_FytRenderItemRootList* node = this; node;) {
        // Read before the node is freed. This node goes as well, so the caller must drop its
        // pointer to the list.
        _FytRenderItemRootList* next = node->mpNextRoot;
        FytRenderItem::ReleaseReference(node->mpRoot);
        gpNonGCPoolManager->Deallocate(node, sizeof(_FytRenderItemRootList));
        node = next;
    }
}

void FytBCRenderTreeManager::Update_ItemMoved(FytCIH* cih, long tick)
{
    // A root clip here is one with a character instance, no previous sibling and no parent; other
    // moves leave the list alone.
    if (cih && cih->GetCharacterInst() && !cih->mpPrev && !cih->GetParent()) Update_SetRootItem(cih, tick);
}

void FytBCRenderTreeManager::Update_SetRootItem(FytCIH* cih, long)
{
    FytRenderItem* item = cih && cih->GetCharacterInst() ? cih->GetCharacterInst()->GetRenderItemWritable() : nullptr;
    if (!item) return;
    if (!mpRootListHead)
        mpRootListHead = _FytRenderItemRootList::StartTree(item);
    else if (mpRootListHead->mpRoot != item)  // only the first node is compared
        mpRootListHead->InsertNewRoot(item);
}

void FytBCRenderTreeManager::Render_Shutdown()
{
    if (mpRootListHead) mpRootListHead->Shutdown();
    // The nodes are gone by now; a null head lets the next root start a new list.
    mpRootListHead = nullptr;
}

void FytBCRenderTreeManager::ForgetMovie(const FytCharacterAnimation* main)
{
    if (!main) return;
    // link points at the pointer leading to the current node, so the head is removed like any
    // other node. After a removal it stays put and already leads to the next candidate.
    _FytRenderItemRootList** link = &mpRootListHead;
    while (_FytRenderItemRootList* node = *link) {
        const FytCharacter* c = node->mpRoot ? node->mpRoot->GetCharacter() : nullptr;
        // Matches the movie's main character itself and the characters whose parent animation it
        // is.
        if (c && (c == &main->base || c->pParentAnim == main)) {
            *link = node->mpNextRoot;
            FytRenderItem::ReleaseReference(node->mpRoot);
            gpNonGCPoolManager->Deallocate(node, sizeof(_FytRenderItemRootList));
        } else {
            link = &node->mpNextRoot;
        }
    }
}

void FytRenderTreesForgetMovie(const FytFile* file)
{
    const FytCharacterAnimation* main = file ? file->GetMainCharacter() : nullptr;
    if (!main) return;
    for (FytTarget* t = gpDefaultTarget; t; t = t->mpNext)
        if (t->mpRTMgr) t->mpRTMgr->ForgetMovie(main);
    // A target being shut down has left the chain but is the simulation target.
    FytTarget* sim = FytTarget::GetTargetSim();
    // The simulation target gets its own call only if the walk above did not already cover it.
    bool listed = false;
    for (FytTarget* t = gpDefaultTarget; t && !listed; t = t->mpNext) listed = t == sim;
    if (sim && !listed && sim->mpRTMgr) sim->mpRTMgr->ForgetMovie(main);
}

static FytBCRenderTreeManager* FytSimRenderTreeManager()
{
    FytTarget* target = FytTarget::GetTargetSim();
    return target ? target->mpRTMgr : nullptr;
}

void Update_ItemMoved(FytCIH* cih, long tick)
{
    if (FytBCRenderTreeManager* mgr = FytSimRenderTreeManager()) mgr->Update_ItemMoved(cih, tick);
}

void Update_SetRootItem(FytCIH* cih, long tick)
{
    if (FytBCRenderTreeManager* mgr = FytSimRenderTreeManager()) mgr->Update_SetRootItem(cih, tick);
}
