// Playing a timeline's stored frames: the controls of a frame applied to a
// display list or to a frame jump's scratch list, a frame's actions run or
// queued, labels, and the init actions and class definitions that run once
// per load of a movie.
#include <cstring>

#include "fyt/FytActionInterpreter.h"
#include "fyt/FytUserFunctions.h"
#include "fyt/movie/FytFile.h"
#include "fyt/movie/FytMovieFormat.h"
#include "fyt/movie/FytTarget.h"
#include "fyt/scene/FytAnimationTarget.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytCharacterInst.h"
#include "fyt/scene/FytDisplayList.h"
#include "fyt/scene/FytPseudoDisplayList.h"
#include "fyt/value/FytNativeHash.h"

namespace {

// Runs an init-action stream in the clip with the interpreter's init flag set.
void FytRunInitStream(const unsigned char* stream, FytCIH* clip)
{
    FytActionInterpreter& in = gFytActionInterpreter;
    in.bRunningInitActions = FytActionInterpreter::ENABLE_AGGRESIVE_ZOMBIE_CLEANUP;
    FytRunClipStream(stream, clip);
    in.bRunningInitActions = false;
}

// Sprites and animations are the two types with a timeline. Others give null, which FytInFrames
// turns down, so callers need no test of their own.
const FytMovie* FytTimelineOf(const FytCharacter* c)
{
    if (!c) return nullptr;
    if (c->eType == FytCharacterType_Sprite) return &reinterpret_cast<const FytCharacterSprite*>(c)->movie;
    if (c->eType == FytCharacterType_Animation) return &reinterpret_cast<const FytCharacterAnimation*>(c)->movie;
    return nullptr;
}

bool FytInFrames(const FytMovie* m, int frame) { return m && frame >= 0 && frame < m->nFrames && m->aFrames; }

// Searches frame 0 only. An action that has run holds a negated ID, so once sprite 7's action is
// marked -7, a search for 7 passes over it.
FytControlDoInitAction* FytFirstInitAction(const FytMovie& m, long spriteId)
{
    if (!FytInFrames(&m, 0)) return nullptr;
    const FytFrame& f = m.aFrames[0];
    for (int32_t i = 0; i < f.nControls; ++i) {
        if (f.apControls[i]->eType != FytControlType_DoInitAction) continue;
        auto* init = reinterpret_cast<FytControlDoInitAction*>(f.apControls[i]);
        if (init->nSpriteID == spriteId) return init;
    }
    return nullptr;
}

// A PlaceObject3 record carries a whole PlaceObject2 record inside it, so callers can treat both
// alike. Any other control gives null.
const FytControlPlaceObject2* FytPlaceOf(const FytControl* c)
{
    if (c->eType == FytControlType_PlaceObject3) return &reinterpret_cast<const FytControlPlaceObject3*>(c)->place;
    return c->eType == FytControlType_PlaceObject2 ? reinterpret_cast<const FytControlPlaceObject2*>(c) : nullptr;
}

}  // namespace

