// What an attacking pick-up does to the player whose car it reaches: the
// camera shake and the controller's rumble.
#pragma once

class InputDevice;
class IPlayer;
class ISimable;

namespace PickUpHits {

// The player driving the car; null for a car no player drives. A player's
// car without its player object is a fault.
IPlayer* PlayerOf(ISimable* car);
// Shakes the player's camera along (x, 0, z), without smoothing.
void ShakeCamera(IPlayer& player, float x, float z, float duration, float frequency);
// The player's controller, when the player's settings have rumble on.
InputDevice* RumbleDevice(IPlayer& player);

}  // namespace PickUpHits
