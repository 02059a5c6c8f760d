// Frame jumps: the scratch list of the target frame and its merge into the
// live list, keeping the clips that survive the jump.
#include <new>

#include "fyt/FytPool.h"
#include "fyt/movie/FytFile.h"
#include "fyt/render/FytColor.h"
#include "fyt/render/FytRenderItem.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytCharacterInst.h"
#include "fyt/scene/FytDisplayList.h"
#include "fyt/scene/FytPseudoDisplayList.h"
#include "fyt/FytRuntime.h"
#include "fyt/value/FytNativeHash.h"

// ---- the scratch list

template <class T> static T* FytPoolNew()
{
    // Without a pool manager, or when it has no block left, the result is null, so every caller
    // has to test it.
    void* block = gpNonGCPoolManager ? gpNonGCPoolManager->Allocate(sizeof(T)) : nullptr;
    return block ? new (block) T() : nullptr;
}

// The size handed back is that of the static type T, so p must have the very type it was created
// with; a pointer to another type would return a block of the wrong size.
template <class T> static void FytPoolDelete(T* p)
{
    if (!p) return;
    p->~T();
    gpNonGCPoolManager->Deallocate(p, sizeof(T));
}

// third is written in every case, also for a null control, so callers may read it whatever the
// result.
static bool FytIsPlaceControl(const FytControl* c, bool* third)
{
    *third = c && c->eType == FytControlType_PlaceObject3;
    return c && (*third || c->eType == FytControlType_PlaceObject2);
}

// An entry made for any other control, or for none, carries no placement data. The merge takes
// such an entry at a live clip's depth as a removal.
bool FytPseudoCIH_t::IsPlace() const
{
    bool third = false;
    return FytIsPlaceControl(pControl, &third) && pControlInfo2;
}

bool FytPseudoCIH_t::IsPlace3() const
{
    bool third = false;
    return FytIsPlaceControl(pControl, &third) && third && pControlInfo3;
}

// Returns null when either block can't be had, so a place entry never goes out without its data.
// Entries for other controls are complete without a data block.
FytPseudoCIH_t* FytPseudoCIH_t::Create(FytControl* control, long depth)
{
    auto* entry = FytPoolNew<FytPseudoCIH_t>();
    if (!entry) return nullptr;
    entry->pControl = control;
    entry->pControlInfo2 = nullptr;
    entry->nDepth = depth;
    bool third = false;
    if (!FytIsPlaceControl(control, &third)) return entry;
    entry->pControlInfo2 = third ? FytPoolNew<FytPseudoData3T>() : FytPoolNew<FytPseudoData2T>();
    if (!entry->pControlInfo2) {
        FytPoolDelete(entry);
        return nullptr;
    }
    return entry;
}

// The kind of data block is read from the entry's control, so the control must still be alive
// here. The two kinds go back to the pool with their own sizes.
void FytPseudoCIH_t::Delete(FytPseudoCIH_t* entry)
{
    if (!entry) return;
    if (entry->IsPlace3())
        FytPoolDelete(entry->pControlInfo3);
    else
        FytPoolDelete(entry->pControlInfo2);
    FytPoolDelete(entry);
}

// The head is a sentinel that carries no placement; the real entries start at its pNext. If its
// allocation fails, the list stays empty and both Insert methods do nothing.
FytPseudoDisplayList::FytPseudoDisplayList(FytCIH* parent) : pHead(FytPoolNew<FytPseudoCIH_t>()), pParentCIH(parent)
{
    if (pHead) pHead->pControlInfo2 = nullptr;
}

FytPseudoDisplayList::~FytPseudoDisplayList()
{
    // The entries hang from the head, so they have to go before it does.
    ClearList();
    FytPoolDelete(pHead);
}

// The entries lie in ascending depth. prev gets the last entry below the depth, or the head if
// there is none. With entries at 2, 5 and 9, depth 5 gives prev 2 and found 5, while depth 6 gives
// prev 5 and found null.
void FytPseudoDisplayList::FindInst(long depth, FytPseudoCIH_t** prev, FytPseudoCIH_t** found) const
{
    FytPseudoCIH_t* before = pHead;
    FytPseudoCIH_t* e = pHead ? pHead->pNext : nullptr;
    while (e && e->nDepth < depth) {
        before = e;
        e = e->pNext;
    }
    if (prev) *prev = before;
    if (found) *found = e && e->nDepth == depth ? e : nullptr;
}

// Keeps one entry for each depth: a later entry for the same depth deletes the earlier one and
// takes its place.
void FytPseudoDisplayList::Insert(FytPseudoCIH_t* entry)
{
    if (!entry || !pHead) return;
    FytPseudoCIH_t *prev = nullptr, *found = nullptr;
    FindInst(entry->nDepth, &prev, &found);
    if (found) {
        // Read before Remove, which frees found.
        prev = found->pPrev;
        Remove(found);
    }
    Insert(prev, entry);
}

