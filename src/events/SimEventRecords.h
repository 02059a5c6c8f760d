// The simulation records that frame and collision events carry by value.
#pragma once

#include "core/umath/UMathTypes.h"
#include "events/EventHandles.h"

namespace Attrib { class Collection; }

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

namespace Collision {

// Interim: the collision record; it moves to the kernel's collision dispatch
// when that is built. Only the layout is given here.
struct Info {
    UMath::Vector3 position;
    const Attrib::Collection* objAsurface;
    UMath::Vector3 normal;
    // Type in the top 3 bits, then objAImmobile, objADetached, objBImmobile,
    // objBDetached and sliding, then 24 zero bits.
    unsigned int flags;
    UMath::Vector3 closingVel;
    float force;
    UMath::Vector3 armA;
    HSIMABLE objA;
    UMath::Vector3 armB;
    HSIMABLE objB;
    UMath::Vector3 objAVel;
    float impulseA;
    UMath::Vector3 objBVel;
    float impulseB;
    UMath::Vector3 slidingVel;
    const Attrib::Collection* objBsurface;
};
static_assert(sizeof(Info) == 128);

}  // namespace Collision
}  // namespace Sim
