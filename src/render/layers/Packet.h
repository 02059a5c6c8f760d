// The base of every render packet: a plain record of one draw, made during
// the frame and drawn later by its layer. Packets live in the layer memory
// and are never destroyed, only reused wholesale each frame.
#pragma once

#include "core/CoreTypes.h"

namespace Rendering {

class Packet {
public:
    virtual void computeSortKey() {}
    virtual u32 sortKey() const { return 0; }
    // No virtual destructor on purpose: packets are never destroyed.
};

}  // namespace Rendering
