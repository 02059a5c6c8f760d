// What the vehicle and cinematic events share: the first local player's car,
// a car's racer and the player flasher of driving texts.
#pragma once

#include "sim/interfaces/ISimable.h"

class GRacerInfo;
class ISimable;

// Collision mass of the first player's car in the slow-motion ability, as a
// multiple of its mass.
extern float Tweak_ChronovelCollisionMass;

namespace VehicleEvents {

// The first local player's car, or null.
ISimable* FirstPlayerCar();
// The racer driving the car, or null outside a race or for a car that does not race.
GRacerInfo* RacerOf(ISimable* simable);
// Flushes the car player's HUD messages and shows the localised text to that player.
void PlayerFlasher(ISimable& simable, unsigned int textKey);

}  // namespace VehicleEvents
