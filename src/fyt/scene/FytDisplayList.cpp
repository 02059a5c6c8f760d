// Placing and removing clips on a display list, emptying it, ticking its
// clips and measuring them.
#include "fyt/scene/FytDisplayList.h"

#include <new>

#include "fyt/FytActionInterpreter.h"
#include "fyt/FytMemoryMetrics.h"
#include "fyt/FytPool.h"
#include "fyt/render/FytColor.h"
#include "fyt/render/FytFilter.h"
#include "fyt/render/FytRenderItem.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytCharacterInst.h"
#include "fyt/scene/FytAnimationTarget.h"
#include "fyt/FytRuntime.h"
#include "fyt/value/FytArray.h"
#include "fyt/value/FytBuiltIns.h"
#include "fyt/value/FytValueVector.h"
#include "fyt/value/FytStringPool.h"
#include "fyt/value/FytNativeHash.h"

// The state comes from the non-GC pool rather than from new, so it has to go back there with the
// same size. Without a pool, or when the allocation fails, pState stays null; placing, removing,
// clearing and walking then do nothing.
FytDisplayList::FytDisplayList()
{
    void* block = gpNonGCPoolManager ? gpNonGCPoolManager->Allocate(sizeof(FytDisplayListState)) : nullptr;
    pState = block ? new (block) FytDisplayListState() : nullptr;
}

FytDisplayList::~FytDisplayList() { PreDestroy(); }

void FytDisplayList::PreDestroy()
{
    // The clips have to leave first, because clear works through pState. The state holds just a
    // raw head pointer, so its memory is returned without a destructor call. Setting pState to
    // null lets the destructor run after an explicit PreDestroy: the second pass finds nothing to
    // clear or deallocate.
    clear(false);
    if (pState) gpNonGCPoolManager->Deallocate(pState, sizeof(FytDisplayListState));
    pState = nullptr;
}

// ---- placement

// The movie whose character table the parent's ids index, when the id is in it.
static const FytCharacterAnimation* FytTableOfId(FytCIH* parent, long id)
{
    FytCIH* root = parent ? parent->GetRootAnimation() : nullptr;
    const FytCharacterInst* inst = root ? root->GetCharacterInst() : nullptr;
    const FytCharacter* main = inst ? inst->GetCharacterConst() : nullptr;
    // The cast below holds only for an animation character, so the type is checked first.
    if (!main || main->eType != FytCharacterType_Animation) return nullptr;
    const auto* movie = reinterpret_cast<const FytCharacterAnimation*>(main);
    // The movie is returned even when the id's slot is empty, which lets callers tell an empty
    // slot from an id outside the table. With nCharacters 10, ids 0 to 9 pass, while -1 and 10
    // give null.
    return id >= 0 && id < movie->nCharacters && movie->apCharacters ? movie : nullptr;
}

// The character of an id in the table of the parent's movie; null outside it
// or for an empty slot.
FytCharacter* FytCharacterOfId(FytCIH* parent, long id)
{
    const FytCharacterAnimation* movie = FytTableOfId(parent, id);
    return movie ? movie->apCharacters[id] : nullptr;
}

