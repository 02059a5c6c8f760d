// The set of rigid bodies a simple rigid body touched this step, one bit per body slot.
#pragma once

#include <cstdint>

// Bit i below 64 is the full rigid body of slot i; bit 64 + j the simple
// rigid body of slot j.
struct SimCollisionMap {
    uint64_t fBitMap[3];

    SimCollisionMap() { Clear(); }

    void Clear()
    {
        fBitMap[0] = 0;
        fBitMap[1] = 0;
        fBitMap[2] = 0;
    }

    bool CollisionWithAny() const { return (fBitMap[0] | fBitMap[1] | fBitMap[2]) != 0; }
};
