// Rigid bodies as the simulation kernel steps and counts them.
// Interim: the live counts and the step calls the kernel makes; the physics
// core's bodies replace this.
#pragma once

class RigidBody {
public:
    static inline int mCount = 0;  // live full rigid bodies

    // The "RigidBody" simulation sub-system's start and shutdown.
    // Interim: there are no bodies to check yet.
    static void InitRigidBodySystem();
    static void ShutdownRigidBodySystem();

    // Interim: steps every rigid body; there are none yet.
    static void Update(float dt);
    static void PushSP(void* workspace);
    static void PopSP();
};

class SimpleRigidBody {
public:
    static inline int mCount = 0;  // live simple rigid bodies

    // Interim: steps every simple rigid body; there are none yet.
    static void Update(float dt, void* workspace);
};