// Common path of both place controls. The Character flag decides first and goes through
// instantiateCharacter, even when Move is set too. Move alone modifies the first clip at the
// depth. With neither flag nothing is placed and the result is null.
static FytCIH* FytPlace(FytDisplayList* list, const FytControlPlaceObject2* c, FytCIH* parent, long blendMode,
                        unsigned long nFilters, FytFilter* const* filters)
{
    const uint32_t f = c->eFlags;
    // A null pointer tells placeObject to leave that property of the clip as it is, so a move
    // without a matrix or colour transform keeps the current one.
    const FytUint32CXForm* cxform = (f & FytPlaceObjectFlags_CXForm) ? &c->ncxform : nullptr;
    const FytMatrix* matrix = (f & FytPlaceObjectFlags_Matrix) ? &c->matrix : nullptr;
    FytEventActionSet* actions = (f & FytPlaceObjectFlags_Actions) ? c->pActions : nullptr;
    const float ratio = (f & FytPlaceObjectFlags_Ratio) ? c->fRatio : 0.0f;
    const auto placeNew = [&]() -> FytCIH* {
        // An id in the table whose slot an import left empty still places a
        // clip, an empty one, as a frame jump's replay does; one outside places none.
        if (!FytTableOfId(parent, c->nCharacterID)) return nullptr;
        FytCharacter* character = FytCharacterOfId(parent, c->nCharacterID);
        const QxStringC name((f & FytPlaceObjectFlags_Name) && c->szName ? c->szName : "");
        return list->placeObjectNCXForm(nullptr, c->nDepth, character, &name, parent, 0, c->nClipDepth, cxform,
                                        matrix, actions, ratio, nullptr, blendMode, nFilters, filters);
    };
    if (f & FytPlaceObjectFlags_Character) return placeNew();
    if (!(f & FytPlaceObjectFlags_Move)) return nullptr;
    FytCIH* existing = list->getState() ? list->getState()->findInst(c->nDepth) : nullptr;
    // A move to a depth that holds no clip is treated as a new placement, using the control's
    // character id.
    if (!existing) return placeNew();
    if (existing->GetASChange()) return existing;  // a script moved it: the timeline no longer does
    // Character and name can be null here, because placeObject skips instantiateCharacter when it
    // is handed an existing clip.
    return list->placeObjectNCXForm(existing, c->nDepth, nullptr, nullptr, parent, 0, c->nClipDepth, cxform, matrix,
                                    actions, ratio, nullptr, blendMode, nFilters, filters);
}

FytCIH* FytDisplayList::placeObject(const FytControlPlaceObject2* control, FytCIH* parent)
{
    // This control carries no effects: blend mode -1 means none, and the filter count is 0. Since
    // placeObject resets both effect flags, a move through this path also switches them off on a
    // clip that had them.
    return control ? FytPlace(this, control, parent, -1, 0, nullptr) : nullptr;
}

FytCIH* FytDisplayList::placeObject(const FytControlPlaceObject3* control, FytCIH* parent)
{
    return control ? FytPlace(this, &control->place, parent, control->nBlendMode, control->nNumFilters,
                              control->ppFilters)
                   : nullptr;
}

FytCIH* FytDisplayList::placeObjectNCXForm(FytCIH* existing, int depth, FytCharacter* character,
                                           const QxStringC* name, FytCIH* parent, int replace, int clipDepth,
                                           const FytUint32CXForm* cxform, const FytMatrix* matrix,
                                           FytEventActionSet* actions, float ratio, FytValue* initObject,
                                           long blendMode, unsigned long nFilters, FytFilter* const* filters)
{
    FytCXForm converted;
    // The converted transform lives on this stack frame, which is enough because placeObject
    // copies it into the instance. A null cxform is passed on as null, not as a default transform,
    // so the clip's colour is left alone.
    if (cxform) converted.FytUint32CXFormCopy(cxform);
    return placeObject(existing, depth, character, name, parent, replace, clipDepth, cxform ? &converted : nullptr,
                       matrix, actions, ratio, initObject, blendMode, nFilters, filters);
}

// Sprites, loaded movies, text fields and buttons carry blend modes and filters.
static bool FytTakesEffects(const FytCIH* clip)
{
    const FytCharacterType k = clip->GetKind();
    return clip->IsTimeline() || k == FytCharacterType_Text || k == FytCharacterType_Button;
}

static void FytStoreFilters(FytCIH* clip, unsigned long nFilters, FytFilter* const* filters)
{
    FytNativeHash* hash = clip->GetCharacterInst()->EnsureNativeHash(8);
    auto* array = hash ? new FytArray() : nullptr;
    if (!array) return;
    for (unsigned long i = 0; i < nFilters; ++i) {
        // A null filter still takes its place as undefined, so array indices match those of the
        // control. For example, a null second entry of three leaves filters at 0 and 2.
        FytValue* filter = filters[i] ? FytFilterObjects::CreateFilterObject(filters[i], clip) : nullptr;
        array->set(static_cast<int>(i), filter ? filter : gpUndefinedValue);
    }
    hash->Set(&StringPool::GetString(SC_filters), array);
    // The flag is set only once the array is stored; the early return above leaves it cleared.
    clip->SetHasFilters(true);
}

