// A police roadblock: the cops parked across the road ahead of a pursued car.
// Interim: the least a pursuit asks of one (its cops, adding and removing
// them, and the cop nearest the pursued car) until roadblocks are built.
#pragma once

#include "core/containers/UTLVector.h"
#include "sim/SimActivity.h"

class AIPursuit;
class IVehicle;

class AIRoadBlock : public Sim::Activity {
public:
    typedef UTL::FixedVector<IVehicle*, 16, 16> Vehicles;

    AIRoadBlock() : Sim::Activity(0) {}
    ~AIRoadBlock() override;

    void OnAttached(IAttachable* other) override;
    void OnDetached(IAttachable* other) override;

    // Attaches the car; a cop's driver learns its roadblock.
    bool AddVehicle(IVehicle* vehicle);
    // Detaches the car; false when it is not one of this roadblock's.
    bool RemoveVehicle(IVehicle* vehicle);
    // The least distance (m) from an active cop to the pursued car, that cop
    // in nearest when asked; 200 without a pursued car, 3.4e38 without cops.
    float GetMinDistanceToTarget(float dt, float& minXZ, IVehicle** nearest);

    Vehicles VehicleList;
    AIPursuit* Pursuit = nullptr;
};
