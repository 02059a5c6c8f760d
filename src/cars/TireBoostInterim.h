// One tyre's boost trail, drawn by the boost layer.
// Interim: until the tyre boost effects are built no trail is made; a trail
// keeps its colour look and its points, and draws them as the boost layer
// expects.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "core/math/bVector.h"

class TireBoost {
public:
    static constexpr int kMaxPoints = 16;
    struct Point {
        bVector3 left, right;
        unsigned char alpha;
    };
    // One triangle strip of two vertices a point; nothing under two points.
    void render() const;

    Attrib::Gen::nosfx mNosFX;
    Point mPoints[kMaxPoints];
    int mNumPoints = 0;
};
