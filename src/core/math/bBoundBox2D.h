// An axis-aligned rectangle: its lower and upper corners.
#pragma once

#include "core/math/bVector.h"

struct bBoundBox2D {
    bVector2 Min{0.0f, 0.0f};
    bVector2 Max{0.0f, 0.0f};
};
