// Interim: the front end's display cars, each with its own car description.
// None is made until car drawing is built; the preset dump reads the list.
#pragma once

#include "cars/RideInfo.h"
#include "core/list/bList.hpp"

struct FrontEndRenderingCar : public bTNode<FrontEndRenderingCar> {
    RideInfo mRideInfo;
};

inline bTList<FrontEndRenderingCar> FrontEndRenderingCarList;
