// The car's matrix moved to its centre of gravity, as the cameras that frame
// a car look at it.
#pragma once

#include "core/math/bVector.h"

class IVehicle;

// `carMatrix` (render axes) with its origin at the car's centre of gravity;
// on the centre line the centre's sideways offset is dropped. Unchanged for
// a car without collision or rigid body.
bMatrix4 CarCentreOfGravityMatrix(const bMatrix4& carMatrix, IVehicle* vehicle, bool onCentreLine);