static void FytSetInitMembers(FytCIH* clip, FytValue* initObject)
{
    FytNativeHash* members = initObject->GetNativeHashVirtual();
    if (!members) return;
    for (FytHashItem* it = members->GetFirstItem(); it; it = members->GetNextItem(it)) {
        // The prototype links of the init object are not copied as ordinary members, whatever the
        // case of their spelling. The other members go through setVariable on the clip.
        if (it->Key.CompareNoCase(StringPool::GetString(SC___proto__)) == 0 ||
            it->Key.CompareNoCase(StringPool::GetString(SC_prototype)) == 0)
            continue;
        gFytActionInterpreter.setVariable(clip, nullptr, &it->Key, it->mValue, 1, 1, 0);
    }
}

// With an existing clip, the depth, character, name, parent, replace and clip depth arguments are
// not used, and isNew stays 0. That keeps a move from queueing initialize events, copying init
// members or associating the class a second time.
FytCIH* FytDisplayList::placeObject(FytCIH* existing, int depth, FytCharacter* character, const QxStringC* name,
                                    FytCIH* parent, int replace, int clipDepth, const FytCXForm* cxform,
                                    const FytMatrix* matrix, FytEventActionSet* actions, float ratio,
                                    FytValue* initObject, long blendMode, unsigned long nFilters,
                                    FytFilter* const* filters)
{
    FytCIH* clip = existing;
    int isNew = 0;
    if (!clip) instantiateCharacter(depth, character, name, parent, replace, clipDepth, &clip, &isNew);
    FytCharacterInst* inst = clip ? clip->GetCharacterInst() : nullptr;
    if (!inst) return nullptr;

    // The writable getters can return null, and the property is then skipped.
    if (cxform)
        if (FytCXForm* own = inst->GetColorMatrixWritable()) own->FytCXFormCopy(cxform);
    if (matrix)
        if (FytMatrix* own = inst->GetPositionMatrixWritable()) *own = *matrix;
    // The sprite keeps the pointer, not a copy, so the action set must outlive it. This has to
    // precede _addToSetCaches, which reads mpClipActions to find the triggers.
    if (actions)
        if (FytCharacterSpriteInstBase* sprite = clip->GetSpriteInstBase()) sprite->mpClipActions = actions;
    if (inst->GetCharInstType() == FytCharacterType_Morph) static_cast<FytCharacterMorphInst*>(inst)->mfRatio = ratio;

    if (isNew) _addToSetCaches(clip, true);

    const bool effects = FytTakesEffects(clip);
    // Both effect flags are reset on each placement, then set again only if this placement brings
    // effects and the clip's kind takes them.
    clip->SetHasBlendMode(false);
    if (blendMode != -1 && effects) {
        inst->SetBlendMode(static_cast<unsigned long>(blendMode));
        clip->SetHasBlendMode(true);
    }
    const bool defined = initObject && initObject->getIsDefined();
    clip->SetHasFilters(false);
    // A new timeline with a defined init object does not get the placement's filters; a modified
    // clip, or one without such an object, does.
    if (nFilters && filters && effects && !(isNew && clip->IsTimeline() && defined))
        FytStoreFilters(clip, nFilters, filters);

    if (isNew && clip->IsTimeline()) {
        // Init members go on before the class is associated, so they are already present when
        // AssociateInstToClass runs.
        if (defined) FytSetInitMembers(clip, initObject);
        clip->AssociateInstToClass();
    }
    return clip;
}

