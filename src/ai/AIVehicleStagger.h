// The AI driver classes' task staggers: each new driver of a class takes the
// class's current offset, then the offset moves on by the class's step.
// Interim: the scripted driver's stagger until its driver comes with AI.
#pragma once

class AIVehicleScripted {
public:
    static inline float mStagger = 0.0f;
    static constexpr float kStaggerStep = 0.05f;
};

// Takes the class's offset for a new driver and steps it: back to 0 at 1.0
// or more (above 1.0 when wrapAbove is set).
float AIStaggerNext(float& stagger, float step, bool wrapAbove);
