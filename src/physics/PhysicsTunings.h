// The player's tuning of a car: seven values from -1 to 1 that the physics
// formulas and the vehicle behaviours bend their tuning by.
#pragma once

namespace Physics {

struct Tunings {
    float Value[7];
};

}  // namespace Physics
