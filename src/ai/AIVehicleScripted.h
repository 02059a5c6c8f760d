// The driver of a car a mission script places in the world: a PID driver
// that runs whatever goal the script gives it, idle until then.
#pragma once

#include "ai/AIVehiclePid.h"

class AIVehicleScripted : public AIVehiclePid {
public:
    explicit AIVehicleScripted(const BehaviorParams& bp);
    ~AIVehicleScripted() override;
    static Behavior* Construct(const BehaviorParams& bp);

    // Successive scripted drivers think on staggered steps.
    static inline float mStagger = 0.0f;
    static constexpr float kStaggerStep = 0.05f;
    static constexpr float kThinkRate = 0.05f;

    void Update(float dt) override;
};