// Links without looking at depths, so the caller must pass the right predecessor to keep the
// order. A null prev means the front, just behind the head.
void FytPseudoDisplayList::Insert(FytPseudoCIH_t* prev, FytPseudoCIH_t* entry)
{
    if (!entry || !pHead) return;
    if (!prev) prev = pHead;
    entry->pPrev = prev;
    entry->pNext = prev->pNext;
    if (prev->pNext) prev->pNext->pPrev = entry;
    prev->pNext = entry;
}

void FytPseudoDisplayList::Remove(FytPseudoCIH_t* entry)
{
    if (!entry || entry == pHead) return;
    if (entry->pPrev) entry->pPrev->pNext = entry->pNext;
    if (entry->pNext) entry->pNext->pPrev = entry->pPrev;
    FytPseudoCIH_t::Delete(entry);
}

void FytPseudoDisplayList::ClearList()
{
    while (pHead && pHead->pNext) Remove(pHead->pNext);
}

// ---- the merge

static const FytControlPlaceObject2* FytPlaceControlOf(const FytPseudoCIH_t* entry)
{
    return reinterpret_cast<const FytControlPlaceObject2*>(entry->pControl);
}

// A moved clip takes the entry's flagged matrix and colour transform; a kept
// clip without a colour transform in the entry goes back to the identity.
static void FytApplyEntry(FytCIH* clip, const FytPseudoData2T* data, bool identityWithoutCXForm)
{
    FytCharacterInst* inst = clip->GetCharacterInst();
    // A clip with GetASChange set keeps its own colour and position through the jump.
    if (!inst || clip->GetASChange()) return;
    if ((data->eFlags & FytPlaceObjectFlags_CXForm) && data->ncxform) {
        if (FytCXForm* own = inst->GetColorMatrixWritable()) own->FytUint32CXFormCopy(data->ncxform);
    } else if (identityWithoutCXForm && inst->GetColorMatrixConst() != &gIdentityCXForm) {
        inst->GetColorMatrixWritable()->FytCXFormCopy(&gIdentityCXForm);
    }
    // Unlike the colour, a matrix that isn't flagged leaves the clip where it is.
    if ((data->eFlags & FytPlaceObjectFlags_Matrix) && data->matrix)
        if (FytMatrix* own = inst->GetPositionMatrixWritable()) *own = *data->matrix;
}

// A character without a file yet belongs to the import's file, or else to the parent movie's.
void FytBindCharacterFile(FytCharacter* character, FytCIH* parent, long id)
{
    // A file that is already set stays, so placing the character again doesn't bind it anew.
    if (!character || character->eType == FytCharacterType_Animation || character->m_pAnimFile) return;
    FytCIH* root = parent ? parent->GetRootAnimation() : nullptr;
    if (!root || !root->IsAnimationInst()) return;
    const auto* movieInst = static_cast<const FytCharacterAnimationInst*>(root->GetCharacterInst());
    const auto* movie = reinterpret_cast<const FytCharacterAnimation*>(movieInst->GetCharacterConst());
    // The result serves as an index into aImports: 2 picks aImports[2].file, and a negative value
    // means the movie's own file.
    const long import = movie ? movie->IsImport(static_cast<int>(id)) : -1;
    character->m_pAnimFile = import >= 0 ? movie->aImports[import].file : movieInst->mpFile;
}

// An optional field counts only if its flag is set; otherwise null goes on. An entry without
// PlaceObject3 data passes blend mode -1 and no filters.
FytCIH* FytDisplayList::placeObject(const FytPseudoCIH_t* entry, FytCIH* parent)
{
    if (!entry || !entry->IsPlace()) return nullptr;
    const FytPseudoData2T* data = entry->pControlInfo2;
    const FytControlPlaceObject2* control = FytPlaceControlOf(entry);
    const QxStringC name((data->eFlags & FytPlaceObjectFlags_Name) && control->szName ? control->szName : "");
    const FytPseudoData3T* data3 = entry->IsPlace3() ? entry->pControlInfo3 : nullptr;
    const uint32_t f = data->eFlags;
    FytCIH* clip = placeObjectNCXForm(
        nullptr, static_cast<int>(entry->nDepth), data->pCharacter, &name, parent, 1,
        static_cast<int>(data->GetClipDepth()), (f & FytPlaceObjectFlags_CXForm) ? data->ncxform : nullptr,
        (f & FytPlaceObjectFlags_Matrix) ? data->matrix : nullptr,
        (f & FytPlaceObjectFlags_Actions) ? data->pActions : nullptr, data->fRatio, nullptr,
        data3 ? data3->nBlendMode : -1, data3 ? data3->nNumFilters : 0, data3 ? data3->ppFilters : nullptr);
    // mergeState compares this frame with the entry's to tell whether a live clip stems from the
    // same placement.
    if (clip) clip->SetCreatedOnFrame(data->GetFrameCreated());
    return clip;
}

