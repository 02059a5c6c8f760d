// Masks between clips, and the walk after every frame: custom controls,
// mask matrices, the buttons the pointers can hit and bound text fields.
#include "fyt/FytActionInterpreter.h"
#include "fyt/FytRuntime.h"
#include "fyt/FytUserFunctions.h"
#include "fyt/movie/FytMovieFormat.h"
#include "fyt/render/FytColor.h"
#include "fyt/render/FytRenderItem.h"
#include "fyt/render/FytRenderables.h"
#include "fyt/render/FytRenderingContext.h"
#include "fyt/scene/FytAnimationTarget.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytCharacterInst.h"
#include "fyt/scene/FytClipEvents.h"
#include "fyt/render/FytRenderTreeManager.h"
#include "fyt/value/FytBuiltIns.h"
#include "fyt/value/FytNativeHash.h"
#include "fyt/value/FytStringPool.h"

// GeneralisedProcess calls these four slots in the order declared here. The post-frame walk fills
// the last three and leaves this one alone, so a callback set here also runs during that walk.
FytCIH::ProcessCb FytCIH::sCIHProcessCb = nullptr;
FytCIH::ProcessCb FytCIH::sCIHProcessCb1 = nullptr;
FytCIH::ProcessCb FytCIH::sCIHProcessCb2 = nullptr;
FytCIH::ProcessCb FytCIH::sCIHButtonProcessCb = nullptr;
// Nesting level of the walk, raised around each descent into children and lowered after it.
long FytCIH::nTreeDepth = 0;
// While set, the walk skips hidden, undefined, load-pending or instance-less clips together with
// everything below them.
bool FytCIH::bEarlyReturn = true;

namespace {

// The clip's global matrix: its own (when asked) under every ancestor's, with no bound on the nesting.
FytMatrix FytGlobalMatrix(const FytCIH* clip, bool withOwn)
{
    // Starting from identity lets the own matrix be multiplied in place, and a clip without an
    // instance contributes nothing.
    FytMatrix m = gIdentityMatrix;
    if (withOwn && clip->GetCharacterInst())
        FytRenderingContext::multMatrix(clip->GetCharacterInst()->GetPositionMatrixConst(), &m, &m);
    FytCIH::MultParentMatrix(clip->GetParent(), m);
    return m;
}

}  // namespace

// Returns null for a null clip, a clip without a hash, a missing member, or a member that isn't a
// character instance handle, so callers need one check.
FytCIH* FytClipMember(const FytCIH* clip, const char* name)
{
    FytNativeHash* hash = clip ? clip->GetNativeHash() : nullptr;
    const QxStringC key(name);
    FytValue* v = hash ? hash->Lookup(&key) : nullptr;
    return v && v->getVtblIndex() == FytVFT_CharacterInstHandle ? static_cast<FytCIH*>(v) : nullptr;
}

// A null value removes the member. Without a hash the call does nothing, so a caller that needs
// the link must make sure the hash exists first.
void FytSetClipMember(FytCIH* clip, const char* name, FytValue* value)
{
    FytNativeHash* hash = clip ? clip->GetNativeHash() : nullptr;
    const QxStringC key(name);
    if (!hash) return;
    if (value)
        hash->Set(&key, value);
    else
        hash->Unset(&key);
}

FytCIH* FytCIH::GetMask() const
{
    // The flag on the instance is tested before the member, so a leftover member without the flag
    // doesn't count as a mask.
    if (!mpCharacterInst || !mpCharacterInst->GetHasMask()) return nullptr;
    return FytClipMember(this, kFytMaskMaster);
}

