// The base of the car sound states: a state bound to one car.
// Interim: the car states are not built yet; only the class the sound
// objects of a car state point at and the shared shift and turbo reset
// that the sound system calls at every race start.
#pragma once

#include "sound/STATE_Base.h"

class ZubCar : public CSTATE_Base {
public:
    static void ResetStaticShiftAndTurboInfo() { ++sShiftAndTurboResets; }
    static inline int sShiftAndTurboResets = 0;
};
