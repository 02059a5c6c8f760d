// The clip handle: construction, ownership of its instance, the tree
// walks, dirtiness, bounds and the layout of text fields.
#include "fyt/scene/FytCIH.h"

#include <cfloat>

#include "fyt/FytPool.h"
#include "fyt/FytUserFunctions.h"
#include "fyt/render/FytRenderingContext.h"
#include "fyt/scene/FytCharacterInst.h"
#include "fyt/scene/FytAnimationTarget.h"
#include "fyt/render/FytRenderTreeManager.h"
#include "fyt/value/FytBuiltIns.h"
#include "fyt/value/FytNativeHash.h"

// Its address is the marker for an empty asset string: a non-null pointer that equals no real
// string, to be compared and not read as text.
static char sFytEmptyAssetMarker;
void* FytCIH::sEmptyAssetString = &sFytEmptyAssetMarker;

// The clip owns the instance it creates and holds one reference on its parent until the destructor
// or DestroyGCPointers gives it back.
FytCIH::FytCIH(FytCharacter* character, FytCIH* parent) : FytValueGC(FytVFT_CharacterInstHandle, CIH_ONLY)
{
    SetCreatedOnFrame(-1);
    setGCRoot(1);
    mpParent = parent;
    if (mpParent) mpParent->AddRef();
    mpCharacterInst = FytCharacterInst::CreateCharacterInst(character);
    const int type = character ? character->eType : 0;
    // These kinds start dirty and mark their clean ancestors too; a new shape or text leaves both
    // itself and its parents as they were. A null character counts as ticking.
    const bool ticks = !character || type == FytCharacterType_Button || type == FytCharacterType_Sprite ||
                       type == FytCharacterType_Morph || type == FytCharacterType_Animation ||
                       type == FytCharacterType_CustomControl;
    SetDirtyState(ticks, ticks);
}

FytCIH::FytCIH(NoneTag) : FytValueGC(FytVFT_CIHNone, CIH_ONLY)
{
    SetCreatedOnFrame(-1);
}

FytCIHNone::FytCIHNone() : FytCIH(NoneTag())
{
    setIsDefined(false);
    setRefCount(kMaxRefCount);
    setGCRoot(1);
}

// DestroyGCPointers may have emptied the clip already, so each member is tested before it is
// freed.
FytCIH::~FytCIH()
{
    if (fRot) gpNonGCPoolManager->Deallocate(fRot, sizeof(float));
    fRot = nullptr;
    if (mpCharacterInst) FytCharacterInst::Delete(mpCharacterInst);
    mpCharacterInst = nullptr;
    if (mpParent) mpParent->Release();
    mpParent = nullptr;
}

// A zombie's count stops at one: from 2 a release goes to 1, and further releases do nothing.
// Other clips take the ordinary path.
void FytCIH::Release()
{
    if (GetCIHState() == Zombie && getRefCount() == 1) return;  // the zombie vector's reference stays
    FytValueGC::Release();
}

// Has to run before DestroyGCPointers, while the unload hook can still reach the clip's instance
// and parent.
void FytCIH::PreDestroy()
{
    if (gFytFuncs.pfnOnUnload) gFytFuncs.pfnOnUnload(this);
}

// Empties the clip but keeps the object, for holders that still point at it. Each member is
// cleared before its target is released, so code reached from the release finds null and not a
// half-destroyed instance. Afterwards GetKind answers Level and the instance getters answer null
// or a default.
void FytCIH::DestroyGCPointers()
{
    if (mpParent) {
        FytCIH* parent = mpParent;
        mpParent = nullptr;
        parent->Release();
    }
    FytCharacterInst* inst = mpCharacterInst;
    mpCharacterInst = nullptr;
    if (inst) {
        inst->DestroyGCPointers();
        FytCharacterInst::Delete(inst);
    }
}

void FytCIH::RegisterReferences()
{
    if (mpParent) {
        // The call may replace the pointer it is given, so a copy of the base type is offered and
        // the result stored back.
        FytValue* parent = mpParent;
        FytRegisterReference(this, parent, "Parent", 1);
        mpParent = static_cast<FytCIH*>(parent);
    }
    if (FytNativeHash* hash = GetNativeHash()) hash->RegisterReferences(this);
    if (FytDisplayListState* children = GetDisplayListState()) children->RegisterReferences(this);
}

FytNativeHash* FytCIH::GetNativeHashVirtual() const { return GetNativeHash(); }
bool FytCIH::ContainsNativeHashVirtual() const { return GetNativeHash() != nullptr; }