void FytMovie::doFrameControls(FytDisplayList* list, FytCIH* clip, int frame) const
{
    if (!FytInFrames(this, frame) || !list) return;
    const FytFrame& f = aFrames[frame];
    // Init actions get a pass of their own ahead of the other controls, so the scripts they run
    // are done before this frame places anything.
    for (int32_t i = 0; i < f.nControls; ++i) {
        if (f.apControls[i]->eType != FytControlType_DoInitAction) continue;
        auto* init = reinterpret_cast<FytControlDoInitAction*>(f.apControls[i]);
        // A negative ID marks an action that has run since the movie was loaded or
        // ResetInitIndicators was called. This keeps a looping timeline from running it again.
        if (init->nSpriteID < 0) continue;
        FytRunInitStream(init->actions, clip);
        init->nSpriteID = -init->nSpriteID;
    }
    for (int32_t i = 0; i < f.nControls; ++i) {
        FytControl* c = f.apControls[i];
        switch (c->eType) {
        case FytControlType_BackgroundColour:
            // The first background colour wins while gbBackgroundColorSet stays true. The flag is
            // set even when the host gave no callback.
            if (!gbBackgroundColorSet) {
                if (gFytFuncs.pfnSetBackgroundColour)
                    gFytFuncs.pfnSetBackgroundColour(static_cast<unsigned>(reinterpret_cast<FytControlWord*>(c)->nValue));
                gbBackgroundColorSet = true;
            }
            break;
        case FytControlType_PlaceObject2:
        case FytControlType_PlaceObject3: {
            const FytControlPlaceObject2* place = FytPlaceOf(c);
            const FytCharacter* own = clip && clip->GetCharacterInst() ? clip->GetCharacterInst()->GetCharacterConst() : nullptr;
            // The placed character's init actions run before placeObject puts it in the list. An
            // ID of -1 needs no test here, since ExecuteInitActions then does nothing.
            if (own && own->pParentAnim) own->pParentAnim->ExecuteInitActions(clip, place->nCharacterID);
            // An ID of -1 means that the control names no character, so there is no file to bind.
            if (place->nCharacterID != -1)
                FytBindCharacterFile(FytCharacterOfId(clip, place->nCharacterID), clip, place->nCharacterID);
            if (c->eType == FytControlType_PlaceObject3)
                list->placeObject(reinterpret_cast<const FytControlPlaceObject3*>(c), clip);
            else
                list->placeObject(place, clip);
            break;
        }
        case FytControlType_RemoveObject2: list->removeObject(reinterpret_cast<const FytControlWord*>(c)); break;
        case FytControlType_StartSound: {
            const auto* sound = reinterpret_cast<const FytCharacterSound*>(
                FytCharacterOfId(clip, reinterpret_cast<FytControlWord*>(c)->nValue));
            // The ID comes from the control and could name another kind of character, so the type
            // is checked before zID is read as a sound.
            if (sound && sound->base.eType == FytCharacterType_Sound && gFytFuncs.pfnStartSound)
                gFytFuncs.pfnStartSound(sound->zID, nullptr);
            break;
        }
        default: break;
        }
    }
}

// Records what a frame would do in the scratch list without running scripts or making instances.
// Entries point into the stored controls and copy neither matrices nor colour transforms, so the
// movie image must outlive the list.
void FytMovie::DoTemporaryFrameControls(FytPseudoDisplayList* list, int frame) const
{
    if (!FytInFrames(this, frame) || !list) return;
    const FytFrame& f = aFrames[frame];
    for (int32_t i = 0; i < f.nControls; ++i) {
        FytControl* c = f.apControls[i];
        if (const FytControlPlaceObject2* place = FytPlaceOf(c)) {
            const auto* place3 = c->eType == FytControlType_PlaceObject3 ? reinterpret_cast<const FytControlPlaceObject3*>(c) : nullptr;
            FytPseudoCIH_t* entry = nullptr;
            list->FindInst(place->nDepth, nullptr, &entry);
            // A control without a character changes the place entry already at its depth. If
            // character 9 was recorded at depth 4 with a matrix, a later control with ID -1 at
            // depth 4 and only a colour transform keeps both and adds the colour. With no entry
            // there, or one that is a removal, a new entry without a character is made.
            const bool merge = entry && entry->IsPlace() && place->nCharacterID == -1;
            if (!merge) {
                entry = FytPseudoCIH_t::Create(c, place->nDepth);
                // When no entry can be made, this control is skipped and the rest of the frame
                // goes on.
                if (!entry) continue;
                entry->pControlInfo2->pCharacter =
                    place->nCharacterID == -1 ? nullptr : FytCharacterOfId(list->pParentCIH, place->nCharacterID);
                // Only a new entry takes the frame number and clip depth. A merge keeps those of
                // the control that made the entry.
                entry->pControlInfo2->SetFrameAndClipDepth(frame, place->nClipDepth);
            }
            FytPseudoData2T* data = entry->pControlInfo2;
            const uint32_t flags = place->eFlags;
            auto* control = const_cast<FytControlPlaceObject2*>(place);
            // A field is replaced only when the control's flag says it carries one, so in a merge
            // the earlier values of the others remain.
            if (flags & FytPlaceObjectFlags_Matrix) data->matrix = &control->matrix;
            if (flags & FytPlaceObjectFlags_CXForm) data->ncxform = &control->ncxform;
            if (flags & FytPlaceObjectFlags_Actions) data->pActions = control->pActions;
            if (flags & FytPlaceObjectFlags_Ratio) data->fRatio = control->fRatio;
            // Blend mode and filters are stored in pControlInfo3, so a PlaceObject3 merged into an
            // entry that is not IsPlace3 leaves them out.
            if (place3 && entry->IsPlace3()) {
                // A blend mode of -1 means no change.
                if (place3->nBlendMode != -1) entry->pControlInfo3->nBlendMode = place3->nBlendMode;
                if (place3->nNumFilters && place3->ppFilters) {
                    entry->pControlInfo3->nNumFilters = place3->nNumFilters;
                    entry->pControlInfo3->ppFilters = place3->ppFilters;
                }
            }
            // The flags add up over merged controls, so the entry ends up listing each field that
            // one of them set.
            data->eFlags |= flags;
            // A merged entry was found in the list and is already there.
            if (!merge) list->Insert(entry);
        } else if (c->eType == FytControlType_RemoveObject2) {
            // A removal is recorded as an entry at its depth, not carried out. A later control
            // with ID -1 at that depth then finds an entry that is no place and doesn't merge with
            // it.
            if (FytPseudoCIH_t* entry = FytPseudoCIH_t::Create(c, reinterpret_cast<FytControlWord*>(c)->nValue))
                list->Insert(entry);
        } else if (c->eType == FytControlType_StartSound && frame == 0 && list->pParentCIH) {
            // Only frame 0 starts its sounds in this pass, and only when the list has a parent
            // clip. Sounds of the other frames a jump goes through stay silent.
            const auto* sound = reinterpret_cast<const FytCharacterSound*>(
                FytCharacterOfId(list->pParentCIH, reinterpret_cast<FytControlWord*>(c)->nValue));
            if (sound && sound->base.eType == FytCharacterType_Sound && gFytFuncs.pfnStartSound)
                gFytFuncs.pfnStartSound(sound->zID, nullptr);
        }
    }
}

