// The kinds of vehicle a car's tuning names (its vehicle class).
#pragma once

#include "core/hash/UCrc32.h"

struct VehicleClass {
    static const UCrc32 CAR;
    static const UCrc32 SUBMARINE;
    static const UCrc32 CHOPPER;
    static const UCrc32 BIKE;
    static const UCrc32 BOAT;
    static const UCrc32 SNOWMOBILE;
    static const UCrc32 HOVER;
    static const UCrc32 PLANE;
    static const UCrc32 TANK;
    static const UCrc32 TRAILER;
    static const UCrc32 TRAIN;
    static const UCrc32 TRANSPORT;
    static const UCrc32 RC;
    static const UCrc32 TRACTOR;
};
