// The scripted car's driver: its staggered start and its think step.
#include "ai/AIVehicleScripted.h"

#include "ai/AIGoal.h"
#include "core/memory/MemoryOperators.h"

// Drives a car for a mission script. Construction passes the class's shared offset to the base and
// then advances it, so the next driver starts on a different step. Each update runs the current
// goal last, after reverse and targeting.
AIVehicleScripted::AIVehicleScripted(const BehaviorParams& bp)
    : AIVehiclePid(bp, kThinkRate, mStagger, Sim::TASK_FRAME_VARIABLE)
{
    SetGoal(UCrc32("AIGoalNone"));
    mStagger += kStaggerStep;
    if (mStagger >= 1.0f) mStagger = 0.0f;
}

AIVehicleScripted::~AIVehicleScripted() = default;

Behavior* AIVehicleScripted::Construct(const BehaviorParams& bp)
{
    return new (kMemCategory_AI, "AIVehicleScripted", 0) AIVehicleScripted(bp);
}

void AIVehicleScripted::Update(float dt)
{
    AIVehicle::Update(dt);
    mLastSpawnTime += dt;
    UpdateReverseOverride(dt);
    UpdateTargeting();
    if (mCurrentGoal != nullptr) mCurrentGoal->Update(dt);
}
