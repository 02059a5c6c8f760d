// How a spin-out turns the car.
#pragma once

namespace GRace {
enum PickupSpinoutType {
    ePickupSpinoutTypeCircle = 0,
    ePickupSpinoutTypeLeftRight = 1,
    ePickupSpinOutTypeLeftRightLowAngle_Breakable = 2,
    ePickupSpinoutTypeStraight = 3,
    ePickupSpinoutTypeSideRam = 4,
    ePickupSpinoutTypeHandbrake = 5,
    ePickupSpinoutTypeBusted = 6,
};
}  // namespace GRace
