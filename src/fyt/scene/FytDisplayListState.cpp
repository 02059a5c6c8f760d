// The chain of a display list: finding clips by depth or name, chaining,
// moving and unchaining them, and detaching the clips that leave.
#include <utility>

#include "fyt/FytUserFunctions.h"
#include "fyt/render/FytRenderItem.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytCharacterInst.h"
#include "fyt/scene/FytDisplayList.h"
#include "fyt/scene/FytAnimationTarget.h"
#include "fyt/render/FytRenderTreeManager.h"

// Keeps the clips of one display list in a doubly linked chain sorted by ascending depth, with
// pHead as the lowest. A search yields the predecessor of a depth, and Chain links the clip behind
// it, so each change of depth has to keep both the link order and the stored depth in step. Chain
// and Unchain touch links only; insert adds the chain's reference, and unchaining doesn't give it
// back. Clips that leave for good pass through AddToDelayReleaseList, which keeps them alive while
// they are detached.
static int FytClipDepth(const FytCIH* clip)
{
    const FytRenderItem* item = clip->GetRenderItem();
    return item ? item->GetDepth() : -1;
}

// Narrows to 16 bits, so a new depth has to pass FytDepthFits first: 40000 would be stored as
// -25536.
static void FytSetClipDepth(FytCIH* clip, int depth)
{
    if (FytCharacterInst* inst = clip->GetCharacterInst()) inst->SetDepth(static_cast<int16_t>(depth));
}

// A name match wins whatever its depth; if none is found, the search falls back to the depth. prev
// is then the last clip below that depth, null meaning the front, and is valid as an insertion
// point even when nothing is found.
void FytDisplayListState::findInst(int depth, const QxStringC* name, FytCIH** prev, FytCIH** found) const
{
    if (name && name->Size() > 0) {
        FytCIH* before = nullptr;
        for (FytCIH* c = pHead; c; before = c, c = c->mpNext)
            if (!c->getIsDefined() && c->mMyName == *name) {
                if (prev) *prev = before;
                *found = c;
                return;
            }
    }
    FytCIH* before = nullptr;
    FytCIH* c = pHead;
    while (c && FytClipDepth(c) < depth) {
        before = c;
        c = c->mpNext;
    }
    if (prev) *prev = before;
    *found = c && FytClipDepth(c) == depth ? c : nullptr;
}

FytCIH* FytDisplayListState::findInst(int depth, const QxStringC* name, FytCIH** prev) const
{
    FytCIH* found = nullptr;
    findInst(depth, name, prev, &found);
    return found;
}

FytCIH* FytDisplayListState::findInst(int depth) const { return findInst(depth, nullptr, nullptr); }

void FytDisplayListState::Chain(FytCIH* prev, FytCIH* clip)
{
    FytCIH* next = prev ? prev->mpNext : pHead;
    clip->mpPrev = prev;
    clip->mpNext = next;
    if (next) next->mpPrev = clip;
    if (prev)
        prev->mpNext = clip;
    else
        pHead = clip;
}

void FytDisplayListState::Unchain(FytCIH* clip)
{
    // Worked out before the links change, since pHead may already be another clip by the time the
    // root item is updated.
    const bool rootHead = clip == pHead && !clip->GetParent();
    if (clip->mpPrev) clip->mpPrev->mpNext = clip->mpNext;
    if (clip->mpNext) clip->mpNext->mpPrev = clip->mpPrev;
    if (pHead == clip) pHead = clip->mpNext;
    // Anyone walking the chain must have saved the next clip before this.
    clip->mpPrev = clip->mpNext = nullptr;
    if (rootHead) Update_SetRootItem(pHead, gnCurrUpdateTick);
}

void FytDisplayListState::insert(FytCIH* prev, FytCIH* clip)
{
    if (!clip) return;
    Chain(prev, clip);
    clip->AddRef();
    // The item may still carry a deletion mark from an earlier removal; back in the chain it must
    // not.
    if (FytCharacterInst* inst = clip->GetCharacterInst())
        if (FytRenderItem* item = inst->GetRenderItemWritable()) item->Manager_SetDeletionMark(false);
    Update_ItemMoved(clip, gnCurrUpdateTick);
}