// A new text field shows its character's text and binds its variable.
static void FytInitialiseTextField(FytCIH* clip, const FytCharacter* character)
{
    FytCharacterTextInst* text = clip->GetTextInst();
    // The type is checked before the cast, since the character may be null or of another kind.
    if (!text || !character || character->eType != FytCharacterType_Text) return;
    const auto* c = reinterpret_cast<const FytCharacterText*>(character);
    text->SetTextValue(QxStringC(c->szInitialText ? c->szInitialText : ""));
    text->SetVarValue(QxStringC(c->szVariable ? c->szVariable : ""));
    text->SetAlignment(c->eAlignment);
    text->SetBoxAlignment(FytStringAlignment_None);
    text->SetMultiline(c->bMultiLine != 0);
    text->SetWordWrap(c->bWordWrap != 0);
    text->SetText(clip);
    text->ClearStateFlags(0x1);
    text->SetStateFlags(0x6);
}

static void FytRefreshInstance(FytCIH* clip, FytCharacter* character, bool keepRenderData)
{
    // Only the instance changes; the clip object stays, so handles to it remain valid. An instance
    // pointer fetched before this call is stale and must be fetched again, as instantiateCharacter
    // does near its end.
    clip->SetCharacterInst(FytCharacterInst::CreateCharacterInst(character), keepRenderData);
}

// Ends in one of three ways: a defined clip at the depth is reused, an undefined clip of the same
// name is revived, or a new clip is inserted. The last two count as fresh. On failure out is null
// and isNew is 0.
void FytDisplayList::instantiateCharacter(int depth, FytCharacter* character, const QxStringC* name,
                                          FytCIH* parent, int replace, int clipDepth, FytCIH** out, int* isNew)
{
    *out = nullptr;
    *isNew = 0;
    // A depth such as 40000 does not fit the render item's 16 bits, so nothing is placed and
    // placeObject returns null.
    if (!pState || !FytDepthFits(depth)) return;
    FytCIH* found = pState->findInst(depth, name, nullptr);
    FytCIH* revived = nullptr;
    if (found && replace) {
        // Replacing takes the old clip off the list first, so the code below inserts a new one
        // instead of reusing it.
        removeObject(found);
        found = nullptr;
    } else if (found && !found->getIsDefined()) {
        if (name && found->mMyName == *name) {
            found->setIsDefined(true);  // scripts holding the name keep the same handle
            revived = found;
        }
        found = nullptr;
    }

    FytCIH* clip = found;
    if (!clip && revived) {
        clip = revived;
        FytRefreshInstance(clip, character, false);
        // The revived clip was matched by name and may sit at another depth, so it is moved to
        // keep the chain in ascending order.
        pState->ChangeDepth(depth, clip);
    } else if (!clip) {
        clip = pState->insert(depth, character, parent);
    }
    if (!clip) return;
    // A revived clip is fresh as well: it has a new instance, so it needs its name, text, instance
    // registration and initialize events again.
    const bool fresh = !found;

    if (fresh) {
        const FytCharacterSpriteInstBase* timeline = parent ? parent->GetSpriteInstBase() : nullptr;
        // The parent's current frame, or -1 when the parent is missing or is not a timeline.
        clip->SetCreatedOnFrame(timeline && parent->IsTimeline() ? timeline->mnFrame : -1);
        clip->mMyName = name ? *name : QxStringC();
        FytNativeHash* hash = parent ? parent->GetNativeHash() : nullptr;
        if (hash && clip->mMyName.Size() > 0) {
            FytValue* known = hash->Lookup(&clip->mMyName);
            // The first clip to hold a name in the parent keeps it, while a value that is not a
            // clip is overwritten. With two clips of one name, lookups go on finding the earlier
            // one.
            if (!known || !known->isCIH(true)) hash->Set(&clip->mMyName, clip);
        }
        const FytCharacterType k = clip->GetKind();
        if (clip->IsTimeline() || k == FytCharacterType_Button) {
            // A full list is reported; the clip then gets no early first tick.
            if (!FytAnimationTarget::AddNewInstance(clip))
                FytReportOverflow(
                    FytHighwaterMemoryMetricsImpl::GetMetrics(FytHighwaterMemoryMetrics::TYPE_MOVIECLIP_INSTANCES),
                    nullptr, clip);
        } else if (k == FytCharacterType_Text) {
            FytInitialiseTextField(clip, character);
        }
    } else {
        // A reused clip keeps its name and creation frame. Its instance is rebuilt only when the
        // character differs, and its render data is then kept.
        if (clip->GetParent() != parent) clip->SetParent(parent);
        if (clip->GetCharacterInst() && clip->GetCharacterInst()->GetCharacterConst() != character)
            FytRefreshInstance(clip, character, true);
    }

    // Fetched only now, because FytRefreshInstance may have replaced the instance above.
    FytCharacterInst* inst = clip->GetCharacterInst();
    FytRenderItem* item = inst ? inst->GetRenderItemWritable() : nullptr;
    if (fresh && item && item->GetCharacter() != character) item->SetCharacter(character);
    // A clip depth past the 16 bits keeps masking everything above, rather than wrapping to "nothing".
    if (item) item->SetClipDepth(static_cast<int16_t>(clipDepth < -1 ? -1 : clipDepth > 32767 ? 32767 : clipDepth));
    // Its Up records are placed now, so the button shows from the frame it is placed in.
    if (clip->GetKind() == FytCharacterType_Button) clip->gotoState(FytCharacterButtonInst::FytCharacterButtonRecordState_Up);
    *out = clip;
    *isNew = fresh ? 1 : 0;
}

