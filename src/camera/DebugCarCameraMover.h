// The debug camera that circles the car the drive camera follows.
// Interim: only the car it looks at, which the drive action sets, until the
// debug camera itself is built.
#pragma once

class IVehicle;

class DebugCarCameraMover {
public:
    static inline IVehicle* mVehicle = nullptr;
};
