// Tuning curves: natural cubic splines through normalised knots, scaled to a value range.
#pragma once

#include "core/containers/XMap.h"
#include "core/memory/MemCategory.h"

// A curve as the attribute data stores it.
struct Curve {
    // A run of floats in the attribute data.
    struct VariableArray {
        float* mArray;
        unsigned int mLength;
    };

    float xMin, xMax;  // input range
    float yMin, yMax;  // output range
    float graphScale;  // display only
    VariableArray X;   // normalised knot positions, ascending
    VariableArray Y;   // normalised knot values
    VariableArray Y2;  // second derivatives of the spline at the knots
    bool allocatedMemory;

    // The curve at x; inputs outside the range give the end knots' values.
    float GetValue(float x) const;
};
static_assert(sizeof(Curve) == 48);

// Evaluates the spline (xa, ya, y2a) of n knots at x, mapped from
// [xMin, xMax] and onto [yMin, yMax].
float splint(float x, float xMin, float xMax, float yMin, float yMax, float* xa, float* ya, float* y2a, int n);

// How many curves share each knot array.
extern xcore::xmap<float*, int, _kCategoryIndex_Physics, MEM_PERM> curveMemoryMap;
