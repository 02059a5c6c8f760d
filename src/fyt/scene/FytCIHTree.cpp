// A clip in its tree: stacking order, kind counts, init-action re-arming,
// zombie counts and the clearing of a clip that leaves the display.
#include <cstring>

#include "fyt/movie/FytTarget.h"
#include "fyt/FytActionInterpreter.h"
#include "fyt/FytMemoryMetrics.h"
#include "fyt/FytUserFunctions.h"
#include "fyt/movie/FytFile.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytCharacterInst.h"
#include "fyt/scene/FytClipEvents.h"
#include "fyt/scene/FytAnimationTarget.h"
#include "fyt/FytRuntime.h"
#include "fyt/value/FytBuiltIns.h"
#include "fyt/value/FytNativeHash.h"
#include "fyt/value/FytValueVector.h"


// Index 0 is the topmost ancestor and index GetParentCount() is this clip itself, so the walk goes
// up count - i links. With two ancestors, i = 0 climbs two links, i = 1 climbs one and i = 2 stays
// here. An index outside 0..count gives -1, and so does a clip without a render item.
long FytCIH::GetDepthOfParentAt(long i) const
{
    const long count = GetParentCount();
    if (i > count || i < 0) return -1;
    const FytCIH* c = this;
    for (long up = count - i; up > 0; --up) c = c->mpParent;
    const FytRenderItem* item = c->GetRenderItem();
    return item ? item->GetDepth() : -1;
}

// Compares the two paths from the root downwards; the first level where the depths differ decides.
// For paths 0,3,5 and 0,3 the first two levels tie, then 5 meets the -1 that GetDepthOfParentAt
// gives past the end, so the longer path is higher. If all levels of this clip tie, as they do
// against its own descendant, the answer is false.
bool FytCIH::CheckIfHigher(const FytCIH* other) const
{
    if (other == this || !mpParent || !other) return false;
    const long count = GetParentCount();
    for (long i = 0; i <= count; ++i) {
        const long d = GetDepthOfParentAt(i), e = other->GetDepthOfParentAt(i);
        if (e < d) return true;
        if (d < e) return false;
    }
    return false;
}

FytCIH* FytCIH::GetRootAnimation()
{
    // A clip of this kind is not walked upwards; it answers with the clip at _level0, or null when
    // there is none.
    if (getVtblIndex() == FytVFT_CIHNone) {
        FytValue* level0 = _FytGetAnimationAtLevel(0);
        return level0 && level0->isCIH(true) ? static_cast<FytCIH*>(level0) : nullptr;
    }
    // The walk starts at the clip itself, so an animation or level is its own root.
    for (FytCIH* c = this; c; c = c->mpParent)
        if (c->IsAnimationInst() || c->IsLevelInst()) return c;
    return nullptr;
}

void FytCIH::GetMovieclipInfo(FytMovieclipInformation* info, bool recurse) const
{
    const FytRenderItem* item = GetRenderItem();
    // A clip without a render item is treated as a level, which falls to the default case and adds
    // to no counter.
    switch (item ? item->GetCharacterType() : FytCharacterType_Level) {
    case FytCharacterType_Shape: ++info->nShapes; break;
    case FytCharacterType_Text: ++info->nDynamicText; break;
    case FytCharacterType_Button: ++info->nButtons; break;
    case FytCharacterType_Sprite: ++info->nMovieClips; break;
    case FytCharacterType_Morph: ++info->nMorph; break;
    case FytCharacterType_Animation: ++info->nAnimations; break;
    case FytCharacterType_StaticText: ++info->nStaticText; break;
    case FytCharacterType_CustomControl: ++info->nCustomControls; break;
    default: break;
    }
    // A button's children are counted even without recurse, while a timeline's are counted only
    // with it. The flag is passed on unchanged, so a sprite inside a button adds one to
    // nMovieClips but is not opened when recurse is false.
    if (GetKind() != FytCharacterType_Button && !(recurse && IsTimeline())) return;
    for (const FytCIH* c = GetFirstChild(); c; c = c->mpNext) c->GetMovieclipInfo(info, recurse);
}