// Takes ownership of the new instance and deletes the old one. Null becomes an empty instance, so
// the clip is not left without one.
void FytCIH::SetCharacterInst(FytCharacterInst* inst, bool bMoveDataFromCurrent)
{
    if (!inst) inst = FytCharacterInst::CreateCharacterInst(nullptr);
    // Setting the current instance again must stop here, or the code below would delete the one in
    // use.
    if (inst == mpCharacterInst) return;
    FytCharacterInst* old = mpCharacterInst;
    mpCharacterInst = inst;
    if (old) {
        // Render data has to move across before the old instance is torn down.
        if (bMoveDataFromCurrent) inst->MoveRenderDataFrom(old);
        // A movie replacing the clip's content also drops the interval timers tied to this clip.
        if (inst->GetCharInstType() == FytCharacterType_Animation) FytRemoveTimerFunctions(this);
        old->DestroyGCPointers();
        FytCharacterInst::Delete(old);
    }
    Update_ItemMoved(this, gnCurrUpdateTick);
}

FytCharacterType FytCIH::GetKind() const
{
    return mpCharacterInst ? mpCharacterInst->GetCharInstType() : FytCharacterType_Level;
}

bool FytCIH::IsSpriteInst() const
{
    const FytCharacterType k = GetKind();
    return k == FytCharacterType_Sprite || k == FytCharacterType_CustomControl;
}

FytCharacterSpriteInstBase* FytCIH::GetSpriteInstBase() const
{
    return IsTimeline() || GetKind() == FytCharacterType_CustomControl
               ? static_cast<FytCharacterSpriteInstBase*>(mpCharacterInst)
               : nullptr;
}

FytCharacterTextInst* FytCIH::GetTextInst() const
{
    return IsDynamicTextInst() ? static_cast<FytCharacterTextInst*>(mpCharacterInst) : nullptr;
}

FytNativeHash* FytCIH::GetNativeHash() const { return mpCharacterInst ? mpCharacterInst->GetNativeHash() : nullptr; }

const FytRenderItem* FytCIH::GetRenderItem() const
{
    return mpCharacterInst ? mpCharacterInst->GetRenderItem() : nullptr;
}

// Without an instance, readers get the shared identity transform, while the writable getter
// returns null and its callers must test for that.
const FytCXForm* FytCIH::GetColorMatrixConst() const
{
    return mpCharacterInst ? mpCharacterInst->GetColorMatrixConst() : &gIdentityCXForm;
}

FytCXForm* FytCIH::GetColorMatrixWritable()
{
    return mpCharacterInst ? mpCharacterInst->GetColorMatrixWritable() : nullptr;
}

FytDisplayListState* FytCIH::GetDisplayListState() const
{
    // Custom controls are sprite instances too, but they are not timelines, so their children are
    // not reported here.
    if (FytCharacterSpriteInstBase* s = IsTimeline() ? GetSpriteInstBase() : nullptr) return s->mDisplayList.getState();
    if (GetKind() == FytCharacterType_Button)
        return static_cast<FytCharacterButtonInst*>(mpCharacterInst)->mDisplayList.getState();
    return nullptr;
}

const FytCIH* FytCIH::GetFirstChild() const
{
    const FytDisplayListState* state = GetDisplayListState();
    return state ? state->pHead : nullptr;
}

// A clip without a parent counts 0, its grandchild 2.
long FytCIH::GetParentCount() const
{
    long n = 0;
    for (const FytCIH* p = mpParent; p; p = p->mpParent) ++n;
    return n;
}

// Looks at ancestors only: a clip is not its own parent.
bool FytCIH::IsParent(const FytCIH* p) const
{
    for (const FytCIH* a = mpParent; a; a = a->mpParent)
        if (a == p) return true;
    return false;
}

// One hidden ancestor hides the clip; links without an instance count as visible.
bool FytCIH::IsVisible() const
{
    for (const FytCIH* c = this; c; c = c->mpParent)
        if (c->mpCharacterInst && !c->mpCharacterInst->GetIsVisible()) return false;
    return true;
}

FytCIH* FytCIH::GetOwningTimeline()
{
    for (FytCIH* c = this; c; c = c->mpParent)
        if (c->IsTimeline()) return c;
    return nullptr;
}

// Applies p and then each ancestor outwards, so callers pass the parent to leave out the clip's
// own matrix. With plain offsets of 10 for p and 100 for its parent, an identity m ends with an
// offset of 110.
void FytCIH::MultParentMatrix(const FytCIH* p, FytMatrix& m)
{
    for (; p; p = p->mpParent)
        if (p->mpCharacterInst) FytRenderingContext::multMatrix(p->mpCharacterInst->GetPositionMatrixConst(), &m, &m);
}

