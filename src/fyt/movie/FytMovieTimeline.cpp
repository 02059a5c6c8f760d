// Relocating one timeline: its frames, their controls, the streams those
// hold and the frame-label hash.
#include "fyt/movie/FytActionStream.h"
#include "fyt/movie/FytMovieFormat.h"
#include "fyt/render/FytFilter.h"
#include "fyt/value/FytNativeHash.h"
#include "fyt/value/FytPrimitives.h"

// The gradient filters hold two offsets of their own.
static void FytRelocateFilterFields(FytFilter* filter, unsigned char* pBase, bool unresolve)
{
    // Gradient glow and gradient bevel filters both go through the gradient glow functions, so the
    // two offsets are handled alike for either kind. A filter with another ID is left untouched
    // here.
    if (filter->mnFilterID != FytFilterID_GradientGlow && filter->mnFilterID != FytFilterID_GradientBevel) return;
    if (unresolve)
        FytFilterGradientGlow::Unresolve(filter, pBase);
    else
        FytFilterGradientGlow::Resolve(filter, pBase);
}

// Works from the outside in, because each pointer has to be relocated before it can be followed:
// first the set, then its array of blocks, then each block's stream. pnCount is handed to every
// stream in turn, so it runs on from one block to the next.
static void FytResolveEventActions(FytControlPlaceObject2* place, unsigned char* pBase, FytConstFile* constFile,
                                   long* pnCount)
{
    place->szName = FytResolve(place->szName, pBase);
    place->pActions = FytResolve(place->pActions, pBase);
    FytEventActionSet* set = place->pActions;
    // A placement without event actions ends here, with its name already relocated.
    if (!set) return;
    set->aEventActions = FytResolve(set->aEventActions, pBase);
    for (int32_t i = 0; i < set->nEventActions; ++i) {
        FytEventActionBlock& block = set->aEventActions[i];
        block.actions = FytResolve(block.actions, pBase);
        resolveStream(block.actions, pBase, constFile, pnCount);
    }
}

// Undoes FytResolveEventActions from the inside out. The set and its array must still be real
// pointers while the blocks are walked, so each pointer is turned back only after everything
// reached through it. The blocks keep their ascending order, so pnCount passes through the streams
// in the same sequence as on the way in.
static void FytUnresolveEventActions(FytControlPlaceObject2* place, unsigned char* pBase, long* pnCount)
{
    if (FytEventActionSet* set = place->pActions) {
        for (int32_t i = 0; i < set->nEventActions; ++i) {
            FytEventActionBlock& block = set->aEventActions[i];
            unresolveStream(block.actions, pBase, pnCount);
            block.actions = FytUnResolve(block.actions, pBase);
        }
        set->aEventActions = FytUnResolve(set->aEventActions, pBase);
    }
    place->pActions = FytUnResolve(place->pActions, pBase);
    place->szName = FytUnResolve(place->szName, pBase);
}

// Relocates the tree top down: the frame array, each frame's control array, each control, then the
// fields its type holds. The constant index is shared by all the streams, in frame order and then
// control order, so changing the walk changes which index a stream starts from.
void FytMovie::resolve(unsigned char* pBase, FytConstFile* pConstFile, long* pnCurrentConstantIndex)
{
    // Made new on every resolve and deleted by unresolve, so the two calls have to be paired.
    phLabels = new FytNativeHash(2);
    aFrames = FytResolve(aFrames, pBase);
    for (int32_t f = 0; f < nFrames; ++f) {
        FytFrame& frame = aFrames[f];
        frame.apControls = FytResolve(frame.apControls, pBase);
        for (int32_t c = 0; c < frame.nControls; ++c) {
            // The relocated pointer is written back to the slot as well as kept in the local,
            // since unresolve later reads the control from that slot. eType can be read only after
            // this.
            FytControl* control = frame.apControls[c] = FytResolve(frame.apControls[c], pBase);
            switch (control->eType) {
            case FytControlType_DoAction: {
                auto* r = reinterpret_cast<FytControlDoAction*>(control);
                r->actions = FytResolve(r->actions, pBase);
                resolveStream(r->actions, pBase, pConstFile, pnCurrentConstantIndex);
                break;
            }
            case FytControlType_DoInitAction: {
                auto* r = reinterpret_cast<FytControlDoInitAction*>(control);
                r->actions = FytResolve(r->actions, pBase);
                resolveStream(r->actions, pBase, pConstFile, pnCurrentConstantIndex);
                break;
            }
            case FytControlType_PlaceObject2:
                FytResolveEventActions(reinterpret_cast<FytControlPlaceObject2*>(control), pBase, pConstFile,
                                       pnCurrentConstantIndex);
                break;
            case FytControlType_PlaceObject3: {
                auto* r = reinterpret_cast<FytControlPlaceObject3*>(control);
                // This record holds a whole PlaceObject2 part, so its name and event actions take
                // the same path as a plain placement. Only the filters are extra.
                FytResolveEventActions(&r->place, pBase, pConstFile, pnCurrentConstantIndex);
                r->ppFilters = FytResolve(r->ppFilters, pBase);
                for (uint32_t i = 0; i < r->nNumFilters; ++i) {
                    // Three levels for the filters: the array, each entry in it, then the offsets
                    // inside a gradient filter. Each level is read through the one before it.
                    r->ppFilters[i] = FytResolve(r->ppFilters[i], pBase);
                    FytRelocateFilterFields(r->ppFilters[i], pBase, false);
                }
                break;
            }
            case FytControlType_FrameLabel: {
                auto* r = reinterpret_cast<FytControlFrameLabel*>(control);
                r->szLabel = FytResolve(r->szLabel, pBase);
                // The key is built after szLabel is relocated, because the text is read through
                // that pointer. The value is the zero-based frame index: a label on the third
                // frame is stored as 2.
                const QxStringC label(r->szLabel);
                if (phLabels) phLabels->Set(&label, FytInteger::Create(f));  // a later frame of that label replaces it
                break;
            }
            default: break;
            }
        }
    }
}