// Only the property hash goes; the instance and its render item stay, and GetNativeHash on the
// instance is null until EnsureNativeHash makes a new one.
void FytCIH::ForceCleanNativeHash()
{
    if (mpCharacterInst) mpCharacterInst->DeleteNativeHash();
}

void FytCIH::ResetInitActions()
{
    const FytCharacter* c = mpCharacterInst ? mpCharacterInst->GetCharacterConst() : nullptr;
    const FytMovie* movie = nullptr;
    if (c && c->eType == FytCharacterType_Sprite) movie = &reinterpret_cast<const FytCharacterSprite*>(c)->movie;
    if (c && c->eType == FytCharacterType_Animation) movie = &reinterpret_cast<const FytCharacterAnimation*>(c)->movie;
    // Characters other than sprites and animations leave movie null. The frame count is tested
    // before aFrames[0] is read, as the empty clip from FytCharacterHelper has no frames.
    if (!movie || movie->nFrames < 1) return;
    const FytFrame& frame = movie->aFrames[0];
    for (int32_t i = 0; i < frame.nControls; ++i) {
        FytControl* control = frame.apControls[i];
        if (control->eType != FytControlType_DoInitAction) continue;
        auto* init = reinterpret_cast<FytControlDoInitAction*>(control);
        // A negative sprite id marks the action as spent, and turning it positive arms it again:
        // -12 becomes 12, while 12 is left alone. The control belongs to the character's movie
        // data and not to this clip, so other placements of the same character see the change too.
        if (init->nSpriteID < 0) init->nSpriteID = -init->nSpriteID;
    }
}

void FytCIH::IncZombieCount()
{
    // The sum is cut to 16 bits before it is merged, so 65535 + 1 becomes 0 instead of carrying
    // into a seventeenth bit.
    const uint32_t n = static_cast<uint16_t>(GetZombieCount() + 1);
    mnBits = (mnBits & ~kZombieCounterMask) | (n << kZombieCounterShift);
}

void FytCIH::DecZombieCount()
{
    // Calls must pair with IncZombieCount: taking one from 0 would wrap to 65535 and make the clip
    // look as if many functions still lived.
    const uint32_t n = static_cast<uint16_t>(GetZombieCount() - 1);
    mnBits = (mnBits & ~kZombieCounterMask) | (n << kZombieCounterShift);
    // The vector is updated when the count reaches zero, since live functions are what a clip is
    // kept there for.
    if (GetZombieCount() == 0) FytUpdateZombieVector(false);
}

// A movie whose script functions live is kept whole in the zombie vector
// while there is room; true when it was kept. Otherwise the host hears that
// it goes, and its clearing goes on.
bool FytCIH::KeepAsZombie()
{
    // The cast is unchecked; ClearCIH calls this only after IsAnimationInst() has said yes.
    auto* movie = static_cast<FytCharacterAnimationInst*>(mpCharacterInst);
    FytFile* file = movie->mpFile.get();
    const char* fileName = file ? file->GetName().c_str() : "";
    if (gpZombieVector && !gpZombieVector->IsVectorFull()) {
        movie->mDisplayList.clear(true);
        if (FytNativeHash* hash = GetNativeHash()) hash->ClearData();
        if (gpValuesToRelease && gpValuesToRelease->GetNumValues() > 0) gpValuesToRelease->ReleaseValues();
        // Emptying the display list, the hash and the pending values can release the last
        // functions, so the count is read again here. At zero there is nothing left to keep the
        // movie for, and ClearCIH carries on with the normal clearing.
        if (GetZombieCount() <= 0) return false;
        SetBit(kASChange, false);
        SetHasClass(0);
        SetReleaseAtEnd();
        gpZombieVector->PushValue(this);
        // From here on ClearCIH returns at its first test, so the character instance, and the file
        // it holds, stay in place for the functions that still need them.
        SetCIHState(Zombie);
        if (file) file->setState(FytFile::Zombie);
        if (gFytFuncs.pfnHandleZombieState) gFytFuncs.pfnHandleZombieState(false, false, mMyName.c_str(), fileName);
        FytPartialGarbageCollection();
        return true;
    }
    // Reached when the vector is full or does not exist; only a full one is reported as an
    // overflow.
    if (gpZombieVector)
        FytReportOverflow(FytHighwaterMemoryMetricsImpl::GetMetrics(FytHighwaterMemoryMetrics::TYPE_ZOMBIEVECTOR),
                          gpZombieVector, this);
    SetCIHState(ZombieNotKept);
    if (gFytFuncs.pfnHandleZombieState) gFytFuncs.pfnHandleZombieState(true, false, mMyName.c_str(), fileName);
    return false;
}