void FytCIH::SetDirtyState(bool dirty, bool propagate)
{
    const FytCharacterType k = GetKind();
    const bool drawsOnly = mpCharacterInst && (k == FytCharacterType_Shape || k == FytCharacterType_Text ||
                                               k == FytCharacterType_StaticText);
    // For these kinds even a request to set the bit clears it, and no ancestor is touched.
    if (!dirty || drawsOnly || getVtblIndex() == FytVFT_CIHNone) {
        SetBit(kDirty, false);
        return;
    }
    SetBit(kDirty, true);
    if (!propagate) return;
    // The walk ends at the first dirty ancestor, relying on those above it being marked already.
    // Clearing a clip leaves its ancestors' bits alone.
    for (FytCIH* p = mpParent; p && !p->GetDirty(); p = p->mpParent) p->SetBit(kDirty, true);
}

// Grows the caller's rectangle and doesn't reset it, so the caller must seed it. outer maps the
// parent's space; the clip's own matrix is applied here.
void FytCIH::GetBoundingRect(FytRenderingContext* ctx, const FytMatrix* outer, FytRect* rect) const
{
    if (!mpCharacterInst || IsLevelInst()) return;
    FytMatrix m;
    FytRenderingContext::multMatrix(outer, mpCharacterInst->GetPositionMatrixConst(), &m);
    switch (GetKind()) {
    case FytCharacterType_Sprite:
    case FytCharacterType_Animation:
        static_cast<FytCharacterSpriteInstBase*>(mpCharacterInst)->mDisplayList.GetBoundingRect(ctx, &m, rect);
        break;
    case FytCharacterType_Button:
        static_cast<FytCharacterButtonInst*>(mpCharacterInst)->mDisplayList.GetBoundingRect(ctx, &m, rect);
        break;
    case FytCharacterType_Text:
        if (const FytRenderItemDynamicText* item = GetTextInst()->Item())
            FytRenderingContext::expandBoundingRect(&item->mrBounds, &m, rect);
        break;
    case FytCharacterType_Morph: break;
    default:
        if (const FytCharacter* c = mpCharacterInst->GetCharacterConst()) c->GetBoundingRect(ctx, &m, rect);
        break;
    }
}

// Inverted on purpose, so the first box sets every side: a box from 10 to 30 gives 10 to 30, where
// a zero start would give 0 to 30.
static constexpr FytRect kFytEmptyBounds = {FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};

void FytCIH::GetBoundingRect(FytRect* r) const
{
    *r = kFytEmptyBounds;
    GetBoundingRect(gpRenderingContext, &gIdentityMatrix, r);
    // All four sides untouched means nothing had bounds; the result is then a zero rectangle in
    // place of the inverted one.
    if (r->fLeft == FLT_MAX && r->fTop == FLT_MAX && r->fRight == -FLT_MAX && r->fBottom == -FLT_MAX) *r = {0, 0, 0, 0};
}

// Starts from the parent because the call below applies the clip's own matrix. When nothing has
// bounds the inverted rectangle is returned as it is.
void FytCIH::GetGlobalBoundingRect(FytRect* r) const
{
    FytMatrix m = gIdentityMatrix;
    MultParentMatrix(mpParent, m);
    *r = kFytEmptyBounds;
    GetBoundingRect(gpRenderingContext, &m, r);
}

void FytCIH::EnsureStringAllocated(FytCIH* field, FytCIH*)
{
    FytCharacterTextInst* text = field ? field->GetTextInst() : nullptr;
    if (!text || !text->Item()) return;
    // Text must be current before it is measured; if the flag tested next is set, the stored
    // measures keep their earlier values.
    text->UpdateText(field);
    if (text->GetStateFlags() & 1) return;
    float x = field->GetProceduralProperty(FytProceduralProperty_X);
    const float before = x;
    FytTextMeasures measures;
    FytLayOutDynamicText(text->Item(), &measures, &x);
    // Layout may shift the field, and x is written back only if it did, so an unmoved field gets
    // no property change.
    if (x != before) field->SetProceduralProperty(FytProceduralProperty_X, x, true);
    text->mnMaxScroll = static_cast<long>(measures.nMaxScroll);
    text->mfTextWidth = measures.fTextWidth;
    text->mfTextHeight = measures.fTextHeight;
    text->mfLength = measures.fLength;
}

void FytRegisterClip(const FytValue* owner, FytCIH*& clip, const char* name)
{
    if (!clip) return;
    FytValue* v = clip;
    FytRegisterReference(owner, v, name, 1);
    clip = static_cast<FytCIH*>(v);
}

// The kind is checked before the cast, so null, ordinary values and the empty clip all give null.
FytValue* FytCIHGetParent(const FytValue* clip)
{
    if (!clip || clip->getVtblIndex() != FytVFT_CharacterInstHandle) return nullptr;
    return static_cast<const FytCIH*>(clip)->GetParent();
}
