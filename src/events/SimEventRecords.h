// The simulation records that frame and collision events carry by value.
#pragma once

#include "core/umath/UMathTypes.h"
#include "events/EventHandles.h"
#include "sim/SimCollisionInfo.h"

namespace Sim {
namespace Internal {

// Interim: the frame record of the simulation kernel's frame chain; it moves
// to the kernel's stepping module when that is built.
struct Frame {
    int Stage;          // current simulation step of this frame
    int NumStages;      // steps this frame
    float ElapsedSim;   // simulated seconds so far this frame
    float ElapsedReal;  // real seconds so far this frame
    float LastFrame;    // simulated time of the previous frame
};
static_assert(sizeof(Frame) == 20);

}  // namespace Internal

}  // namespace Sim
