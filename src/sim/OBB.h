// Oriented boxes (and spheres) that simple rigid bodies test against each other.
#pragma once

#include "core/umath/UMathTypes.h"

struct OBB {
    enum Shape : unsigned char {
        BOX = 1,
        SPHERE = 2,
    };

    UMath::Vector4 position;
    UMath::Vector4 normal[3];  // the box axes
    UMath::Vector4 extent[3];  // each axis times its half-dimension
    UMath::Vector4 collision_point;
    UMath::Vector4 collision_normal;  // unit, pointing towards this box
    union {
        float best_projected_interval;
        float penetration_depth;  // positive depth of the contact
    };
    unsigned char shape;
    float dimension[3];  // half-dimensions; a sphere's radius is the first

    // A box with the rows of `matrix` as axes; the collision outputs cleared.
    void Reset(const UMath::Matrix4& matrix, const UMath::Vector3& position, const UMath::Vector3& dimension);

    // Separating-axis test on the six face axes; touching counts as overlap.
    // A pair that is not two boxes goes to the intersection test.
    bool CheckOBBOverlap(const OBB& other);

    // Overlap test that also writes the contact point, normal and depth into
    // this box: box-box, sphere-box and sphere-sphere.
    bool CheckOBBOverlapAndFindIntersection(const OBB& other);
};