// Runs the frame's action streams at once, in stored order. queueFrameActions walks the same
// controls but leaves the running for later.
void FytMovie::runFrameActions(FytCIH* clip, int frame) const
{
    if (!FytInFrames(this, frame)) return;
    const FytFrame& f = aFrames[frame];
    for (int32_t i = 0; i < f.nControls; ++i)
        if (f.apControls[i]->eType == FytControlType_DoAction)
            FytRunClipStream(reinterpret_cast<FytControlDoAction*>(f.apControls[i])->actions, clip);
}

// Does nothing when there is no animation target or it has no action pool.
void FytMovie::queueFrameActions(FytCIH* clip, int frame) const
{
    FytAnimationTarget* target = FytSimAnimationTarget();
    if (!FytInFrames(this, frame) || !target || !target->mpFytActionPool) return;
    const FytFrame& f = aFrames[frame];
    // Actions are added at the back of the pool, which keeps them in the order of the frame's
    // controls.
    for (int32_t i = 0; i < f.nControls; ++i)
        if (f.apControls[i]->eType == FytControlType_DoAction)
            target->mpFytActionPool->AddActionBack(reinterpret_cast<FytControlDoAction*>(f.apControls[i])->actions,
                                                   clip, 0);
}

// Gives -1 for a null label, a movie without labels or a name that isn't among them. FytInFrames
// refuses a negative frame, so the answer can't play one by mistake.
int FytMovie::labelToFrame(const QxStringC* label) const
{
    if (!label || !phLabels) return -1;
    FytValue* v = phLabels->Lookup(label);
    return v ? v->toInteger() : -1;
}

// ---- init actions and class definitions

void FytCharacterAnimation::ExecuteInitActions(FytCIH* clip, long id)
{
    FytCharacterAnimation* movie = this;
    const long import = id >= 0 ? IsImport(static_cast<int>(id)) : -1;
    if (import >= 0) {
        // An import is handled in the movie that exports it: slot 5 here may be character 20
        // there, and from this point both id and movie refer to the other one. If the export isn't
        // found, id becomes -1 and nothing below runs.
        id = GetIDFromImportFile(import);
        // An id other than -1 proves that the import has a file, since GetIDFromImportFile found
        // the export through it.
        FytCharacterAnimation* other = id != -1 ? aImports[import].file->GetMainCharacter() : nullptr;
        if (other) movie = other;
    }
    // The sprites the character places in its first frame run theirs first.
    const FytCharacter* character = id >= 0 && id < movie->nCharacters ? movie->apCharacters[id] : nullptr;
    const FytMovie* timeline = FytTimelineOf(character);
    if (FytInFrames(timeline, 0)) {
        const FytFrame& f = timeline->aFrames[0];
        // This goes one level deep. ExecuteInitAction doesn't look into the first frames of the
        // sprites placed here.
        for (int32_t i = 0; i < f.nControls; ++i) {
            const FytControlPlaceObject2* place = FytPlaceOf(f.apControls[i]);
            if (place && place->nCharacterID != -1) movie->ExecuteInitAction(clip, place->nCharacterID);
        }
    }
    if (id != -1) movie->ExecuteInitAction(clip, id);
}

