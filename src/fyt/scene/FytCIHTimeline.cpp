// A clip over time: the per-frame tick of a timeline or button, jumps to a
// frame, button states, the playing flag and the binding to a registered
// script class.
#include "fyt/FytActionInterpreter.h"
#include "fyt/FytRuntime.h"
#include "fyt/movie/FytFile.h"
#include "fyt/movie/FytMovieFormat.h"
#include "fyt/scene/FytAnimationTarget.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytCharacterInst.h"
#include "fyt/scene/FytClipEvents.h"
#include "fyt/scene/FytPseudoDisplayList.h"
#include "fyt/value/FytBuiltIns.h"
#include "fyt/value/FytNativeHash.h"
#include "fyt/value/FytObject.h"

namespace {

// Only sprites and animations carry a movie of their own. Callers take null to mean there are no
// frames to play.
const FytMovie* FytTimelineMovie(const FytCIH* clip)
{
    const FytCharacterInst* inst = clip->GetCharacterInst();
    const FytCharacter* c = inst ? inst->GetCharacterConst() : nullptr;
    if (!c) return nullptr;
    if (c->eType == FytCharacterType_Sprite) return &reinterpret_cast<const FytCharacterSprite*>(c)->movie;
    if (c->eType == FytCharacterType_Animation) return &reinterpret_cast<const FytCharacterAnimation*>(c)->movie;
    return nullptr;
}

}  // namespace

void FytCIH::SetIsPlaying(bool playing)
{
    if (FytCharacterSpriteInstBase* sprite = GetSpriteInstBase()) sprite->SetIsPlaying(playing);
    // tick passes over clean clips, so starting playback has to mark the clip dirty. Stopping
    // doesn't clear the mark; the next tick decides whether it stays.
    if (playing) SetDirtyState(true, true);
}

// Advances the clip by one frame, queues its events and ticks its children. The result says
// whether it needs another tick, and a clean clip is skipped with its whole subtree.
bool FytCIH::tick()
{
    if (!GetDirty()) return false;
    if (GetKind() == FytCharacterType_Button) {
        auto* button = static_cast<FytCharacterButtonInst*>(mpCharacterInst);
        // A button has no frames of its own here, so it stays dirty only as long as something in
        // its display list does.
        SetBit(kDirty, button->mDisplayList.tick(FytAnimLevel_ALL, false));
        return GetDirty();
    }
    FytCharacterSpriteInstBase* b = IsTimeline() ? GetSpriteInstBase() : nullptr;
    const FytMovie* movie = b ? FytTimelineMovie(this) : nullptr;
    if (!b || !movie) return GetDirty();
    AddRef();  // scripts queued or run below may remove the clip
    b->mnGotoAnded = 0;
    // Read once at the start, because the flag is cleared further down while both event checks
    // still depend on it.
    const bool justLoaded = b->GetJustLoaded();
    const bool advance = b->GetIsPlaying() || (justLoaded && gFytInitParms.bUseNewClassInitOrder);
    if (advance) {
        const long next = b->GetCreatedDynamic() && b->mnFrame < 0 ? 0 : b->mnFrame + 1;
        // A one-frame movie stays on frame 0 without applying its controls or queuing its scripts
        // again.
        if (next == 1 && movie->nFrames == 1) {
            b->mnFrame = 0;
        } else if (next >= movie->nFrames) {
            // Past the last frame the clip loops: with 10 frames, frame 9 gives next = 10 and a
            // jump back to 0.
            jumpToFrame(0);
        } else {
            // The frame number is set before the controls run, and the objects are placed before
            // the frame's scripts are queued.
            b->mnFrame = next;
            movie->doFrameControls(&b->mDisplayList, this, static_cast<int>(next));
            // The field is negative only while the scripts are being queued, then holds the frame
            // number: for frame 5 it is -5, then 5.
            b->mnGotoAnded = -next;
            movie->queueFrameActions(this, static_cast<int>(next));
            b->mnGotoAnded = next;
        }
    }
    // On the tick that still carries the just-loaded flag, a nested clip gets its load event but
    // not enterFrame; an animation instance gets both, enterFrame first.
    if ((!justLoaded || IsAnimationInst()) && HasEvent(kFytEventEnterFrame))
        queueClipEvents(kFytEventEnterFrame, 0, true);
    if (justLoaded) {
        if (HasEvent(kFytEventLoad)) queueClipEvents(kFytEventLoad, 0, true);
        b->mnFlagWord &= ~FytCharacterSpriteInstBase::kJustLoaded;
    }
    // Children tick after the clip's own frame has been applied, so those placed by that frame are
    // included in this pass.
    const bool childrenDirty = b->mDisplayList.tick(FytAnimLevel_ALL, false);
    // An enterFrame handler keeps the clip dirty for good. A playing clip with several frames
    // keeps the mark it came in with, and a stopped or one-frame clip depends on its children.
    if (HasEvent(kFytEventEnterFrame))
        SetBit(kDirty, true);
    else if (!b->GetIsPlaying() || movie->nFrames == 1)
        SetBit(kDirty, childrenDirty);
    // The result is read before Release, which may drop the last reference to the clip.
    const bool dirty = GetDirty();
    Release();
    return dirty;
}