void _addToSetCaches(FytCIH* clip, bool fireInitEvents)
{
    if (clip->GetKind() == FytCharacterType_Button) {
        FytTargetAddToButtonSet(clip);
        return;
    }
    // Only sprites carry clip actions here. Other kinds, and sprites without actions, return below
    // without joining the input set or getting initialize events.
    FytCharacterSpriteInstBase* sprite = clip->GetKind() == FytCharacterType_Sprite ? clip->GetSpriteInstBase() : nullptr;
    const FytEventActionSet* actions = sprite ? sprite->mpClipActions : nullptr;
    if (!actions) return;
    uint32_t triggers = 0;
    for (int32_t i = 0; i < actions->nEventActions; ++i) triggers |= actions->aEventActions[i].nTriggers;
    // The mask leaves out initialize (0x200) and construct (0x40000), which are not kept as
    // standing triggers. Triggers of 0x202, for example, add just enter frame, 0x2.
    sprite->SetObjectClipActions(sprite->GetObjectClipActions() | (triggers & kFytClipActionTriggers));
    // Any one input trigger is enough: key press (0x20000) joins the set, while enter frame (0x2)
    // alone does not.
    if (triggers & kFytInputClipActionTriggers) FytTargetAddToInputSet(clip);
    if (!fireInitEvents) return;
    constexpr uint32_t kInitialize = 0x200, kConstruct = 0x40000;
    const uint32_t before = sprite->GetObjectClipActions();
    // Both bits are present only while the two events are queued, whether or not the actions name
    // them. A mask of 0x2 becomes 0x40202 here and is 0x2 again at the end. Initialize is queued
    // before construct.
    sprite->SetObjectClipActions(before | kInitialize | kConstruct);
    clip->queueClipEvents(kInitialize, 0, true);
    clip->queueClipEvents(kConstruct, 0, true);
    sprite->SetObjectClipActions(sprite->GetObjectClipActions() & ~(kInitialize | kConstruct));
}

// ---- removal

void FytDisplayList::removeObject(FytCIH* clip)
{
    // A clip that is already undefined is ignored, so removing the same clip twice has no further
    // effect.
    if (!clip || !clip->getIsDefined() || !pState) return;
    FytCIH* parent = clip->GetParent();
    FytNativeHash* hash = parent ? parent->GetNativeHash() : nullptr;
    // The name is dropped only if it still refers to this clip; another clip of the same name, or
    // a value a script put there, stays. This comes before the clip is detached, while its parent
    // and name can still be read.
    if (hash && clip->mMyName.Size() > 0 && hash->Lookup(&clip->mMyName) == clip) hash->Unset(&clip->mMyName);
    pState->AddToDelayReleaseList(clip, true);
}

void FytDisplayList::removeObject(int depth)
{
    // With no clip at the depth, findInst gives null, which the overload above ignores.
    if (pState) removeObject(pState->findInst(depth));
}

void FytDisplayList::removeObject(const FytControlWord* removeControl)
{
    if (removeControl) removeObject(static_cast<int>(removeControl->nValue));
}

