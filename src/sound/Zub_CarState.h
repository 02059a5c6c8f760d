// The sound side's snapshot of one car, found by world id.
// Interim: the car sound connection does not make these yet; a record holds
// the world id, the car's sound context, whether its audio data is in and the
// nitrous flag, and lists itself (at most 16, oldest first).
#pragma once

#include "core/utl/UListable.h"
#include "sound/CarSoundPacketsInterim.h"

class Zub_CarState : public UTL::Collections::Listable<Zub_CarState, 16> {
public:
    static constexpr int kMaxCars = 16;
    explicit Zub_CarState(unsigned int worldID, Sound::Context context = Sound::CONTEXT_PLAYER);
    // The record of that world id, or null.
    static Zub_CarState* Find(unsigned int worldID);

    unsigned int mWorldID;
    Sound::Context mContext;
    bool mAssetsLoaded = false;
    bool mNosEmptyFlag = false;
};
