// Simple rigid bodies as the simulation kernel steps and counts them.
// Interim: the live count and the step call the kernel makes; the simple
// bodies replace this.
#pragma once

class SimpleRigidBody {
public:
    static inline int mCount = 0;  // live simple rigid bodies

    // Interim: steps every simple rigid body; there are none yet.
    static void Update(float dt, void* workspace);
};