// Places the entry anew; a named clip is entered in the timeline's hash.
static void FytPlaceEntry(FytDisplayList* list, FytNativeHash* hash, const FytPseudoCIH_t* entry, FytCIH* parent)
{
    FytBindCharacterFile(entry->pControlInfo2->pCharacter, parent, FytPlaceControlOf(entry)->nCharacterID);
    FytCIH* clip = list->placeObject(entry, parent);
    if (clip && hash && clip->mMyName.Size() > 0) hash->Set(&clip->mMyName, clip);
}

void FytDisplayList::AddToDisplayList(FytNativeHash* hash, const FytPseudoCIH_t* entry, FytCIH* parent)
{
    if (!entry || !entry->IsPlace()) return;
    const FytCharacter* own = parent && parent->GetCharacterInst() ? parent->GetCharacterInst()->GetCharacterConst() : nullptr;
    // The init actions for this character ID are executed before the clip is placed.
    if (own && own->pParentAnim) own->pParentAnim->ExecuteInitActions(parent, FytPlaceControlOf(entry)->nCharacterID);
    FytPlaceEntry(this, hash, entry, parent);
}

// An entry with a character replaces the clip; one without only moves or recolours it, so the clip
// itself lives on.
void FytDisplayList::ReplaceDisplyListItem(FytNativeHash* hash, FytCIH* clip, const FytPseudoCIH_t* entry,
                                           FytCIH* parent)
{
    if (!clip || !entry) return;
    if (entry->IsPlace() && entry->pControlInfo2->pCharacter) {
        removeObject(clip);
        FytPlaceEntry(this, hash, entry, parent);
    } else if (entry->IsPlace()) {
        FytApplyEntry(clip, entry->pControlInfo2, false);
    }
}

void FytDisplayList::RemoveFromDisplayList(FytNativeHash*, FytCIH* clip) { removeObject(clip); }

// Whether the live clip already is what the entry places.
static bool FytShowsEntryCharacter(const FytCIH* clip, const FytPseudoData2T* data)
{
    const FytCharacterInst* inst = clip->GetCharacterInst();
    return inst && static_cast<int32_t>(inst->GetCharInstType()) == data->pCharacter->eType &&
           inst->GetCharacterConst() == data->pCharacter;
}

// Walks both lists side by side, which needs both in ascending depth. With live clips at 1, 3, 5
// and entries at 3, 4, a backward jump removes 1, matches 3, adds 4 and removes 5; a forward jump
// does the same but keeps 1 and 5.
void FytDisplayList::mergeState(FytPseudoDisplayList* scratch, FytNativeHash* hash, bool forward)
{
    if (!pState || !scratch) return;
    FytCIH* parent = scratch->pParentCIH;
    FytPseudoCIH_t* e = scratch->First();
    FytCIH* live = pState->pHead;
    while (live) {
        const FytRenderItem* item = live->GetRenderItem();
        const long depth = item ? item->GetDepth() : -1;
        if (depth >= kFytDynamicDepthBase) break;  // script clips end the walk
        // Taken now because unchaining a clip clears its links.
        FytCIH* next = live->mpNext;
        if (!e || depth < e->nDepth) {
            if (!forward) RemoveFromDisplayList(hash, live);
            live = next;
            continue;
        }
        // The live clip isn't advanced here: it still has to be compared with the next entry.
        if (e->nDepth < depth) {
            AddToDisplayList(hash, e, parent);
            e = e->pNext;
            continue;
        }
        const FytCharacterSpriteInstBase* timeline = live->IsTimeline() ? live->GetSpriteInstBase() : nullptr;
        // A timeline created dynamically keeps its depth, and the entry for that depth is used up
        // without effect.
        if (timeline && timeline->GetCreatedDynamic()) {
            // left alone
        } else if (!e->IsPlace()) {
            RemoveFromDisplayList(hash, live);
        } else {
            const FytPseudoData2T* data = e->pControlInfo2;
            const bool loaded = live->IsAnimationInst();
            const bool sameFrame = data->GetFrameCreated() == live->GetCreatedOnFrame();
            // A clip from another placement is replaced even if it shows the same character. An
            // animation instance is never replaced here; it only takes the entry's transform.
            if (!sameFrame && !loaded)
                ReplaceDisplyListItem(hash, live, e, parent);
            else if (data->pCharacter && !FytShowsEntryCharacter(live, data) && !loaded)
                ReplaceDisplyListItem(hash, live, e, parent);
            else
                FytApplyEntry(live, data, data->pCharacter != nullptr);
        }
        live = next;
        e = e->pNext;
    }
    // Entries above the last clip visited. Removal entries among them have no effect, as
    // AddToDisplayList takes placements only.
    for (; e; e = e->pNext) AddToDisplayList(hash, e, parent);
}