void FytCharacterAnimation::ExecuteInitAction(FytCIH* clip, long id)
{
    // Negative IDs are turned away before the search, because -7 would match the mark of sprite
    // 7's action that has already run.
    FytControlDoInitAction* init = id >= 0 ? FytFirstInitAction(movie, id) : nullptr;
    if (!init) return;
    // The movie's exported classes are defined before the first init action runs, so its script
    // can use them. Later calls end at the first export with a negated ID.
    ExportClassDefinitionAssets(clip);
    FytRunInitStream(init->actions, clip);
    // The negated ID is the only record that the action has run; FytFirstInitAction and
    // doFrameControls both pass over it afterwards.
    init->nSpriteID = -init->nSpriteID;
}

void FytCharacterAnimation::ExportClassDefinitionAssets(FytCIH* clip)
{
    for (int32_t e = 0; e < nExports; ++e) {
        FytExport& x = aExports[e];
        if (x.nID < 0) return;  // the definitions were exported already
        // Only exports whose names contain "__Packages." are treated as classes. The others are
        // skipped and keep their positive IDs.
        if (!x.szName || !std::strstr(x.szName, "__Packages.")) continue;
        if (FytControlDoInitAction* init = FytFirstInitAction(movie, x.nID)) FytRunInitStream(init->actions, clip);
        // The sign marks the class as exported even when it had no init action. Code that uses an
        // export's ID as an index, such as FindExport, must take the sign off first.
        x.nID = -x.nID;
    }
}

// Takes off both kinds of mark, on init actions and on exports, so that a movie started again
// defines its classes and runs its init actions anew. The walk includes slot 0, whose first frame
// is the one FytFirstInitAction searches.
void FytCharacterAnimation::ResetInitIndicators()
{
    for (int32_t i = 0; i < nCharacters; ++i) {
        const FytMovie* timeline = apCharacters ? FytTimelineOf(apCharacters[i]) : nullptr;
        if (!FytInFrames(timeline, 0)) continue;
        // Every init action that ran is armed again, not only the first.
        const FytFrame& f = timeline->aFrames[0];
        for (int32_t k = 0; k < f.nControls; ++k) {
            if (f.apControls[k]->eType != FytControlType_DoInitAction) continue;
            auto* init = reinterpret_cast<FytControlDoInitAction*>(f.apControls[k]);
            if (init->nSpriteID < 0) init->nSpriteID = -init->nSpriteID;
        }
    }
    for (int32_t e = 0; e < nExports; ++e)
        if (aExports[e].nID < 0) aExports[e].nID = -aExports[e].nID;
}

void FytCharacterAnimation::ClearCharacterList()
{
    // Starts at 1 because slot 0 is the movie's own main character, which is not counted as a user
    // of itself.
    for (int32_t i = 1; apCharacters && i < nCharacters; ++i) {
        FytCharacter* c = apCharacters[i];
        if (c && c->eType != FytCharacterType_Animation) c->ReleaseCharacterReference();
    }
}

void FytCharacterAnimation::IncCharacterList(const FytSharedPtr<FytFile>& file)
{
    for (int32_t i = 1; apCharacters && i < nCharacters; ++i) {
        FytCharacter* c = apCharacters[i];
        if (!c) continue;
        // A character that already has a file keeps it. An import got its exporting movie's file
        // in Link, and replacing that would drop the hold on the image it lives in.
        if (!c->m_pAnimFile) c->m_pAnimFile = file;
        // The count decides how long that file is held: when it returns to zero,
        // ReleaseCharacterReference lets the file go.
        c->AddCharacterReference();
    }
}
