// The AI driver classes' task staggers: each new driver of a class takes the
// class's current offset, then the offset moves on by the class's step.
// Interim: the stagger values and their stepping; the drivers come with AI.
#pragma once

class AIVehicleTraffic {
public:
    static inline float mStagger = 0.0f;
    static constexpr float kStaggerStep = 0.08f;
};
class AIVehicleScripted {
public:
    static inline float mStagger = 0.0f;
    static constexpr float kStaggerStep = 0.05f;
};

// Takes the class's offset for a new driver and steps it: back to 0 at 1.0
// or more (above 1.0 when wrapAbove is set).
float AIStaggerNext(float& stagger, float step, bool wrapAbove);