// Mirror of resolve, working from the leaves up: once a pointer has become an offset again,
// nothing below it can be reached. Frames and controls are still visited in ascending order, so
// the constant index meets the streams in the same order as in resolve.
void FytMovie::unresolve(unsigned char* pBase, long* pnCurrentConstantIndex)
{
    for (int32_t f = 0; f < nFrames; ++f) {
        FytFrame& frame = aFrames[f];
        for (int32_t c = 0; c < frame.nControls; ++c) {
            FytControl* control = frame.apControls[c];
            switch (control->eType) {
            case FytControlType_DoAction: {
                auto* r = reinterpret_cast<FytControlDoAction*>(control);
                // The stream is handled while its pointer is still valid; the pointer itself goes
                // back to an offset on the next line.
                unresolveStream(r->actions, pBase, pnCurrentConstantIndex);
                r->actions = FytUnResolve(r->actions, pBase);
                break;
            }
            case FytControlType_FrameLabel: {
                auto* r = reinterpret_cast<FytControlFrameLabel*>(control);
                r->szLabel = FytUnResolve(r->szLabel, pBase);
                break;
            }
            case FytControlType_PlaceObject2:
                FytUnresolveEventActions(reinterpret_cast<FytControlPlaceObject2*>(control), pBase,
                                         pnCurrentConstantIndex);
                break;
            case FytControlType_PlaceObject3: {
                auto* r = reinterpret_cast<FytControlPlaceObject3*>(control);
                FytUnresolveEventActions(&r->place, pBase, pnCurrentConstantIndex);
                for (uint32_t i = 0; i < r->nNumFilters; ++i) {
                    // The gradient offsets are inside the filter, so they go first, then the entry
                    // that points to the filter, and the array after the loop.
                    FytRelocateFilterFields(r->ppFilters[i], pBase, true);
                    r->ppFilters[i] = FytUnResolve(r->ppFilters[i], pBase);
                }
                r->ppFilters = FytUnResolve(r->ppFilters, pBase);
                break;
            }
            case FytControlType_DoInitAction: {
                auto* r = reinterpret_cast<FytControlDoInitAction*>(control);
                unresolveStream(r->actions, pBase, pnCurrentConstantIndex);
                r->actions = FytUnResolve(r->actions, pBase);
                // A negative sprite ID is turned positive, so -7 is left as 7, while an ID that is
                // already positive stays. Resolve has no matching step.
                if (r->nSpriteID < 0) r->nSpriteID = -r->nSpriteID;
                break;
            }
            default: break;
            }
            // Done after the switch, because the cases work through the control's real pointer.
            // Control types without a case have just this slot converted.
            frame.apControls[c] = FytUnResolve(control, pBase);
        }
        frame.apControls = FytUnResolve(frame.apControls, pBase);
    }
    aFrames = FytUnResolve(aFrames, pBase);
    delete phLabels;  // drops the label values' references
    phLabels = nullptr;
}
