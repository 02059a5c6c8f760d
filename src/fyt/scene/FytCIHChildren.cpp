// A clip's own children: placing on its list, replacing a child in place, and
// detaching a clip its list dropped.
#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytCharacterInst.h"
#include "fyt/scene/FytDisplayList.h"
#include "fyt/scene/FytAnimationTarget.h"
#include "fyt/movie/FytFile.h"
#include "fyt/movie/FytTarget.h"
#include "fyt/value/FytBuiltIns.h"
#include "fyt/FytRuntime.h"

// Edits the tree from the clip's side while a clip's own display list does the placing and the
// chaining. Only timelines and buttons own a list here, so placing a child on another kind of clip
// yields null. References are handed over with care: a parent link takes the new reference before
// dropping the old, and a removed clip leaves the target's slots and queues before its list
// reference goes.
static FytDisplayList* FytOwnDisplayList(FytCIH* clip)
{
    if (clip->IsTimeline()) return &clip->GetSpriteInstBase()->mDisplayList;
    if (clip->GetKind() == FytCharacterType_Button)
        return &static_cast<FytCharacterButtonInst*>(clip->GetCharacterInst())->mDisplayList;
    return nullptr;
}

void FytCIH::SetParent(FytCIH* parent)
{
    if (parent == mpParent) return;
    // The new parent is referenced and stored before the old one is released, because that release
    // may tear down clips that reach the new parent.
    if (parent) parent->AddRef();
    FytCIH* old = mpParent;
    mpParent = parent;
    if (old) old->Release();
}

void FytCIH::Remove(bool bDestroyGC)
{
    if (FytTarget* target = FytTarget::GetTargetSim())
        if (target->mpLinker) target->mpLinker->CancelLoad(this);
    if (FytAnimationTarget* t = FytSimAnimationTarget()) {
        for (int i = 0; i < kFytPointers; ++i) {
            // Each slot holds its own reference, so it is cleared first and then given back, apart
            // from the list's reference released at the end.
            if (t->mpFocusButton[i] == this) {
                t->mpFocusButton[i] = nullptr;
                Release();
            }
            if (t->mpOnPress[i] == this) {
                t->mpOnPress[i] = gpUndefinedValue;
                Release();
            }
        }
        if (t->mpFytActionPool) t->mpFytActionPool->RemoveActionFor(this);
        FytAnimationTarget::RemoveFromButtonInstanceList(this);
    }
    ClearCIH(bDestroyGC);
    // Scripts that still hold the clip see it undefined.
    if (getRefCount() > 1 && GetCIHState() == Live) setIsDefined(false);
    Release();
}

FytCIH* FytCIH::InsertChild(FytCIH* pNew, FytCharacter* character, int depth, const QxStringC* name, FytValue* init)
{
    FytDisplayList* list = FytOwnDisplayList(this);
    if (!list) return nullptr;
    // pNew only lends its clip actions; the clip returned is the one placeObject makes.
    const FytCharacterSpriteInstBase* model = pNew ? pNew->GetSpriteInstBase() : nullptr;
    return list->placeObject(nullptr, depth, character, name, this, 1, -1, nullptr, nullptr,
                             model ? model->mpClipActions : nullptr, 0.0f, init, -1, 0, nullptr);
}

void FytCIH::ReplaceZombieChild(FytCIH* newClip, FytCIH* oldClip)
{
    FytDisplayListState* state = GetDisplayListState();
    if (!state || !newClip || !oldClip || newClip == oldClip || oldClip->GetParent() != this) return;
    if (newClip->mpPrev || newClip->mpNext || state->pHead == newClip) return;  // already chained
    newClip->mMyName = oldClip->mMyName;
    if (newClip->mpCharacterInst && oldClip->mpCharacterInst) {
        newClip->mpCharacterInst->CopyRenderDataFrom(oldClip->mpCharacterInst);
        // The chain stays in depth order: the new clip takes the old one's depth.
        newClip->mpCharacterInst->SetDepth(oldClip->mpCharacterInst->GetDepth());
    }
    // The old clip's predecessor is read before that clip leaves the chain, as it marks where the
    // new one goes.
    FytCIH* prev = oldClip->mpPrev;
    state->AddToDelayReleaseList(oldClip, false);
    state->insert(prev, newClip);
}
