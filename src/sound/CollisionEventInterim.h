// A collision sound event, as the collision state holds it.
// Interim: collision sounds are not built yet; no factory makes one, and an
// event only records the state that owns it.
#pragma once

#include "sound/AudioEvent.h"

class CSTATE_Base;

namespace Sound {

class CollisionEvent : public AudioEvent {
public:
    void Update(const bVector3&, const bVector3&, const bVector3&, float) override {}
    void Release() override { ++mReleases; }
    void SetOwner(CSTATE_Base* owner) { mOwner = owner; }

    CSTATE_Base* mOwner = nullptr;
    int mReleases = 0;
};

}  // namespace Sound
