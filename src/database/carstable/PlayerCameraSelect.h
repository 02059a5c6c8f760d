// Which driving cameras the player's car offers: a point of view turned
// into a player camera, and whether the car's camera set lets the player
// pick it.
#pragma once

#include "camera/CameraMover.h"

int GetPlayerCameraFromPOVType(POVTypes pov);
bool IsPlayerCameraSelectable(POVTypes pov);
