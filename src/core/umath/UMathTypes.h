// The simulation's plain maths records: 2-, 3- and 4-float vectors, quaternions and 4x4 row-major matrices.
#pragma once

#include "core/CoreTypes.h"

namespace UMath {

struct Vector2 {
    float x, y;
    static const Vector2 kZero;
};

// Three floats only: no fourth element, unlike the base library's bVector3.
struct Vector3 {
    float x, y, z;
    static const Vector3 kZero;
};

// Also the quaternion: (x, y, z) is the vector part, w the scalar part.
struct Vector4 {
    float x, y, z, w;
    static const Vector4 kZero;
    static const Vector4 kIdentity;
};

// Rows v0..v3; vectors are row vectors multiplied on the left (v' = v * M),
// so v0..v2 are the transformed axes and v3 the translation.
struct Matrix4 {
    Vector4 v0, v1, v2, v3;
    static const Matrix4 kIdentity;
};

static_assert(sizeof(Vector2) == 8);
static_assert(sizeof(Vector3) == 12);
static_assert(sizeof(Vector4) == 16);
static_assert(sizeof(Matrix4) == 64);

// A float larger than every finite float; searches for a minimum start here.
extern const float Infinity;

}  // namespace UMath
