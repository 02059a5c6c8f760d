// Pick-ups made by hand for tests: a spawner that never runs, and kinds that
// count their use-button calls instead of doing anything.
#pragma once

#include "gameplay/GManager.h"
#include "gameplay/GPickUpManager.h"

// A pick-up of a kind with none of that kind's behaviour: a box that can be
// gathered and carried, and does nothing when used.
class GPickUpPlain : public GPickUp {
public:
    GPickUpPlain(GPickUpManager& manager, GPickUpSpawner& spawner, ePickUpType type)
        : GPickUp(manager, spawner, type, kTaskRate[type])
    {}
};

namespace PickUpFakes {

// Counts presses and releases; neither uses the pick-up up.
template <class Kind>
struct Counting : Kind {
    template <class... Args>
    Counting(GPickUpManager& manager, GPickUpSpawner& spawner, Args... args) : Kind(manager, spawner, args...)
    {}
    // What the last one deleted had seen: the manager deletes a pick-up in
    // the very update that let it go.
    struct Seen {
        const void* self = nullptr;
        int presses = 0;
        int releases = 0;
        bool autoUse = false;
        bool carried = false;
    };
    ~Counting() override { sLastGone = {this, mPresses, mReleases, this->mAutoUse, this->GetCarrier() != nullptr}; }
    bool OnTriggerPress() override { return ++mPresses, false; }
    bool OnTriggerRelease() override { return ++mReleases, false; }
    int mPresses = 0;
    int mReleases = 0;
    static inline Seen sLastGone{};
};

// A pick-up of the kind, on the road (active) at a place and listed by the
// gameplay manager's pick-up manager, which owns it from then on.
template <class Kind, class... Args>
Kind& Listed(GPickUpSpawner& spawner, const UMath::Vector3& at, Args... args)
{
    GPickUpManager& manager = GManager::Get().mPickUpMan;
    Kind* pickUp = new Kind(manager, spawner, args...);
    pickUp->mPosition = at;
    pickUp->mIsActive = pickUp->mIsVisible = true;
    manager.AddPickUp(pickUp);
    return *pickUp;
}

}  // namespace PickUpFakes