// A mask link has two ends that must change together: this clip's kFytMaskMaster member and
// has-mask flag, and the mask's kFytMaskSlave member and is-mask flag. Old links on both sides are
// undone before the new one is made. Null removes the mask.
void FytCIH::SetMask(FytCIH* pMask)
{
    if (pMask && pMask->getVtblIndex() == FytVFT_CIHNone) pMask = nullptr;  // the empty clip masks nothing
    // An unusable value is ignored and the present mask stays, unlike null or the empty clip,
    // which remove it.
    if (pMask && (pMask->getVtblIndex() != FytVFT_CharacterInstHandle || !pMask->getIsDefined())) return;
    if (!pMask || GetMask()) {
        if (FytCIH* old = GetMask()) {
            if (old->mpCharacterInst) old->mpCharacterInst->SetIsMask(false, nullptr);
            FytSetClipMember(old, kFytMaskSlave, nullptr);
        }
        FytSetClipMember(this, kFytMaskMaster, nullptr);
    }
    if (!pMask) {
        if (mpCharacterInst) mpCharacterInst->SetHasMask(false, nullptr);
        return;
    }
    // A mask serves one clip at a time. If it already masks another, that clip loses its mask
    // here, else two clips would name the same master while the slave member names just one.
    if (FytCIH* masked = FytClipMember(pMask, kFytMaskSlave)) {
        if (masked->mpCharacterInst) masked->mpCharacterInst->SetHasMask(false, nullptr);
        FytSetClipMember(masked, kFytMaskMaster, nullptr);
        if (pMask->mpCharacterInst) pMask->mpCharacterInst->SetIsMask(false, nullptr);
        FytSetClipMember(pMask, kFytMaskSlave, nullptr);
    }
    FytMatrix m = gIdentityMatrix;
    // The walk starts at the parent, so the clip's own matrix is left out.
    MultParentMatrix(mpParent, m);
    if (pMask->mpCharacterInst) {
        pMask->mpCharacterInst->SetIsMask(true, &m);
        // The hash has to exist before the slave member is written, as FytSetClipMember drops
        // writes to a clip without one.
        pMask->mpCharacterInst->EnsureNativeHash(8);
    }
    FytSetClipMember(pMask, kFytMaskSlave, this);
    FytSetClipMember(this, kFytMaskMaster, pMask);
    if (mpCharacterInst) mpCharacterInst->SetHasMask(true, pMask->mpCharacterInst->GetRenderItemWritable());
}

// Runs the callbacks on a clip, then on its children, and returns true if a callback anywhere in
// that subtree did.
bool FytCIH::GeneralisedProcess(FytCIH* clip, void* user)
{
    if (bEarlyReturn && (!clip->getIsDefined() || clip->GetCIHState() == LoadPending || !clip->mpCharacterInst ||
                         !clip->mpCharacterInst->GetIsVisible()))
        return false;
    bool result = false;
    // The results are combined without short-circuiting, so a callback that returns true doesn't
    // keep the later ones from running.
    for (ProcessCb cb : {sCIHProcessCb, sCIHProcessCb1, sCIHProcessCb2, sCIHButtonProcessCb})
        if (cb) result |= cb(clip, user);
    // A bound text field follows its variable.
    if (FytCharacterTextInst* text = clip->GetTextInst()) text->UpdateText(clip);
    FytDisplayList* children = nullptr;
    if (clip->IsTimeline()) children = &clip->GetSpriteInstBase()->mDisplayList;
    if (clip->GetKind() == FytCharacterType_Button)
        children = &static_cast<FytCharacterButtonInst*>(clip->mpCharacterInst)->mDisplayList;
    if (children) {
        ++nTreeDepth;
        result |= FytDisplayList::GeneralisedProcess(children, user, FytAnimLevel_ALL, false);
        --nTreeDepth;
    }
    return result;
}

