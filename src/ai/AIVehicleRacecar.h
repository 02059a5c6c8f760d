// The driver of an AI racer: a pursuable driver that race gameplay prepares,
// starts and takes out of races. It picks the racing goal, switches the car
// to the kinematic step while it is outside the loaded world, and runs its
// goal every think step. The local player's driver derives from it.
#pragma once

#include "ai/AIPerpVehicle.h"
#include "sim/interfaces/IRacer.h"

class AIVehicleRacecar : public AIPerpVehicle, public IRacer {
public:
    explicit AIVehicleRacecar(const BehaviorParams& bp);
    ~AIVehicleRacecar() override;
    static Behavior* Construct(const BehaviorParams& bp);

    // ---- IRacer
    void PrepareForRace(const RacePreparationInfo& info) override;
    void StartRace(DriverStyle style) override;
    void QuitRace() override;
    bool GaveHeadStart() const override { return false; }

    // ---- driver
    void Update(float dt) override;
    // The drag goal in a drag race, the racing goal otherwise.
    void SetRacerAIGoal();
    // Never for a player's car, nor while animating or staging; else while off the world.
    bool ShouldDoSimplePhysics() const;

protected:
    float mSimTimeToNextConsiderSimplePhysics = 0.0f;
};
