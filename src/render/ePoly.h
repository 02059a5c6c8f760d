// A flat textured polygon drawn in the world: four corners in render axes
// and one colour for each, 0xRRGGBBAA.
#pragma once

#include "core/math/bVector.h"

struct ePoly {
    bVector3 Vertices[4];
    unsigned int Colours[4];
};