void FytCIH::ClearCIH(const bool bDestroyGC)
{
    // A kept zombie must not lose its instance through a second call, and a clip that is no longer
    // defined has nothing left to clear.
    if (GetCIHState() == Zombie || !getIsDefined()) return;
    SetDirtyState(false, false);
    FytTargetForgetClip(this);
    if (IsAnimationInst()) FytRemoveTimerFunctions(this);

    // Mask links, both ways.
    if (FytCIH* mask = FytClipMember(this, kFytMaskMaster)) {
        if (mask->mpCharacterInst) mask->mpCharacterInst->SetIsMask(false, nullptr);
        FytSetClipMember(mask, kFytMaskSlave, nullptr);
        FytSetClipMember(this, kFytMaskMaster, nullptr);
        if (mpCharacterInst) mpCharacterInst->SetHasMask(false, nullptr);
    }
    // The same unlinking for the opposite role, where this clip is the mask and the slave member
    // names the clip it covers.
    if (mpCharacterInst && mpCharacterInst->GetIsMask()) {
        FytCIH* masked = FytClipMember(this, kFytMaskSlave);
        if (masked && masked->mpCharacterInst) masked->mpCharacterInst->SetHasMask(false, nullptr);
        mpCharacterInst->SetIsMask(false, nullptr);
        FytSetClipMember(this, kFytMaskSlave, nullptr);
        FytSetClipMember(masked, kFytMaskMaster, nullptr);
    }

    if (mpCharacterInst) {
        // Unload handlers run before the hash is cleared below, so they can still read the clip's
        // own members. During interpreter shutdown no script is run.
        if (!gFytActionInterpreter.bShutDown && IsSpriteInst()) {
            constexpr unsigned long kUnload = 0x4;
            if (HasEvent(kUnload)) queueClipEvents(kUnload, 0, true);
            const QxStringC onUnload("onUnload");
            FytValue* handler = findChild(&onUnload, nullptr, false);
            if (handler && handler->getIsDefined() && handler->isScriptFunction()) {
                FytActionInterpreter& in = gFytActionInterpreter;
                const long height = in.stackCount();
                in.callFunction(this, handler, 0, nullptr, nullptr, true);
                // Drops whatever the call left on the stack: with a height of 5 before and 6
                // after, one value is popped.
                in.stackSafePop(in.stackCount() - height);
            }
        }
        if (FytNativeHash* hash = GetNativeHash()) hash->ClearData();

        // Tested after the hash was cleared, because that may already have lowered the zombie
        // count. The clip at _level0 is never kept this way.
        const bool keepsFunctions = !gFytActionInterpreter.bShutDown && GetZombieCount() > 0 && IsAnimationInst() &&
                                    _FytGetAnimationAtLevel(0) != this;
        if (keepsFunctions && KeepAsZombie()) return;

        setGCRoot(0);
        FytCharacterInst* old = mpCharacterInst;
        // With bDestroyGC the clip gets a bare level instance that takes over the render data,
        // depths and hash; otherwise it is left with no instance at all. Either way
        // mpCharacterInst stops pointing at the old instance before that one is deleted.
        if (bDestroyGC) {
            FytCharacterInst* level = FytCharacterInst::CreateCharacterInst(nullptr);
            if (level) level->MoveRenderDataFrom(old);
            mpCharacterInst = level;
        } else {
            mpCharacterInst = nullptr;
        }
        // Must come before Delete: it marks the old render item for deletion and lets the hash
        // drop its values, unless MoveRenderDataFrom has already taken the hash.
        old->DestroyGCPointers();
        FytCharacterInst::Delete(old);
    }
    SetBit(kASChange, false);
    SetHasClass(0);
}
