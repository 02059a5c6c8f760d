// Animation handles: the binding of an animated prop's spawner to the world
// animation that moves it, found by the spawner's unique id.
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "events/EventSequencerEngine.h"
#include "world/PropModels.h"
#include "world/Props.h"

namespace {
// The live handles by id; never more than AnimHandle::kMaxHandles.
struct HandleSlot {
    unsigned int id;
    Props::AnimHandle* handle;
};
// Only the first sNumInstances entries are live; those after them may hold stale pointers.
HandleSlot sInstances[Props::AnimHandle::kMaxHandles];
int sNumInstances = 0;
}  // namespace

namespace Props {

AnimHandle::AnimHandle(unsigned int id) : mID(id)
{
    // Does not check for room or for a duplicate id; Lock does both before it creates a handle.
    sInstances[sNumInstances++] = {id, this};
}

AnimHandle::~AnimHandle()
{
    int i = 0;
    while (i < sNumInstances && sInstances[i].id != mID) ++i;
    bAssertMsg(i < sNumInstances, "iter!=mInstances.end()");
    // The last entry fills the gap, so order is not kept: removing A from A, B, C leaves C, B.
    sInstances[i] = sInstances[--sNumInstances];
}

AnimHandle* AnimHandle::Find(unsigned int id)
{
    for (int i = 0; i < sNumInstances; ++i) {
        if (sInstances[i].id == id) return sInstances[i].handle;
    }
    return nullptr;
}

// Finds or makes the handle of the id and binds the sides that are given; a null side leaves the
// present binding alone. Returns null for id 0, or when a new handle is needed and the table is
// full.
AnimHandle* AnimHandle::Lock(unsigned int id, Spawner* spawner, IAnimator* animator)
{
    if (id == 0) return nullptr;
    bAssertMsg(animator != nullptr || spawner != nullptr, "animator||spawner");
    AnimHandle* handle = Find(id);
    if (handle == nullptr) {
        if (sNumInstances >= kMaxHandles) return nullptr;
        handle = new (kMemCategory_Physics, "Props::AnimHandle", 0) AnimHandle(id);
    }
    if (animator != nullptr) handle->mAnimator = animator;
    if (spawner != nullptr) handle->mSpawner = spawner;
    return handle;
}

void AnimHandle::ReleaseAnimator()
{
    mAnimator = nullptr;
    // The handle lives as long as either side is bound. The side that lets go last deletes it, so
    // the caller must not use the handle afterwards.
    if (mSpawner == nullptr) delete this;
}

void AnimHandle::ReleaseSpawner()
{
    mSpawner = nullptr;
    if (mAnimator == nullptr) delete this;
}

void AnimHandle::FireEventTags(const unsigned int* tags, unsigned int count)
{
    // Tags are dropped silently while there is no spawner, model or sequencer to receive them.
    if (mSpawner == nullptr || mSpawner->mSimModel == nullptr || tags == nullptr || count == 0) return;
    IModel* model = static_cast<IModel*>(mSpawner->mSimModel);
    EventSequencer::IEngine* sequencer = model->GetEventSequencer();
    if (sequencer == nullptr) return;
    for (unsigned int i = 0; i < count; ++i) sequencer->FireEventTag(EventSys::Hash32(tags[i]), nullptr);
}

AnimHandle* SetAnimator(unsigned int id, IAnimator* animator)
{
    bAssertMsg(animator != nullptr, "ianimator");
    // Either side may come first: this joins the handle the spawner made, or makes one for the
    // spawner to join.
    return AnimHandle::Lock(id, nullptr, animator);
}

}  // namespace Props
