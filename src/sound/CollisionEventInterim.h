// A collision sound event, as the collision state holds it.
// Interim: collision sounds are not built yet; no factory makes one, and an
// event only records the state that owns it and what the collision manager
// weighs: its description flags, intensity, time and the two objects.
#pragma once

#include "core/Timer.h"
#include "sound/AudioEvent.h"

class CSTATE_Base;

namespace Sound {

class CollisionEvent : public AudioEvent {
public:
    // Description flags.
    static constexpr unsigned int kPrimary = 0x1, kSmokable = 0x2, kWall = 0x4, kWallLike = 0x8, kCar = 0x10,
                                  kScrape = 0x200, kEvent = 0x400;

    void Update(const bVector3&, const bVector3&, const bVector3&, float) override {}
    void Release() override { ++mReleases; }
    void SetOwner(CSTATE_Base* owner) { mOwner = owner; }

    Timer CollisionTime;  // world time of the collision
    int Intensity = 0;    // 0 .. 127
    unsigned int Description = 0;
    unsigned int mActor = 0;  // world ids of the two objects
    unsigned int mActee = 0;
    CSTATE_Base* mOwner = nullptr;
    int mReleases = 0;
};

}  // namespace Sound
