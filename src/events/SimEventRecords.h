// The simulation records that frame and collision events carry by value.
#pragma once

#include "core/umath/UMathTypes.h"
#include "events/EventHandles.h"
#include "sim/SimCollisionInfo.h"

namespace Sim {
namespace Internal {

// The frame record of the simulation kernel's frame chain.
struct Frame {
    int Stage;          // current simulation step of this frame
    int NumStages;      // steps this frame
    float ElapsedSim;   // simulated seconds so far this frame
    float ElapsedReal;  // real seconds so far this frame
    float LastFrame;    // simulated time of the previous frame

    Frame() : Stage(0), NumStages(0), ElapsedSim(0.0f), ElapsedReal(0.0f), LastFrame(0.0f) {}
    Frame(int stages, float last) : Stage(0), NumStages(stages), ElapsedSim(0.0f), ElapsedReal(0.0f), LastFrame(last) {}
};
static_assert(sizeof(Frame) == 20);

}  // namespace Internal

}  // namespace Sim
