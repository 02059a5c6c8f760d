// The pick-ups that play with police heat: tipping the police off about the
// closest opponent ahead, and shedding the user's own heat.
#pragma once

#include "gameplay/GPickUp.h"

// Raises the heat of the closest opponent ahead and sends the pursuit after
// it; the target is kept current while the pick-up is carried.
class GPickUpHeatOpponents : public GTargettingPickUp {
public:
    GPickUpHeatOpponents(GPickUpManager& manager, GPickUpSpawner& spawner);
    ~GPickUpHeatOpponents() override;

    bool OnTask(HSIMTASK task, float dt) override;
    bool OnTriggerPress() override { return false; }
    bool OnTriggerRelease() override;
    void Render(eView* view) override { GPickUp::Render(view); }
    const char* GetPickupName() const override { return "HeatOpponents"; }

    // The tip-off needs no line of sight, so the target is never lost from it.
    float getTimeSinceLostSightOfTarget() const override { return 0.0f; }
    IVehicle* getTargetVehicle() const override { return mTargetVehicle; }
    void LoseTarget() override {}
    void UpdateTargeting(float dt) override;
    bool SomethingInTheWay(const UMath::Vector3& from, const UMath::Vector3& to) override;

    ISimable* mTargetSimable = nullptr;
    IVehicle* mTargetVehicle = nullptr;

private:
    // The target's heat, attacker and the news of the attack; false when the
    // target carries no heat.
    bool HeatTarget(ISimable* user);
};

// Changes the user's own heat and breaks up the police formation around it.
class GPickUpLoseHeat : public GPickUp {
public:
    GPickUpLoseHeat(GPickUpManager& manager, GPickUpSpawner& spawner);
    ~GPickUpLoseHeat() override;

    bool OnTask(HSIMTASK, float) override { return true; }
    bool OnTriggerPress() override;
    bool OnTriggerRelease() override { return false; }
};
