// What the vehicle and cinematic events share: the first local player's car,
// a car's racer, the player flasher of driving texts and the tunables the
// events write.
#pragma once

#include "sim/interfaces/ISimable.h"

class GRacerInfo;
class ISimable;

// Collision mass of the first player's car in the slow-motion ability, as a
// multiple of its mass.
extern float Tweak_ChronovelCollisionMass;
// A world moment plays even without a police car chasing the player nearby.
extern bool Tweak_TriggerMomentAlways;
// Simulation time of the last world moment a player triggered.
extern float g_TriggerMomentNISTime;
// The light material the cinematic look last looked up.
class eLightMaterial;
extern eLightMaterial* TweakLightMaterial;

namespace VehicleEvents {

// The first local player's car, or null.
ISimable* FirstPlayerCar();
// The racer driving the car, or null outside a race or for a car that does not race.
GRacerInfo* RacerOf(ISimable* simable);
// Flushes the car player's HUD messages and shows the localised text to that player.
void PlayerFlasher(ISimable& simable, unsigned int textKey);
// Flushes the primary HUD messages of the player, if any.
void FlushMessages(IPlayer* player);
// Shows a driving text to the player of that settings index.
void ShowDrivingText(int playerIndex, const char* text);

}  // namespace VehicleEvents