bool FytCIH::ProcessCustomControls(FytCIH* clip, void*)
{
    if (!clip->IsTimeline()) return false;
    FytCharacterSpriteInstBase* b = clip->GetSpriteInstBase();
    FytNativeHash* hash = clip->GetNativeHash();
    // 0 means undecided, 1 a control with the SC__type member, 3 one with _CustomControlType, 2 an
    // ordinary clip. The answer is kept in the flag word, so members added after the first visit
    // don't change it here. SC__type wins when both exist.
    uint32_t marking = b->GetIsCustomControl();
    if (marking == 0) {
        const QxStringC kIdType("_CustomControlType");
        if (hash && hash->Lookup(&StringPool::GetString(SC__type)))
            marking = 1;
        else if (hash && hash->Lookup(&kIdType))
            marking = 3;
        else
            marking = 2;
        // The old field is cleared before the new value is or-ed in, which leaves the neighbouring
        // flags intact.
        b->mnFlagWord = (b->mnFlagWord & ~FytCharacterSpriteInstBase::kCustomControlMask) |
                        (marking << FytCharacterSpriteInstBase::kCustomControlShift);
    }
    if (marking == 2) return false;
    FytRenderItem* item = b->GetRenderItemWritable();
    // The sprite item is swapped for a custom control item once; on later frames the type already
    // matches. If the copy fails, the sprite item stays and the function returns before any
    // control data is written.
    if (item && item->GetCharacterType() != FytCharacterType_CustomControl) {
        FytRenderItemCustomControl* converted =
            FytRenderItemCustomControl::CopyFromSprite(static_cast<FytRenderItemSprite*>(item), gnCurrUpdateTick, false);
        if (converted) {
            b->SetRenderItem(converted);  // a new item has no reference of its own: the instance's is the one
            Update_ItemMoved(clip, gnCurrUpdateTick);
            item = converted;
        }
    }
    auto* r = item && item->GetCharacterType() == FytCharacterType_CustomControl
                  ? static_cast<FytRenderItemCustomControl*>(item)
                  : nullptr;
    const FytCIH* first = clip->GetFirstChild();
    // A custom control without a first child has nothing to show.
    if (!r || !first) return true;
    // The first child supplies the geometry, but only if it is a shape with a render unit;
    // otherwise the callbacks below receive null.
    const FytCharacter* shape = first->GetCharacterInst() ? first->GetCharacterInst()->GetCharacterConst() : nullptr;
    FytRenderableGeometry* unit =
        shape && shape->eType == FytCharacterType_Shape ? reinterpret_cast<const FytCharacterShape*>(shape)->pRenderUnit : nullptr;
    void* geometry = unit ? unit->mRenderUnit : nullptr;
    const QxStringC targetName("_target");
    FytValue* t = gFytActionInterpreter.getVariable(clip, nullptr, &targetName, 1, 1, 0);
    QxStringC target;
    if (t) t->toString(target);
    if (marking == 1) {
        // Without an update callback the properties are refreshed on each visit. With one, a false
        // answer keeps the strings from the last refresh.
        if (!gFytFuncs.pfnCustomControlUpdate || gFytFuncs.pfnCustomControlUpdate(geometry)) {
            r->m_szProperties = clip->urlEncodeCustomRender();
            r->m_szTarget = target;
            if (FytValue* type = hash ? hash->Lookup(&StringPool::GetString(SC__type)) : nullptr) type->toString(r->m_szType);
        }
    } else if (marking == 3 && gFytInitParms.bCustomControlUseZid && gFytFuncs.pfnCreateCustomControlZid) {
        // The present id is handed to the callback along with the geometry and target, and its
        // result replaces that id.
        void* now = r->mpCustomControlRender ? r->mpCustomControlRender->mZid : nullptr;
        r->SetZId(gFytFuncs.pfnCreateCustomControlZid(geometry, target.c_str(), clip, now, false));
    }
    return true;
}

bool FytCIH::ProcessMaskMatricies(FytCIH* clip, void*)
{
    FytCharacterInst* inst = clip->mpCharacterInst;
    if (!inst || !inst->GetIsMask()) return false;
    // A mask's alpha scale is kept at 51 or more of 255, which is 20 percent, even if a script
    // faded it further.
    if (FytCXForm* cx = inst->GetColorMatrixWritable())
        if (cx->scale.GetValue(FytColorValue_Alpha) < 51) cx->scale.SetValue(FytColorValue_Alpha, 51);
    // Ancestors may have moved since SetMask stored a matrix, so it is computed afresh on each
    // walk, without the mask's own matrix.
    FytMatrix m = FytGlobalMatrix(clip, false);
    inst->SetIsMask(true, &m);
    return true;
}

bool FytCIH::ProcessButtonState(FytCIH* clip, void*)
{
    if (clip->GetKind() != FytCharacterType_Button) return false;
    // Unlike the mask case, the button's own matrix is included.
    FytAnimationTarget::AppendButtonToBIL(clip, FytGlobalMatrix(clip, true));
    return true;
}

void FytCIHPostFrameWalk(FytDisplayList* levels, FytAnimLevelE mask)
{
    // ProcessButtonState appends to this list during the walk, so it must be emptied first or last
    // frame's buttons would stay in it.
    FytAnimationTarget::ClearButtonInstanceList();
    // The earlier callbacks are saved and put back after the walk, so another user of
    // GeneralisedProcess doesn't run these three by accident.
    const FytCIH::ProcessCb cb1 = FytCIH::sCIHProcessCb1, cb2 = FytCIH::sCIHProcessCb2, button = FytCIH::sCIHButtonProcessCb;
    FytCIH::sCIHProcessCb1 = FytCIH::ProcessCustomControls;
    FytCIH::sCIHProcessCb2 = FytCIH::ProcessMaskMatricies;
    FytCIH::sCIHButtonProcessCb = FytCIH::ProcessButtonState;
    FytDisplayList::GeneralisedProcess(levels, nullptr, mask, true);
    FytCIH::sCIHProcessCb1 = cb1;
    FytCIH::sCIHProcessCb2 = cb2;
    FytCIH::sCIHButtonProcessCb = button;
}
