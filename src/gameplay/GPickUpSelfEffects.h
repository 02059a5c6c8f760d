// The pick-ups that act on their own user's car: nitro, warp speed, repair,
// the protective shell and the off-road tyres.
#pragma once

#include "gameplay/GPickUp.h"

// Fills one bottle's share of the gatherer's nitrous; never carried.
class GPickUpNitro : public GPickUp {
public:
    GPickUpNitro(GPickUpManager& manager, GPickUpSpawner& spawner)
        : GPickUp(manager, spawner, ePickUpType_Nitro, kTaskRate[ePickUpType_Nitro])
    {}
    void OnPickedUp(ISimable* simable) override;
};

class GPickUpWarpSpeed : public GPickUp {
public:
    GPickUpWarpSpeed(GPickUpManager& manager, GPickUpSpawner& spawner)
        : GPickUp(manager, spawner, ePickUpType_WarpSpeed, kTaskRate[ePickUpType_WarpSpeed])
    {}
    bool OnTask(HSIMTASK task, float dt) override;
    bool OnTriggerPress() override;
    // Seconds a boost lasts.
    static float Duration();

    bool mIsActive = false;  // the boost runs (the box's own flag is the base's)
    IVehicle* mVehicle = nullptr;
};

class GPickUpRepair : public GPickUp {
public:
    GPickUpRepair(GPickUpManager& manager, GPickUpSpawner& spawner)
        : GPickUp(manager, spawner, ePickUpType_Repair, kTaskRate[ePickUpType_Repair])
    {}
    bool OnTriggerPress() override;
    const char* GetPickupName() const override { return "Repair"; }

    IVehicle* mVehicle = nullptr;
};

class GPickUpProtectiveShell : public GPickUp {
public:
    GPickUpProtectiveShell(GPickUpManager& manager, GPickUpSpawner& spawner)
        : GPickUp(manager, spawner, ePickUpType_ProtectiveShell, kTaskRate[ePickUpType_ProtectiveShell])
    {}
    bool OnTask(HSIMTASK task, float dt) override;
    bool OnTriggerPress() override;
    bool OnTriggerRelease() override { return true; }

    bool mActive = false;  // its bonuses are on the user's car
    IVehicle* mCarrierVehicle = nullptr;

private:
    // Adds the bonuses (sign 1) or takes them back (sign -1).
    void ApplyBonuses(float sign);
};

class GPickUpOffRoadTire : public GPickUp {
public:
    GPickUpOffRoadTire(GPickUpManager& manager, GPickUpSpawner& spawner)
        : GPickUp(manager, spawner, ePickUpType_OffRoadTire, kTaskRate[ePickUpType_OffRoadTire])
    {}
    bool OnTriggerPress() override;
};
