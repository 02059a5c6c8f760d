// What kind of simulated object a simable or rigid body is.
#pragma once

enum SimableType {
    SIMABLE_INVALID = 0,
    SIMABLE_VEHICLE,
    SIMABLE_SMACKABLE,
    SIMABLE_EXPLOSION,
    SIMABLE_HUMAN,
    SIMABLE_PROJECTILE,
};