void FytDisplayList::removeClonedObject(FytCIH* clip)
{
    const FytRenderItem* item = clip ? clip->GetRenderItem() : nullptr;
    if (item) removeObject(static_cast<int>(item->GetDepth()));
}

void FytDisplayList::clear(bool full)
{
    if (!pState) return;
    FytCIH* c = pState->pHead;
    while (c) {
        // Removal unchains the clip, so the next link has to be read beforehand.
        FytCIH* next = c->mpNext;
        // This extra reference keeps the clip alive after the list has let go of it, since the
        // steps below still use it. It is returned at the end of the pass.
        c->AddRef();
        removeObject(c);
        // A chained clip is either the head or has a predecessor. Meeting neither test means
        // removeObject has already unchained it.
        if (c == pState->pHead || c->mpPrev) {
            // An undefined clip still chained is not removed as a clip; it still
            // leaves the list, so that no reference or link outlives the list.
            pState->removeItem(c);
            // removeItem leaves the list's reference with its caller, so it is given back here,
            // separately from the one taken above.
            c->Release();
        }
        if (full) {
            c->setGCRoot(0);
            c->ClearCIH(true);
        }
        // Queued values are released only while the interpreter's stack is empty, so a clear made
        // in the middle of a script does not release them.
        if (gFytActionInterpreter.stackCount() == 0 && gpValuesToRelease && gpValuesToRelease->GetNumValues() > 0)
            gpValuesToRelease->ReleaseValues();
        c->Release();
        c = next;
    }
}

// ---- walking

// On the levels list, a clip at depth n takes part only when bit n of the mask is set.
static bool FytLevelTakesPart(const FytCIH* clip, FytAnimLevelE levels)
{
    const FytRenderItem* item = clip->GetRenderItem();
    const int depth = item ? item->GetDepth() : -1;
    // The range test comes before the shift, because shifting a 32-bit value by 32 or more is
    // undefined. A mask of 0x5 selects depths 0 and 2; a clip without a render item counts as
    // depth -1 and is left out.
    return depth >= 0 && depth < 32 && (static_cast<uint32_t>(levels) & (1u << depth));
}

bool FytDisplayList::tick(FytAnimLevelE levels, bool isRoot)
{
    bool more = false;
    for (FytCIH* c = pState ? pState->pHead : nullptr; c; c = c->mpNext) {
        // The levels list is filtered by the mask alone; the load-pending test applies only to the
        // other lists.
        if (isRoot ? !FytLevelTakesPart(c, levels) : c->GetCIHState() == FytCIH::LoadPending) continue;
        // The operator does not short-circuit, so the remaining clips are ticked even after one
        // has reported that it needs more.
        if (c->IsTimeline() || c->GetKind() == FytCharacterType_Button) more |= c->tick();
    }
    return more;
}

bool FytDisplayList::GeneralisedProcess(FytDisplayList* list, void* user, FytAnimLevelE levels, bool isRoot)
{
    bool more = false;
    // The list itself may be null. Unlike tick, this walk takes clips of all kinds and does not
    // skip those with a pending load.
    for (FytCIH* c = list && list->pState ? list->pState->pHead : nullptr; c; c = c->mpNext) {
        if (isRoot && !FytLevelTakesPart(c, levels)) continue;
        more |= FytCIH::GeneralisedProcess(c, user);
    }
    return more;
}

void FytDisplayList::GetBoundingRect(FytRenderingContext* ctx, const FytMatrix* m, FytRect* rect) const
{
    for (const FytCIH* c = pState ? pState->pHead : nullptr; c; c = c->mpNext) {
        const FytRenderItem* item = c->GetRenderItem();
        // A clip depth of 0 or more marks a mask, whose bounds do not count; -1 marks an ordinary
        // clip. The rectangle is not reset here, so the caller must prepare it, and an empty list
        // leaves it unchanged.
        if (c->getIsDefined() && !c->IsLevelInst() && (!item || item->GetClipDepth() < 0))
            c->GetBoundingRect(ctx, m, rect);
    }
}
