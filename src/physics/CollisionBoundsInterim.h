// One node of a collision-bounds tree, as loaded from a bounds pack.
// Interim: only the 48-byte record's size and its child count; the other
// fields and the collections join with the collision-bounds module.
#pragma once

#include <cstddef>

namespace CollisionGeometry {

struct Bounds {
    unsigned char _fUnbuilt0[22];
    unsigned char fNumChildren;  // number of child records
    unsigned char _fUnbuilt1[25];
};
static_assert(sizeof(Bounds) == 48);
static_assert(offsetof(Bounds, fNumChildren) == 22);

}  // namespace CollisionGeometry