FytCIH* FytDisplayListState::insert(int depth, FytCharacter* character, FytCIH* parent)
{
    // Checked before the clip is created, so a refused depth leaves nothing to free.
    if (!FytDepthFits(depth)) return nullptr;
    auto* clip = new FytCIH(character, parent);
    if (!clip) return nullptr;
    insert(depth, clip);
    return clip;
}

void FytDisplayListState::insert(int depth, FytCIH* clip)
{
    if (!clip || !FytDepthFits(depth)) return;
    FytCIH* prev = nullptr;
    // If the depth is taken, the new clip lands in front of the one already there.
    findInst(depth, nullptr, &prev);
    FytSetClipDepth(clip, depth);
    insert(prev, clip);
}

void FytDisplayListState::ChangeDepth(int depth, FytCIH* clip)
{
    if (!clip || !FytDepthFits(depth)) return;
    // Unchained first, so the search can't return the clip as its own predecessor. Chain is used
    // rather than insert, because the chain's reference is still held and a second one would never
    // be balanced here.
    Unchain(clip);
    FytCIH* prev = nullptr;
    findInst(depth, nullptr, &prev);
    Chain(prev, clip);
    FytSetClipDepth(clip, depth);
    if (FytCharacterInst* inst = clip->GetCharacterInst())
        if (FytRenderItem* item = inst->GetRenderItemWritable()) item->Manager_SetDeletionMark(false);
    Update_ItemMoved(clip, gnCurrUpdateTick);
}

void FytDisplayListState::swapDepths(FytCIH* a, FytCIH* b)
{
    if (!a || !b || a == b || a->GetParent() != b->GetParent()) return;  // siblings only
    if (b->mpNext == a) std::swap(a, b);  // a first when they are neighbours
    FytCIH* aPrev = a->mpPrev;
    // Neighbours need their own branch, as b's predecessor would be a itself. Otherwise both
    // predecessors are saved first: from a, m, b the chain becomes b, m, a.
    if (a->mpNext == b) {
        Unchain(a);
        Chain(b, a);
    } else {
        FytCIH* bPrev = b->mpPrev;
        Unchain(a);
        Unchain(b);
        Chain(aPrev, b);
        Chain(bPrev, a);
    }
    // Both depths are read before either is written, or the two clips would end up with the same
    // one.
    const int depthA = FytClipDepth(a), depthB = FytClipDepth(b);
    FytSetClipDepth(a, depthB);
    FytSetClipDepth(b, depthA);
    Update_ItemMoved(a, gnCurrUpdateTick);
    Update_ItemMoved(b, gnCurrUpdateTick);
}

void FytDisplayListState::removeItem(FytCIH* clip)
{
    if (clip) Unchain(clip);
}

// A clip without a parent is a level and is looked for in the root display list instead.
void FytDisplayListState::remove(FytCIH* clip)
{
    if (!clip) return;
    FytCIH* parent = clip->GetParent();
    FytDisplayListState* state = parent ? parent->GetDisplayListState() : nullptr;
    if (!parent)
        if (FytDisplayList* levels = FytTargetRootDisplayList()) state = levels->getState();
    if (state) state->removeItem(clip);
}

void FytDisplayListState::AddToDelayReleaseList(FytCIH* clip, bool destroyGC)
{
    if (!clip) return;
    // This temporary reference keeps the clip alive through the calls below. A count of 2 or more
    // afterwards means that someone else holds it too, and only then does it go on the removal
    // list.
    clip->AddRef();
    removeItem(clip);
    clip->Remove(destroyGC);
    if (clip->getRefCount() >= 2) FytAnimationTarget::AddToRemList(clip);
    clip->Release();
}

void FytDisplayListState::RegisterReferences(const FytValue* owner)
{
    for (FytCIH* c = pHead; c; c = c->mpNext) {
        FytValue* child = c;
        FytRegisterReference(owner, child, "FytDisplayListState::DisplayListItem", 2);
    }
}

void FytDisplayListState::GetMovieclipInfo(FytMovieclipInformation* info) const
{
    for (const FytCIH* c = pHead; c; c = c->mpNext) c->GetMovieclipInfo(info, true);
}
