// The shared start of a block or ram attempt: never while the car is staging
// or its chase has ended in a bust, and not before the wait since the last
// attempt has run out.
#pragma once

#include "ai/AIPursuit.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"

inline bool AIMayAttemptNow(IVehicleAI& ai, IVehicle& vehicle, float& delayTillNextAttempt, float dt)
{
    if (vehicle.IsStaging() != 0) return false;
    const AIPursuit* pursuit = ai.GetPursuit();
    if (pursuit != nullptr && pursuit->mPursuitStatus == PS_BUSTED) return false;
    if (delayTillNextAttempt > 0.0f) {
        delayTillNextAttempt -= dt;
        return false;
    }
    return true;
}
