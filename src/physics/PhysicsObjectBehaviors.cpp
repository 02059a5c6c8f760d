// A physics object's behaviours: loading and releasing them by mechanic, and
// the run order they take their steps in.
#include "physics/Behavior.h"
#include "physics/PhysicsObject.h"

// ---- The run order ---------------------------------------------------------------

void PhysicsObject::Behaviors::Add(Behavior* behavior)
{
    const int priority = behavior->GetPriority();
    // Equal priorities are stepped over, which keeps them in loading order: with 1, 3, 3 in the
    // list, a new 3 goes last and a new 2 goes between the 1 and the first 3.
    List::iterator at = mList.begin();
    while (at != mList.end() && (*at)->GetPriority() <= priority) ++at;
    mList.insert(at, behavior);
    ++mCount;
}

void PhysicsObject::Behaviors::Remove(Behavior* behavior)
{
    List::iterator at = mList.begin();
    while (at != mList.end() && *at != behavior) ++at;
    if (at == mList.end()) bAssertFail("iter!=end()", "PhysicsObject", __LINE__);
    mList.erase(at);
    --mCount;
}

void PhysicsObject::Behaviors::Simulate(float dt)
{
    // A behaviour must not release itself from inside this call, because erasing the list node
    // being visited invalidates the loop's iterator.
    for (Behavior* b : mList) b->DoSimulate(dt);
}

void PhysicsObject::Behaviors::Changed(const UCrc32& mechanic)
{
    for (Behavior* b : mList) b->OnBehaviorChange(mechanic);
}

void PhysicsObject::Behaviors::Reset()
{
    for (Behavior* b : mList) b->Reset();
}

void PhysicsObject::Behaviors::OwnerAttached(IAttachable* other)
{
    for (Behavior* b : mList) b->OnOwnerAttached(other);
}

void PhysicsObject::Behaviors::OwnerDetached(IAttachable* other)
{
    for (Behavior* b : mList) b->OnOwnerDetached(other);
}

// ---- Loading by mechanic ---------------------------------------------------------------

Behavior* PhysicsObject::LoadBehavior(const UCrc32& mechanic, const UCrc32& signature, Sim::Param params)
{
    // A dying object takes no new behaviours.
    if (_mDirty) return nullptr;
    Mechanics::iterator it = mMechanics.find(mechanic.GetValue());
    // Asking again for the signature already loaded keeps the running behaviour and its state; the
    // new params are not used.
    if (it != mMechanics.end() && it->second && it->second->GetSignature() == signature) return it->second;
    // The old behaviour goes before the new one is built, so a null signature, or a build that
    // fails, leaves the mechanic empty.
    ReleaseBehavior(mechanic);
    if (signature == UCrc32::kNull) return nullptr;

    const BehaviorParams bp(params, this, signature, mechanic);
    Behavior* behavior = BuildElement(signature, bp);
    if (!behavior) return nullptr;
    mMechanics[mechanic.GetValue()] = behavior;
    mBehaviors.Add(behavior);
    // Sent only once map and run order both hold the behaviour, so that a handler looking the
    // mechanic up finds it.
    OnBehaviorChange(mechanic);
    return behavior;
}

void PhysicsObject::ReleaseBehavior(const UCrc32& mechanic)
{
    Mechanics::iterator it = mMechanics.find(mechanic.GetValue());
    if (it == mMechanics.end() || !it->second) return;
    Behavior* behavior = it->second;
    // Taken out of the run order before it is destroyed, so the list never holds a dead pointer.
    mBehaviors.Remove(behavior);
    DestroyElement(*behavior);
    mMechanics.erase(it);
    OnBehaviorChange(mechanic);
}

void PhysicsObject::ReleaseBehaviors()
{
    for (Mechanics::iterator it = mMechanics.begin(); it != mMechanics.end(); ++it) {
        Behavior* behavior = it->second;
        if (!behavior) continue;
        mBehaviors.Remove(behavior);
        DestroyElement(*behavior);
        // The entry is emptied rather than erased, which keeps the loop's iterator valid. Lookups
        // therefore treat a null entry like a missing one.
        it->second = nullptr;
        OnBehaviorChange(UCrc32(it->first));
    }
}

Behavior* PhysicsObject::FindBehavior(const UCrc32& mechanic) const
{
    Mechanics::const_iterator it = mMechanics.find(mechanic.GetValue());
    return it != mMechanics.end() ? it->second : nullptr;
}

bool PhysicsObject::IsBehaviorActive(const UCrc32& mechanic) const
{
    const Behavior* behavior = FindBehavior(mechanic);
    return behavior && !behavior->IsPaused();
}

void PhysicsObject::PauseBehavior(const UCrc32& mechanic, bool pause)
{
    if (Behavior* behavior = FindBehavior(mechanic)) behavior->Pause(pause);
}

bool PhysicsObject::ResetBehavior(const UCrc32& mechanic)
{
    Behavior* behavior = FindBehavior(mechanic);
    // False tells the caller that nothing is loaded for the mechanic.
    if (!behavior) return false;
    behavior->Reset();
    return true;
}

void PhysicsObject::Reset() { mBehaviors.Reset(); }
