// A live patch: parameter lookup, its controllers in order, and its list.
#include "audio/controller/ControllerSystem.h"

#include <cstring>

#include "core/qx/QxAllocator.h"

namespace qv { namespace audio { namespace controller {

namespace {
// Calls fn(controller, entry, descriptor) for each controller in order.
template <typename Fn>
void ForEachController(const Patch* patch, Fn fn)
{
    // Entries and controllers are stepped in lockstep, so the n-th controller is paired with the
    // n-th entry, whose registryIndex picks the descriptor. The chain closes with an element whose
    // offset is 0; fn is not called for that one.
    PatchControllerBinary* entry = patch->mpPatchControllerBinary;
    for (Controller* c = patch->mpControllers; c && c->mOffsetToNextController != 0; c = c->Next()) {
        fn(c, patch->mpSystem->mControllerDescriptor[entry->registryIndex]);
        entry = entry->Next();
    }
}
}  // namespace

void PatchList::Append(Patch* patch)
{
    patch->mLink.pnext = nullptr;
    patch->mLink.pprev = ptail;
    if (ptail) ptail->mLink.pnext = patch;
    else phead = patch;
    ptail = patch;
}

// The patch must be in this list: a null pprev is taken to mean it is the head and a null pnext
// that it is the tail.
void PatchList::Remove(Patch* patch)
{
    if (patch->mLink.pprev) patch->mLink.pprev->mLink.pnext = patch->mLink.pnext;
    else phead = patch->mLink.pnext;
    if (patch->mLink.pnext) patch->mLink.pnext->mLink.pprev = patch->mLink.pprev;
    else ptail = patch->mLink.pprev;
    patch->mLink = PatchLink();
}

Error Patch::GetParameterHandle(const char* name, Type type, ParameterHandle& handle) const
{
    return mpSystem->GetParameterHandle(mpPatchHeaderBinary, name, type, handle);
}

Controller* Patch::GetController(Guid kind, const char* name) const
{
    Controller* found = nullptr;
    // The walk goes on after a match, but the test on found keeps the first one. Null comes back
    // when no controller has both the kind and the name.
    ForEachController(this, [&](Controller* c, const ControllerDescriptor& d) {
        if (!found && d.guid == kind && std::strcmp(d.pGetNameFn(c), name) == 0) found = c;
    });
    return found;
}

Error Patch::Construct()
{
    // Results of the construct functions are not collected: one controller that cannot be built
    // does not stop those after it.
    ForEachController(this, [this](Controller* c, const ControllerDescriptor& d) { d.pConstructFn(this, c); });
    mIsConstructed = 1;
    return ERROR_OK;
}

void Patch::Update()
{
    for (Controller* c = mpControllers; c && c->mOffsetToNextController != 0; c = c->Next())
        c->mpControllerUpdateFn(this, c);
}

// The patch leaves the list first, then its controllers are released while their memory still
// exists. Free comes last because the controllers sit in the patch's own block; nothing may touch
// the patch afterwards.
void Patch::Release()
{
    System* system = mpSystem;
    system->mPatchInstances.Remove(this);
    ForEachController(this, [this](Controller* c, const ControllerDescriptor& d) { d.pReleaseFn(this, c); });
    system->mpAllocator->Free(this, 0);
}

}}}  // namespace qv::audio::controller