void FytCIH::jumpToFrame(int nTargetFrame)
{
    FytCharacterSpriteInstBase* b = IsTimeline() ? GetSpriteInstBase() : nullptr;
    const FytMovie* movie = b ? FytTimelineMovie(this) : nullptr;
    // Frames count from 0. A target out of range, or the frame already shown, is ignored, so its
    // scripts aren't queued again.
    if (!movie || getVtblIndex() == FytVFT_CIHNone || nTargetFrame < 0 || nTargetFrame >= movie->nFrames ||
        nTargetFrame == b->mnFrame)
        return;
    // A step to the next frame only needs that frame's controls, applied directly to the live
    // list.
    if (nTargetFrame == b->mnFrame + 1) {
        b->mnFrame = nTargetFrame;
        movie->doFrameControls(&b->mDisplayList, this, nTargetFrame);
    } else {
        FytNativeHash* hash = GetNativeHash();
        FytPseudoDisplayList scratch(this);
        const long old = b->mnFrame;
        // Other jumps collect the result in a scratch list and merge it once. Forward from 3 to 7
        // replays frames 3 to 7; back from 7 to 3 replays 0 to 3, since earlier frames can't be
        // undone.
        long from = b->GetJustLoaded() ? 0 : b->mnFrame;
        if (from >= nTargetFrame || from < 0) from = 0;
        for (long f = from; f <= nTargetFrame && f < movie->nFrames; ++f)
            movie->DoTemporaryFrameControls(&scratch, static_cast<int>(f));
        b->mnFrame = nTargetFrame;
        // The merge needs to know the direction, which is why the old frame was saved before
        // mnFrame was overwritten.
        b->mDisplayList.mergeState(&scratch, hash, nTargetFrame > old);
    }
    b->mnGotoAnded = b->mnFrame;
    // Only the target frame's scripts are queued; those of the frames replayed on the way are not.
    movie->queueFrameActions(this, static_cast<int>(b->mnFrame));
}

void FytCIH::gotoState(uint32_t state)
{
    if (GetKind() != FytCharacterType_Button) return;
    auto* button = static_cast<FytCharacterButtonInst*>(mpCharacterInst);
    // Returning early for the current state keeps its children; any real change clears the list
    // and places them anew.
    if (button->mnState == state) return;
    button->mnState = state;
    button->mDisplayList.clear(false);
    const auto* c = reinterpret_cast<const FytCharacterButton*>(button->GetCharacterConst());
    if (!c) return;
    int depth = 0;
    for (int32_t i = 0; i < c->nButtonRecords; ++i) {
        const FytCharacterButtonRecord& r = c->aButtonRecords[i];
        // Depth counts skipped records too, so each record has the same depth in every state: if
        // the second of three doesn't match, the others are placed at depths 0 and 2.
        ++depth;
        if (!(r.eStates & state) || !r.pCharacter) continue;
        FytCXForm cxform;
        cxform.FytFloatArrayCXFormCopy(&r.cxform);
        const QxStringC noName;
        button->mDisplayList.placeObject(nullptr, depth - 1, r.pCharacter, &noName, this, 0, -1, &cxform, &r.matrix,
                                         nullptr, 0.0f, nullptr, -1, 0, nullptr);
    }
}

void FytCIH::AssociateInstToClass()
{
    const FytCharacterSpriteInstBase* sprite = GetSpriteInstBase();
    if (!sprite || sprite->GetCreatedDynamic()) return;
    FytNativeHash* hash = mpCharacterInst->EnsureNativeHash(8);
    auto* prototype = hash ? new FytPrototype() : nullptr;
    if (!prototype) return;
    hash->SetPrototype(prototype);
    // This is the default chain. It is replaced below if a class is registered under the clip's
    // export name.
    if (gpGlobalMovieclipPrototype) hash->Set__Proto__(gpGlobalMovieclipPrototype);

    const FytCharacter* character = mpCharacterInst->GetCharacterConst();
    const FytCharacterAnimation* main = character ? character->pParentAnim : nullptr;
    if (!main || !gpObjRegistrationHash) return;
    for (int32_t e = 0; e < main->nExports; ++e) {
        const FytExport& x = main->aExports[e];
        // Export ids may be negative, and the magnitude is the index into the character table: -12
        // and 12 name the same entry.
        const int32_t id = x.nID < 0 ? -x.nID : x.nID;
        if (id >= main->nCharacters || main->apCharacters[id] != character) continue;
        const QxStringC name(x.szName);
        FytValue* cls = gpObjRegistrationHash->Lookup(&name);
        if (cls && cls->getIsDefined()) {
            FytNativeHash* classHash = cls->GetNativeHashVirtual();
            if (classHash && classHash->mpPrototype && classHash->mpPrototype->getIsDefined())
                hash->Set__Proto__(classHash->mpPrototype);
            // The constructor may remove the clip or replace the registered class, so both are
            // held until the work below is finished.
            AddRef();
            cls->AddRef();
            // In the old order the clip takes its first tick before the constructor. In the new
            // order tick itself advances a just-loaded clip, even one that isn't playing.
            if (!gFytInitParms.bUseNewClassInitOrder) tick();
            SetHasClass(1);
            FytActionInterpreter& in = gFytActionInterpreter;
            FytActionSetup setup;
            void* token = in.PrepareForExecution(&setup);
            in.withStack.push(this);
            in.createdObjectsStack.push(this);
            SetBit(kInCtor, true);
            // The stack height is noted so that whatever the constructor call leaves behind, such
            // as its result, can be popped afterwards.
            const long height = in.stackCount();
            in.callFunction(this, cls, 0, nullptr, nullptr, false);
            SetBit(kInCtor, false);
            in.createdObjectsStack.pop();
            in.withStack.pop();
            in.stackSafePop(in.stackCount() - height);
            in.CleanupAfterExecution(token, &setup);
            cls->Release();
            // Handlers are looked for after the constructor, which may have added them to the
            // clip.
            const bool input = FindAndSetEvents();
            FytAnimationTarget* target = FytSimAnimationTarget();
            if (input && target && !target->mInputSet.has(this)) target->mInputSet.add(this);
            Release();
        }
        // The first export that matches the character ends the search, whether or not a class was
        // registered for it.
        return;
    }
}
